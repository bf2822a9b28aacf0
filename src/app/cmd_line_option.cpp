/*
 * Parses the program's command line on top of getoptex. define_options resets the values and
 * registers each option with its argument count: 1 for size and ini, 0 for the flags. set_option
 * stores each value the parser hands it. build_option_string turns the stored values back into
 * argument text for a new process. The ini path is made absolute when stored.
 */
#include "app/cmd_line_option.h"

#include "app/instance_arguments.h"
#include "misc/string_util.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace dovra {
namespace option {

namespace {

// Asks GetFullPathNameA for the needed size first, then fills a buffer. If either call fails, or
// the second needs more room than the first reported, the path is returned unchanged.
std::string absolute_path(const std::string& path)
{
    if (path.empty())
        return path;
    DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::vector<char> buffer(n + 1);
    DWORD m = GetFullPathNameA(path.c_str(), n + 1, buffer.data(), nullptr);
    return m == 0 || m > n ? path : std::string(buffer.data(), m);
}

} // namespace

void cmd_line_option::define_options()
{
    size_ = 0;
    noauto_ = read_ = edit_ = false;
    option_table_.emplace_back("size", 1);
    option_table_.emplace_back("noauto", 0);
    option_table_.emplace_back("read", 0);
    option_table_.emplace_back("edit", 0);
    option_table_.emplace_back("ini", 1);
}

bool cmd_line_option::set_option(const std::string& name, const std::string& value)
{
    if (name == "size") {
        // Stored only when the whole value is a number (0x hex, leading 0 octal).
        const char* begin = value.c_str();
        char* end = nullptr;
        errno = 0;
        unsigned long v = std::strtoul(begin, &end, 0);
        if (end != begin && *end == '\0' && errno != ERANGE)
            size_ = static_cast<unsigned>(v);
        // A size that is not a whole number is dropped but still accepted, so it is not reported
        // as an unknown option. For example, "0x100" stores 256, while "12k" leaves size_ as it
        // was.
        return true;
    }
    if (name == "noauto")
        noauto_ = true;
    else if (name == "read")
        read_ = true;
    else if (name == "edit")
        edit_ = true;
    else if (name == "ini")
        ini_path_ = absolute_path(value);
    else
        return false;
    return true;
}

std::string cmd_line_option::build_option_string() const
{
    std::string text;
    if (size_ != 0)
        text += tarno::misc::string_format(" -%s %u", "size", size_);
    if (noauto_)
        text += " -noauto";
    if (read_)
        text += " -read";
    if (edit_)
        text += " -edit";
    // Each flag part carries its own leading space; the ini part is appended last by
    // ini_option_text.
    return text + ini_option_text(ini_path_);
}

} // namespace option
} // namespace dovra
