#include "xdata/load_error.h"
#include "misc/win32_util.h"

#include <windows.h>
#include <string>

namespace tarno {
namespace xdata {

void show_load_error(const char* message)
{
    // Captioned with the program's name, as the program's other messages are.
    std::string caption = misc::program_name();
    MessageBoxA(GetActiveWindow(), message, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace xdata
} // namespace tarno
