/*
 * Shows the file commands' messages and questions as Windows message boxes owned by the window
 * given at construction. Every box is captioned with the IDR_MAINFRAME string and takes its text
 * from the string table. When a failure reason is given, it follows that text after a blank line.
 * show_message and ask_yes_no add an icon only for the ids they list.
 */
#include "app/message_box_prompt.h"

#include "app/app_resource.h"
#include "classlib/resource.h"

namespace dovra {

int message_box_prompt::box(unsigned string_id, UINT type, const std::string& reason)
{
    std::string text;
    load_resource_string(string_id, text);
    if (!reason.empty())
        text += "\r\n\r\n" + reason;
    return box_text(text, type);
}

int message_box_prompt::box_text(const std::string& text, UINT type)
{
    std::string title;
    load_resource_string(IDR_MAINFRAME, title);
    return MessageBoxA(owner_, text.c_str(), title.c_str(), type);
}

void message_box_prompt::show_text(const std::string& text)
{
    box_text(text, MB_OK);
}

void message_box_prompt::show_message(unsigned string_id)
{
    // Only these four failure messages carry the exclamation icon; every other message shows no
    // icon.
    UINT icon = string_id == IDS_SAVE_FAILED || string_id == IDS_START_INSTANCE_FAILED || string_id == IDS_COMPARE_FAILED ||
                        string_id == IDS_PATCH_FAILED
                    ? MB_ICONEXCLAMATION
                    : 0;
    box(string_id, MB_OK | icon);
}

void message_box_prompt::show_failure(unsigned string_id, const std::string& reason)
{
    box(string_id, MB_OK | MB_ICONEXCLAMATION, reason);
}

bool message_box_prompt::ask_yes_no(unsigned string_id)
{
    // Only these two questions get the question icon; other yes/no questions show none.
    UINT icon = string_id == IDS_ASK_READ_ONLY || string_id == IDS_ASK_NEW_WINDOW ? MB_ICONQUESTION : 0;
    return box(string_id, MB_YESNO | icon) == IDYES;
}

prompt_answer message_box_prompt::ask_yes_no_cancel(unsigned string_id)
{
    switch (box(string_id, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return answer_yes;
    case IDNO:
        return answer_no;
    // Closing the box or pressing Escape returns IDCANCEL, so any answer other than Yes or No
    // counts as a cancel.
    default:
        return answer_cancel;
    }
}

} // namespace dovra
