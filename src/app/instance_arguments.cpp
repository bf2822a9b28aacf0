/*
 * Builds argument texts for new processes. Every piece starts with its own blank, so the pieces
 * can be appended straight onto an option text. Also splits the parser's positional list into the
 * first file and the rest, and turns the options and held keys into the detect and read-only
 * choices.
 */
#include "app/instance_arguments.h"

#include "misc/string_util.h"

namespace dovra {

std::string quoted_argument(const std::string& argument)
{
    size_t backslashes = 0;
    while (backslashes < argument.size() && argument[argument.size() - 1 - backslashes] == '\\')
        ++backslashes;
    return " \"" + argument + std::string(backslashes, '\\') + "\"";
}

std::string ini_option_text(const std::string& ini_path)
{
    return ini_path.empty() ? std::string() : " -ini" + quoted_argument(ini_path);
}

std::string further_files_arguments(const std::string& option_text, const std::vector<std::string>& files)
{
    std::string text = option_text;
    for (const std::string& file : files)
        text += quoted_argument(file);
    return text;
}

std::string new_buffer_arguments(const std::string& size_format, unsigned capacity, const std::string& ini_path)
{
    // The format comes from the string table: use it only when its one conversion is %x.
    bool one_hex = size_format.find("%x") != std::string::npos && size_format.find('%') == size_format.rfind('%');
    std::string format = one_hex ? size_format : " -size 0x%x";
    return tarno::misc::string_format(format.c_str(), capacity) + ini_option_text(ini_path);
}

std::string dropped_files_arguments(const std::vector<std::string>& paths, bool noauto, const std::string& ini_path)
{
    std::string text = further_files_arguments(std::string(), paths);
    if (noauto)
        text += " -noauto";
    return text + ini_option_text(ini_path);
}

command_line_plan plan_command_line(const std::vector<std::string>& arguments)
{
    command_line_plan plan;
    // arguments[0] is the program path, so a list shorter than two holds no file and gives an
    // empty plan.
    if (arguments.size() < 2)
        return plan;
    plan.first_file = arguments[1];
    plan.further.assign(arguments.begin() + 2, arguments.end());
    return plan;
}

bool detect_first_file(bool noauto, bool ctrl_held)
{
    return !noauto && !ctrl_held;
}

read_only_choice first_file_read_only(bool read_option, bool shift_held)
{
    return shift_held || read_option ? read_only_yes : read_only_ask;
}

} // namespace dovra
