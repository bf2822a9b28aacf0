/*
 * Reads and writes the Plugin setting. Parsing splits the text at ';', drops empty fields and
 * pairs the rest as flag and path. Formatting writes each entry as its flag and then its path,
 * each followed by ';'.
 */
#include "app/plugins/plugin_setting.h"

#include "misc/string_util.h"

#include <cstdlib>

namespace dovra {

std::vector<plugin_entry> parse_plugin_setting(const std::string& text)
{
    std::vector<plugin_entry> entries;
    std::vector<std::string> fields;
    for (std::string& f : tarno::misc::split_semicolon(text.c_str()))
        if (!f.empty())
            fields.push_back(std::move(f));
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        entries.push_back({std::strtol(fields[i].c_str(), nullptr, 10) != 0, fields[i + 1]});
    return entries;
}

std::string format_plugin_setting(const std::vector<plugin_entry>& entries)
{
    std::string text;
    for (const plugin_entry& e : entries)
        text += (e.enabled ? "1;" : "0;") + e.path + ";";
    return text;
}

} // namespace dovra
