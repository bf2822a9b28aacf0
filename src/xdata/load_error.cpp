#include "xdata/load_error.h"

namespace tarno {
namespace xdata {

// The product's handler shows a message box (load_error_win.cpp); a build without
// windows has nobody to tell.
void show_load_error(const char* message);
#if !defined(_WIN32)
void show_load_error(const char*) {}
#endif

namespace {
load_error_handler current_handler = nullptr;
}

load_error_handler set_load_error_handler(load_error_handler handler)
{
    load_error_handler old = current_handler ? current_handler : &show_load_error;
    current_handler = handler;
    return old;
}

void report_load_error(const char* message)
{
    (current_handler ? current_handler : &show_load_error)(message ? message : "");
}

} // namespace xdata
} // namespace tarno
