// The Plugin setting: "flag;path;" per DLL (flag 1 enabled, 0 not), nothing
// between the entries.
#pragma once
#include <string>
#include <vector>

namespace dovra {

struct plugin_entry {
    bool enabled;
    std::string path;
};

// Fields split at ';' (empty ones skipped), taken in pairs; a flag without a
// path after it ends the list.
std::vector<plugin_entry> parse_plugin_setting(const std::string& text);
std::string format_plugin_setting(const std::vector<plugin_entry>& entries);

} // namespace dovra
