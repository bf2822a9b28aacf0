// The real program, started as a user starts it, closed through its window.
#include "app/settings_keys.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

using testing_support::read_file;
using testing_support::temp_dir;

namespace {

struct window_of_process {
    DWORD process;
    HWND found;
};

BOOL CALLBACK find_frame(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<window_of_process*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && std::string(name) == "dovra#MainFrame") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts dovra2.exe with the arguments and waits for its frame.
HWND start_program(const std::string& arguments, PROCESS_INFORMATION& process)
{
    std::string command = "\"" + testing_support::program_folder() + "\\dovra2.exe\"" + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    window_of_process search = {process.dwProcessId, nullptr};
    for (int i = 0; i < 200 && !search.found; ++i) {
        Sleep(50);
        EnumWindows(find_frame, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

} // namespace

TEST(ProgramRun, FirstStartWritesEveryKeyAndThePlacementAtExit)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program(" -ini \"" + ini + "\"", process);
    ASSERT_NE(frame, nullptr);
    char title[64] = {};
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "dovra2");
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::string text = read_file(ini);
    ASSERT_NE(text.find("[dovra\\Option]"), std::string::npos) << text;
    // Every defined key reached the file (the store writes them in key order).
    for (const dovra::setting_key& key : dovra::settings_key_table())
        EXPECT_NE(text.find("\n" + std::string(key.name) + "="), std::string::npos) << key.name;
    EXPECT_EQ(dovra::settings_key_table().size(), 55u);
    EXPECT_NE(text.find("\nInsertMode=0"), std::string::npos);
    EXPECT_NE(text.find("\nWinWidth=640"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWinHeight=480"), std::string::npos) << text;
}
