// Argument texts for new processes of the program: the further files of the command
// line, a New buffer in a new window and files dropped to a new window. Each one
// carries the ini option, so every instance shares one settings file.
#pragma once
#include <string>
#include <vector>

namespace dovra {

// A blank and the argument in double quotes, written so that the C runtime of the
// new process reads it back unchanged (backslashes before the closing quote doubled).
std::string quoted_argument(const std::string& argument);

// " -ini" and the quoted path; empty for an empty path.
std::string ini_option_text(const std::string& ini_path);

// The rebuilt options followed by each file, quoted.
std::string further_files_arguments(const std::string& option_text, const std::vector<std::string>& files);

// New in a new window: " -size 0x%x" (string 37) with the capacity, and the ini option.
std::string new_buffer_arguments(const std::string& size_format, unsigned capacity, const std::string& ini_path);

// Dropped files sent to a new window: the quoted paths, " -noauto" with Ctrl held,
// and the ini option.
std::string dropped_files_arguments(const std::vector<std::string>& paths, bool noauto, const std::string& ini_path);

// What happens to the command line's files: the first opens in this window, the rest
// go to one new process, which does the same with them.
struct command_line_plan {
    std::string first_file;          // empty: nothing to open
    std::vector<std::string> further; // handed on, in order
};
// arguments: the parser's positional list (the program path first).
command_line_plan plan_command_line(const std::vector<std::string>& arguments);

// How the first file opens: detection unless noauto or Ctrl; read-only without a
// question with Shift or the read option, else the user is asked.
enum read_only_choice { read_only_yes, read_only_ask };
bool detect_first_file(bool noauto, bool ctrl_held);
read_only_choice first_file_read_only(bool read_option, bool shift_held);

} // namespace dovra
