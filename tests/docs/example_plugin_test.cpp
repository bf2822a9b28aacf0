// The example plugin of examples/plugin, as a user installs it: listed in the
// Plugin setting of the real dovra2.exe, its two commands run on a raw file that
// is then saved.
#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const WPARAM first_plugin_command = 34040; // the first plugin's first menu item
const WPARAM select_all = 57642, file_save = 57603;

} // namespace

TEST(ExamplePlugin, InvertsAndWritesTheChecksumInTheRealProgram)
{
    testing_support::temp_dir dir;
    std::string plugin = dir.file("example_plugin.dll");
    ASSERT_TRUE(CopyFileA((testing_support::program_folder() + "\\example_plugin.dll").c_str(), plugin.c_str(), FALSE));
    std::string ini = dir.file("dovra2.ini");
    testing_support::write_file(ini, "[dovra\\Option]\r\nPlugin=1;" + plugin + ";\r\n");
    std::string data = dir.file("rom.bin");
    testing_support::write_file(data, std::string("\x00\x01\x02\x03\x04\x05\x06\x00", 8));

    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_frame("dovra2.exe", " -ini \"" + ini + "\" \"" + data + "\"", process);
    ASSERT_NE(frame, nullptr);
    // "Open read-only?": no, the plugin is to edit the file.
    HWND question = testing_support::wait_dialog(process.dwProcessId);
    ASSERT_NE(question, nullptr);
    testing_support::press_in(question, IDNO);
    EXPECT_TRUE(testing_support::wait_closed(question));
    HWND view = nullptr;
    for (int i = 0; i < 200 && !view; ++i) {
        Sleep(50);
        view = testing_support::view_in(frame);
    }
    ASSERT_NE(view, nullptr);

    // Without a selection the checksum goes into the data's last byte:
    // 0x100 - (0+1+2+3+4+5+6) = 0xEB. Then everything selected is inverted.
    PostMessageA(view, WM_COMMAND, first_plugin_command + 1, 0);
    PostMessageA(frame, WM_COMMAND, select_all, 0);
    PostMessageA(view, WM_COMMAND, first_plugin_command, 0);
    PostMessageA(frame, WM_COMMAND, file_save, 0);
    std::string expected("\xFF\xFE\xFD\xFC\xFB\xFA\xF9\x14", 8);
    std::string saved;
    for (int i = 0; i < 200 && saved != expected; ++i) {
        Sleep(50);
        saved = testing_support::read_file(data);
    }
    EXPECT_EQ(saved, expected);

    PostMessageA(frame, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "dovra2 did not close";
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
