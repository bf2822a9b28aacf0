/*
 * Fills an ini_location; an empty path becomes the module's own path with its extension renamed to
 * ini.
 */
#include "registory/ini_location.h"

#include "misc/win32_util.h"

namespace tarno {
namespace registory {

void ini_location::assign(const std::string& path, const std::string& section_name)
{
    if (path.empty()) {
        file_path = misc::module_path();
        misc::path_rename_extension_ini(file_path);
    } else {
        file_path = path;
    }
    section = section_name;
}

} // namespace registory
} // namespace tarno
