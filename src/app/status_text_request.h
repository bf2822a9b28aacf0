// The status bar's request for its text (WM_NOTIFY code 0x31 from the bar, control
// 59393): the frame routes it to the view, which fills the text and answers 1.
#pragma once
#include <windows.h>

#include <string>

namespace dovra {

const UINT SBN_STATUS_TEXT = 0x31;

struct status_text_request {
    NMHDR header;
    std::string text;
};

} // namespace dovra
