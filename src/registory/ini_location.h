// Where the settings live: one section of one ini file.
#pragma once
#include <string>

namespace tarno {
namespace registory {

struct ini_location {
    std::string file_path;
    std::string section;

    // An empty path means the program's own path with the extension ".ini".
    // Any other path is used as given.
    void assign(const std::string& path, const std::string& section_name);
};

} // namespace registory
} // namespace tarno
