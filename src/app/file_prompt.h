// The messages and questions of the file commands. The view answers them with
// message boxes on its string table; tests answer them from a script.
#pragma once
#include <string>

namespace dovra {

enum prompt_answer { answer_yes, answer_no, answer_cancel };

class file_prompt {
public:
    virtual ~file_prompt() = default;
    // An OK box with the string of that id.
    virtual void show_message(unsigned string_id) = 0;
    // A failure: the string of that id followed by the system's reason for it (none
    // when the reason is empty).
    virtual void show_failure(unsigned string_id, const std::string& reason) = 0;
    // An OK box with a text made from a string (a report with figures); prompts
    // that never show such reports may leave it out.
    virtual void show_text(const std::string&) {}
    virtual bool ask_yes_no(unsigned string_id) = 0;
    virtual prompt_answer ask_yes_no_cancel(unsigned string_id) = 0;
};

} // namespace dovra
