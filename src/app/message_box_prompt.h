// The file commands' messages and questions as message boxes over a window, with
// the texts of the program's string table.
#pragma once
#include "app/file_prompt.h"

#include <windows.h>

namespace dovra {

class message_box_prompt : public file_prompt {
public:
    explicit message_box_prompt(HWND owner) : owner_(owner) {}
    void show_message(unsigned string_id) override;
    void show_failure(unsigned string_id, const std::string& reason) override;
    void show_text(const std::string& text) override;
    bool ask_yes_no(unsigned string_id) override;
    prompt_answer ask_yes_no_cancel(unsigned string_id) override;

private:
    int box(unsigned string_id, UINT type, const std::string& reason = std::string());
    int box_text(const std::string& text, UINT type);
    HWND owner_;
};

} // namespace dovra
