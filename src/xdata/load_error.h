// How the Load operations tell the user that a file could not be opened. The product
// shows a message box; tests and the native build put their own handler in.
#pragma once

namespace tarno {
namespace xdata {

typedef void (*load_error_handler)(const char* message);

// Returns the handler in force before; null restores the message box.
load_error_handler set_load_error_handler(load_error_handler handler);
void report_load_error(const char* message);

} // namespace xdata
} // namespace tarno
