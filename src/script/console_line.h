// The command console's line editing: the history of entered lines and the
// editor that turns the bytes read from standard input into a command line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tarno {
namespace script {

// ---- History (process-wide, shared by every console) ----
constexpr std::size_t console_history_limit = 64;
// Appends a line (a line of blanks only is not kept), dropping the oldest past
// the limit, and starts browsing from the new empty line again.
void console_history_add(const std::string& line);
// One step older or newer: "" at the new line, else the n-th newest entry.
std::string console_history_browse(bool older);
void console_history_clear();

// ---- Line editor ----
enum console_read_result {
    console_read_more = -1,    // keep feeding bytes
    console_read_line = 0,     // a line ends with LF (CR and LF stay in the buffer)
    console_read_recalled = 1, // the buffer was replaced from the history
    console_read_end = 2,      // end of input
};

class console_line_editor {
public:
    // Takes one byte of input (EOF: -1). What the terminal shows for it is
    // appended to echo: the byte itself, the erasing of the last character for BS,
    // the clearing of the line before a recall. The console echoes a byte when it
    // reads it, as a console window does: typed ahead while a command runs, it
    // shows after the prompt that takes it, not amid the command's output.
    console_read_result feed(int byte, std::string& buffer, std::string& echo);

private:
    int state_ = 0; // 0 text, 1 after ESC, 2 after ESC [
};

} // namespace script
} // namespace tarno
