#include "app/start_new_instance.h"

#include "app/instance_arguments.h"
#include "misc/win32_util.h"

#include <windows.h>

#include <vector>

namespace dovra {

bool start_program(const std::string& program, const std::string& arguments)
{
    if (program.empty())
        return false;
    // Quoted, so that a program under a folder with blanks does not hand the rest of
    // its own path on as a file name.
    std::string line = quoted_argument(program).substr(1) + " " + arguments;
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');

    char folder[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    const char* directory = n > 0 && n < MAX_PATH ? folder : nullptr;

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        directory, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool StartNewInstance(const std::string& arguments)
{
    return start_program(tarno::misc::module_path(), arguments);
}

} // namespace dovra
