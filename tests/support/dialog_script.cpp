/*
 * Runs queued steps on dialogs of this thread from a windowless timer, which also fires inside
 * modal loops. Each 20 ms tick finds a visible #32770 window of the current thread other than the
 * last one handled, then pops the front step and runs it on that window. pending_and_clear drops
 * what never ran and resets last_handled. The other functions read a box's texts or drive common
 * file dialog controls by posting or sending the commands a user's clicks would.
 */
#include "dialog_script.h"

#include <cstdlib>

namespace dialog_script {

namespace {

std::deque<step> steps;
HWND last_handled = nullptr;
UINT_PTR timer = 0;

BOOL CALLBACK find_dialog(HWND window, LPARAM found)
{
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    // A window that differs from the last one handled counts as new, and so does any window once
    // the last one no longer exists.
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(window) &&
        (window != last_handled || !IsWindow(last_handled))) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    // For looking at a dialog: HEXVIEW_SHOW_DIALOG=seconds keeps each one open that long.
    static DWORD shown_until = 0;
    if (const char* seconds = std::getenv("HEXVIEW_SHOW_DIALOG")) {
        // For example, "3" holds each dialog for 3000 ms; shown_until then returns to 0, so the
        // next dialog is held as well.
        if (shown_until == 0) shown_until = GetTickCount() + 1000 * std::atoi(seconds);
        if (GetTickCount() < shown_until) return;
        shown_until = 0;
    }
    if (steps.empty()) return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    last_handled = dialog;
    // Popped before the call, so a nested modal loop inside the step sees the queue already
    // advanced.
    step s = std::move(steps.front());
    steps.pop_front();
    s(dialog);
}

BOOL CALLBACK collect_static(HWND child, LPARAM text)
{
    char cls[16] = {}, buffer[512] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(child, buffer, sizeof buffer) > 0)
        *reinterpret_cast<std::string*>(text) += buffer;
    return TRUE;
}

} // namespace

void queue(step s)
{
    steps.push_back(std::move(s));
    // Set only once; with no window, the timer fires from any message loop of this thread.
    if (!timer) timer = SetTimer(nullptr, 0, 20, tick);
}

size_t pending_and_clear()
{
    const size_t n = steps.size();
    steps.clear();
    last_handled = nullptr;
    return n;
}

std::string box_text(HWND box)
{
    std::string text;
    EnumChildWindows(box, collect_static, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string window_text(HWND window)
{
    char buffer[512] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

void press(HWND dialog, int id)
{
    // Posted rather than sent, so the step returns before the dialog acts on the click.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void choose_file(HWND dialog, const std::string& path)
{
    HWND name = GetDlgItem(dialog, 0x47C); // the name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480); // the name edit box
    SetWindowTextA(name, path.c_str());
    press(dialog, IDOK);
}

void choose_type(HWND dialog, int index)
{
    HWND type = GetDlgItem(dialog, 0x470);
    // A 1-based filter index becomes a 0-based item, so 2 selects item 1.
    SendMessageA(type, CB_SETCURSEL, index - 1, 0);
    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, code), reinterpret_cast<LPARAM>(type));
}

void check_read_only(HWND dialog, bool checked)
{
    HWND box = GetDlgItem(dialog, 0x410);
    SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x410, BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

} // namespace dialog_script
