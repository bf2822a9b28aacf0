/*
 * Helpers that the documentation checks use to drive the real program: start_editing launches it
 * with given arguments, answers each load question with No, and waits until the frame has a view.
 * close_or_end shuts down a run through its frame and frees its handles. start_editing fills frame
 * and process through its reference parameters, so a caller can pass both to close_or_end even
 * when no view came back.
 */
#include "docs_program.h"

#include "program_window.h"

#include <gtest/gtest.h>

namespace manual {

HWND start_editing(const std::string& arguments, int questions, HWND& frame, PROCESS_INFORMATION& process)
{
    frame = testing_support::start_program_frame("dovra2.exe", arguments, process);
    // The waits of the helpers are 10 s each; a busy machine gets three of them.
    for (int i = 0; i < 2 && !frame && process.hProcess; ++i)
        frame = testing_support::wait_window(process.dwProcessId, "dovra#MainFrame", false);
    if (!frame) {
        ADD_FAILURE() << "dovra2 showed no window";
        return nullptr;
    }
    // Each question gets up to three waits before the run counts as failed.
    for (int i = 0; i < questions; ++i) {
        HWND question = nullptr;
        for (int attempt = 0; attempt < 3 && !question; ++attempt)
            question = testing_support::wait_dialog(process.dwProcessId);
        if (!question) {
            ADD_FAILURE() << "question " << i + 1 << " did not come";
            return nullptr;
        }
        testing_support::press_in(question, IDNO);
        EXPECT_TRUE(testing_support::wait_closed(question));
    }
    HWND view = nullptr;
    // 600 tries of 50 ms give the view up to 30 s to appear.
    for (int i = 0; i < 600 && !view; ++i) {
        Sleep(50);
        view = testing_support::view_in(frame);
    }
    EXPECT_NE(view, nullptr);
    return view;
}

void close_or_end(HWND frame, PROCESS_INFORMATION& process)
{
    if (frame)
        PostMessageA(frame, WM_CLOSE, 0, 0);
    // A program that is still running after 30 s is terminated, so one stuck run cannot block
    // later tests.
    if (process.hProcess && WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "dovra2 did not close";
        TerminateProcess(process.hProcess, 1);
    }
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
}

} // namespace manual
