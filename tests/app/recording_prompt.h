// A file_prompt that records what was shown and asked, and answers from a script.
#pragma once
#include "app/file_prompt.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct recording_prompt : dovra::file_prompt {
    std::vector<unsigned> shown;              // ids of OK boxes
    std::vector<std::string> reasons;         // the system's reason shown with each failure
    std::vector<std::string> texts;           // texts of OK boxes made from figures
    std::vector<unsigned> asked;              // ids of questions
    std::deque<dovra::prompt_answer> answers; // next answers; yes when none is left
    // Runs while a question is on screen, as messages arriving through its loop do.
    std::function<void(unsigned id)> while_asking;

    void show_message(unsigned id) override { shown.push_back(id); }
    void show_failure(unsigned id, const std::string& reason) override
    {
        shown.push_back(id);
        reasons.push_back(reason);
    }
    void show_text(const std::string& text) override { texts.push_back(text); }
    bool ask_yes_no(unsigned id) override { return next(id) == dovra::answer_yes; }
    dovra::prompt_answer ask_yes_no_cancel(unsigned id) override { return next(id); }

private:
    dovra::prompt_answer next(unsigned id)
    {
        asked.push_back(id);
        if (while_asking)
            while_asking(id);
        if (answers.empty())
            return dovra::answer_yes;
        dovra::prompt_answer a = answers.front();
        answers.pop_front();
        return a;
    }
};
