// Saves an image through the real program as a user does, for the image-save
// script: opens the file from the command line (not read-only), answers whether to
// mark the loaded ranges (the load puts the cursor on the first of them), types "A5"
// over its first byte, saves (Ctrl+S's command) and, when asked, says to write only
// the marked ranges; then closes the window and reports whether closing asked to
// save changes (answering No).
//   image_save_driver PROGRAM INI IMAGE marks|whole
// Prints "close: asked" or "close: not asked"; exit code 0 when every step came.
#include "program_window.h"

#include <windows.h>

#include <cstdio>
#include <string>

using namespace testing_support;

namespace {

// Answers the next dialog of the process with the button; false when none came.
bool answer(const PROCESS_INFORMATION& process, int button, const char* what)
{
    HWND box = wait_dialog(process.dwProcessId);
    if (!box) {
        std::printf("no dialog: %s\n", what);
        return false;
    }
    press_in(box, button);
    return wait_closed(box);
}

int fail(PROCESS_INFORMATION& process, const char* why)
{
    std::printf("failed: %s\n", why);
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::printf("usage: image_save_driver PROGRAM INI IMAGE marks|whole\n");
        return 2;
    }
    const bool marks = std::string(argv[4]) == "marks";
    PROCESS_INFORMATION process = {};
    const std::string arguments = std::string(" -ini \"") + argv[2] + "\" \"" + argv[3] + "\"";
    HWND frame = start_program_frame(argv[1], arguments, process);
    if (!frame) {
        std::printf("failed: no window\n");
        return 1;
    }
    if (!answer(process, IDNO, "open read-only?") || !answer(process, marks ? IDYES : IDNO, "mark the ranges?"))
        return fail(process, "loading");
    HWND view = view_in(frame);
    if (!view)
        return fail(process, "no view");
    // Keys through the program's message loop, as they arrive.
    PostMessageA(view, WM_CHAR, 'A', 1);
    PostMessageA(view, WM_CHAR, '5', 1);
    PostMessageA(frame, WM_COMMAND, 57603 /* save */, 0);
    if (marks && !answer(process, IDYES, "only the marked ranges?"))
        return fail(process, "saving");

    PostMessageA(frame, WM_CLOSE, 0, 0);
    bool asked = false;
    for (int i = 0; i < 600; ++i) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
        HWND box = asked ? nullptr : find_window(process.dwProcessId, "#32770", true);
        if (box) {
            asked = true;
            press_in(box, IDNO);
        }
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0)
        return fail(process, "the window stayed open");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("close: %s\n", asked ? "asked" : "not asked");
    return 0;
}
