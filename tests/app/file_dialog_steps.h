// Steps for the common file dialogs of the real frame, run from dialog_script.
#pragma once
#include "dialog_script.h"

#include <windows.h>

#include <string>

// The file name box, then OK.
inline void choose_file(HWND dialog, const std::string& path)
{
    HWND name = GetDlgItem(dialog, 0x47C); // the name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480); // the name edit box
    SetWindowTextA(name, path.c_str());
    dialog_script::press(dialog, IDOK);
}

// The type box set to the 1-based filter index, as a user picks it.
inline void choose_type(HWND dialog, int index)
{
    HWND type = GetDlgItem(dialog, 0x470);
    SendMessageA(type, CB_SETCURSEL, index - 1, 0);
    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, code), reinterpret_cast<LPARAM>(type));
}
