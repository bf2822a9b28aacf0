// Thin wrappers over the Windows calls needed in several places: the program's own
// path and version, file size and time, shell path functions, running a command and
// capturing its output, clipboard text, the folder picker, copying a menu and the
// names of dropped files. They hold no state; failures show only in the result.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>

namespace tarno {
namespace misc {

std::string module_path();
// The program's file name without folder and extension: the caption of its questions.
std::string program_name();
// FileVersionMS in the high 32 bits, FileVersionLS in the low; 0 without version info.
unsigned long long own_file_version();
// 0 when the file is not found.
unsigned long long file_size(const char* path);
bool file_write_time(const char* path, FILETIME& time);

// Applies a one-argument shell path function (PathStripPathA, PathRemoveFileSpecA, ...);
// the path takes the new text only when its length changed. Paths longer than
// MAX_PATH - 1 are refused (false, unchanged).
typedef BOOL(WINAPI* path_function)(LPSTR);
typedef void(WINAPI* path_function_void)(LPSTR);
bool path_apply(std::string& path, path_function function);
bool path_apply(std::string& path, path_function_void function);
bool path_rename_extension_ini(std::string& path);
std::string path_assign(std::string& path, const std::string& text);

// The system's message for GetLastError(), without the line break it ends with.
std::string last_error_text();
// Runs a command hidden; returns what it wrote to standard output, or the system's
// message text when it cannot be started.
std::string run_capture_stdout(const char* command_line);

// What a stoppable capture asks while it waits: stop(context) answers true to give
// up; the command then goes on running and abandon receives its output pipe and
// process (and must drain and close them, so that the command never blocks on a
// full pipe).
struct capture_stop {
    bool (*stop)(void* context);
    void* context;
    void (*abandon)(HANDLE output, HANDLE process);
};
// run_capture_stdout that ends within about 10 ms of a stop request; stopped tells
// whether it did (the output is then what came so far).
std::string run_capture_stdout(const char* command_line, const capture_stop& stop, bool& stopped);

// Puts the text on the clipboard; when another program holds the clipboard open,
// tries again for up to a second. False when it could not.
bool clipboard_set_text(HWND owner, const char* text);
// The caller has opened the clipboard; it is closed here in every case.
bool clipboard_get_text(std::string& text);

std::string browse_folder(HWND owner, const char* initial_folder, const char* title);
// Deep copy as a new popup menu, owned by the caller.
HMENU copy_menu_as_popup(HMENU menu, UINT default_command);
// The drop handle is not released here.
std::vector<std::string> dropped_file_names(HDROP drop);

} // namespace misc
} // namespace tarno
