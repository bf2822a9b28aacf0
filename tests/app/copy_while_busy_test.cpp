// A copy in the real program while another program holds the clipboard open for a
// moment, as a second instance does when it looks whether it can paste.
#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

DWORD WINAPI hold_clipboard_a_moment(void* opened)
{
    if (OpenClipboard(nullptr)) {
        SetEvent(static_cast<HANDLE>(opened));
        Sleep(300);
        CloseClipboard();
    }
    SetEvent(static_cast<HANDLE>(opened));
    return 0;
}

} // namespace

TEST(ProgramClipboard, ACopyWaitsForAClipboardHeldOpenAMoment)
{
    temp_dir dir;
    write_file(dir.file("a.bin"), std::string(0x1000, 'a'));
    PROCESS_INFORMATION process = {};
    HWND frame = start_program_on("dovra2.exe", " -ini \"" + dir.file("s.ini") + "\" -read", dir.file("a.bin"), process);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(wait_condition([] { return OpenClipboard(nullptr) != FALSE; }));
    EmptyClipboard();
    CloseClipboard();
    const DWORD emptied = GetClipboardSequenceNumber();

    // The holder is a thread of its own, which lets go after 300 ms whatever happens.
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE holder = CreateThread(nullptr, 0, hold_clipboard_a_moment, opened, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(opened, wait_limit_ms), WAIT_OBJECT_0);
    const WPARAM select_frame = 1972, copy_with_addresses = 1973;
    PostMessageA(view_in(frame), WM_COMMAND, select_frame, 0);
    PostMessageA(view_in(frame), WM_COMMAND, copy_with_addresses, 0);
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    CloseHandle(opened);

    std::string text;
    EXPECT_TRUE(wait_condition(
        [&] { return GetClipboardSequenceNumber() != emptied && !(text = clipboard_text()).empty(); }))
        << "the copy was lost";
    EXPECT_NE(text.find("61616161 61616161"), std::string::npos) << text;
    close_program(frame, process);
}
