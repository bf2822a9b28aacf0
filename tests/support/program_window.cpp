#include "program_window.h"

#include "test_support.h"

namespace testing_support {

namespace {

struct window_of_process {
    DWORD process;
    const char* class_name;
    bool visible;
    HWND found;
};

BOOL CALLBACK find_window_of(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<window_of_process*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && std::string(name) == search->class_name &&
        (!search->visible || IsWindowVisible(window))) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND wait_window(DWORD process, const char* class_name, bool visible)
{
    window_of_process search = {process, class_name, visible, nullptr};
    for (int i = 0; i < 200 && !search.found; ++i) {
        Sleep(50);
        EnumWindows(find_window_of, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

HWND start_program_frame(const char* program, const std::string& arguments, PROCESS_INFORMATION& process)
{
    std::string command = "\"" + program_folder() + "\\" + program + "\"" + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    return wait_window(process.dwProcessId, "dovra#MainFrame", false);
}

} // namespace testing_support
