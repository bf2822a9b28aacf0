#include "xdata/load_error.h"
#include <windows.h>
#include <string>

namespace tarno {
namespace xdata {

void show_load_error(const char* message)
{
    // Captioned with the program's name, as the program's other messages are.
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string caption = path;
    std::string::size_type slash = caption.find_last_of("\\/");
    if (slash != std::string::npos)
        caption.erase(0, slash + 1);
    std::string::size_type dot = caption.rfind('.');
    if (dot != std::string::npos)
        caption.erase(dot);
    MessageBoxA(GetActiveWindow(), message, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace xdata
} // namespace tarno
