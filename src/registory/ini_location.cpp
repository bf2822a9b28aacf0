#include "registory/ini_location.h"

#include <windows.h>
#include <shlwapi.h>

namespace tarno {
namespace registory {

namespace {

std::string own_ini_path()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    PathRenameExtensionA(path, ".ini");
    return path;
}

} // namespace

void ini_location::assign(const std::string& path, const std::string& section_name)
{
    file_path = path.empty() ? own_ini_path() : path;
    section = section_name;
}

} // namespace registory
} // namespace tarno
