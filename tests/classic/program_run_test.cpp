// The real dovra.exe, started as a user starts it, closed through its window.
#include "app/settings_keys.h"

#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::string run_and_close(const std::string& ini, std::string* title = nullptr)
{
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_frame("dovra.exe", " -ini \"" + ini + "\"", process);
    if (!frame)
        return std::string();
    char text[64] = {};
    GetWindowTextA(frame, text, sizeof text);
    if (title)
        *title = text;
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return testing_support::read_file(ini);
}

} // namespace

TEST(DovraProgramRun, FirstStartWritesItsFiftyNineKeysAndThePaneState)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    std::string title;
    std::string text = run_and_close(ini, &title);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(title, "dovra");
    for (const dovra::setting_key& key : dovra::classic_settings_key_table())
        EXPECT_NE(text.find("\n" + std::string(key.name) + "="), std::string::npos) << key.name;
    EXPECT_NE(text.find("\nShowStruct=3\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nShowCalcBar=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1stPainL=175\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCalc1=15790335\r\n"), std::string::npos) << text;
}

TEST(DovraProgramRun, AStoredModeAndHiddenBarStayAcrossARun)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    testing_support::write_file(ini, "[dovra\\Option]\r\nShowStruct=2\r\nShowCalcBar=0\r\n1stPainL=90\r\n");
    std::string text = run_and_close(ini);
    EXPECT_NE(text.find("\nShowStruct=2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nShowCalcBar=0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1stPainL=90\r\n"), std::string::npos) << text;
}

TEST(DovraProgramRun, DovraPlacesItselfBesideARunningDovra2)
{
    testing_support::temp_dir dir;
    // Small windows, so that one fits beside the other on any screen.
    for (const char* name : {"a.ini", "b.ini"})
        testing_support::write_file(dir.file(name), "[dovra\\Option]\r\nWinWidth=300\r\nWinHeight=200\r\n");
    PROCESS_INFORMATION first = {}, second = {};
    HWND newer = testing_support::start_program_frame("dovra2.exe", " -ini \"" + dir.file("a.ini") + "\"", first);
    ASSERT_NE(newer, nullptr);
    testing_support::wait_window(first.dwProcessId, "dovra#MainFrame", true);
    HWND older = testing_support::start_program_frame("dovra.exe", " -ini \"" + dir.file("b.ini") + "\"", second);
    ASSERT_NE(older, nullptr);
    RECT a, b;
    GetWindowRect(newer, &a);
    GetWindowRect(older, &b);
    // Both would open at 0,0: the second one goes beside the first.
    EXPECT_EQ(b.left, a.right) << a.left << " " << b.left;
    for (PROCESS_INFORMATION* p : {&first, &second}) {
        HWND frame = p == &first ? newer : older;
        PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(p->hProcess, 10000), WAIT_OBJECT_0);
        CloseHandle(p->hThread);
        CloseHandle(p->hProcess);
    }
}

TEST(DovraProgramRun, DovraAndDovra2CompareTheirFiles)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("settings.ini");
    std::string first(16 << 20, '\0'), second(4 << 20, '\0');
    first[100] = 1;
    first[0x200000] = 2;
    std::string a = dir.file("a.bin"), b = dir.file("b.bin");
    testing_support::write_file(a, first);
    testing_support::write_file(b, second);
    PROCESS_INFORMATION pa = {}, pb = {};
    HWND older = testing_support::start_program_on("dovra.exe", " -ini \"" + ini + "\" -read", a, pa);
    HWND newer = testing_support::start_program_on("dovra2.exe", " -ini \"" + ini + "\" -read", b, pb);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(testing_support::compare_message(older, pa), testing_support::compare_figures(3, (12 << 20) + 2));
    EXPECT_EQ(testing_support::compare_message(newer, pb), testing_support::compare_figures(2, 2));
    testing_support::close_program(older, pa);
    testing_support::close_program(newer, pb);
}

TEST(DovraProgramRun, TheViewShowsWhatAScriptWrote)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    std::string f10 = dir.file("f10.lua"), slot = dir.file("slot.lua");
    testing_support::write_file(f10, "dovra.set(0x20, 'F10!') dovra.del(0x31) dovra.set_mark(0x38, 2)\n");
    testing_support::write_file(slot, "dovra.set(dovra.get_cur(), 'SLOT')\n");
    // Pane mode 2: the Lua console is the second pane. F10 runs the script named here.
    testing_support::write_file(ini, "[dovra\\Option]\r\nWinWidth=900\r\nWinHeight=900\r\nShowStruct=2\r\n"
                                     "ScriptName=" + f10 + "\r\nLuaScripts=" +
                                         testing_support::ten_slots(slot) + "\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_on_letters("dovra.exe", " -ini \"" + ini + "\"", dir.file("d.bin"),
                                                           process);
    ASSERT_NE(frame, nullptr);
    HWND view = testing_support::view_in(frame);
    HWND console = testing_support::child_of_class(frame, "term#Control");
    EXPECT_NE(console, nullptr);
    testing_support::hold_still_for_capture(frame, console);
    // F10 typed in the view goes through the frame's keys.
    testing_support::expect_view_follows(view, [&] { PostMessageA(view, WM_KEYDOWN, VK_F10, 1); }, "F10");
    testing_support::expect_view_follows(view, [&] { PostMessageA(frame, WM_COMMAND, 32828 + 1, 0); }, "slot script");
    testing_support::expect_view_follows(
        view,
        [&] {
            EXPECT_TRUE(testing_support::wait_console_prompt(console));
            testing_support::type_into(console, "exe dovra.ins(0x41,\"xyz\")\r");
        },
        "console");
    testing_support::close_program_discarding(frame, process);
}
