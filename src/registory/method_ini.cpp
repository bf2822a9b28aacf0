/*
 * Implements Method over an ini file through the Windows private-profile functions, holding the
 * file's ini_file_lock for the length of each call. Strings are read through read_profile_string,
 * which grows its buffer until the value fits. Numbers travel as decimal text: writes format them
 * and write the text, while reads pass the current value, formatted, as the fallback and parse
 * what comes back with the number_text rules. read_profile_section reads a whole section in the
 * same growing way.
 */
#include "registory/method_ini.h"

#include "registory/ini_file_lock.h"
#include "registory/number_text.h"

#include <windows.h>
#include <vector>

namespace tarno {
namespace registory {

namespace {

// Beyond this the file itself is not a settings file any more; what fits is used.
const DWORD largest_buffer = 0x4000000;

// GetPrivateProfileStringA answers size - 1 when it had to cut the value (or the
// default); a larger buffer is tried until the answer fits.
DWORD read_profile_string(const ini_location& where, const std::string& key, const std::string& fallback,
                          std::string& out)
{
    ini_file_lock lock(where.file_path);
    // Starts at 1024 bytes and doubles, so a 3000-byte value is cut at 1024 and 2048 and read
    // whole at 4096.
    std::vector<char> buf(1024);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(where.section.c_str(), key.c_str(), fallback.c_str(), buf.data(),
                                           static_cast<DWORD>(buf.size()), where.file_path.c_str());
        // At the 0x4000000-byte cap a cut answer is kept as it stands. n is 0 when the text read
        // is empty, or for an absent key when the fallback is empty.
        if (n + 1 < buf.size() || buf.size() >= largest_buffer) {
            out.assign(buf.data(), n);
            return n;
        }
        buf.resize(buf.size() * 2);
    }
}

bool can_address(const ini_location& where)
{
    return !where.file_path.empty();
}

} // namespace

bool MethodIni::WriteString(const std::string& key, const char* text, const ini_location& where)
{
    if (!can_address(where))
        return false;
    std::string line = text ? text : "";
    // Cut at the first CR or LF, so "a\r\nb" is written as "a"; a text without either stays whole,
    // since npos keeps the full length.
    line = line.substr(0, line.find_first_of("\r\n"));
    ini_file_lock lock(where.file_path);
    return WritePrivateProfileStringA(where.section.c_str(), key.c_str(), line.c_str(),
                                      where.file_path.c_str()) != FALSE;
}

bool MethodIni::ReadString(const std::string& key, std::string& text, const ini_location& where)
{
    if (!can_address(where))
        return false;
    std::string out;
    // The incoming text is the fallback, so an absent key answers true with the text unchanged;
    // false only when the result is empty.
    if (read_profile_string(where, key, text, out) == 0)
        return false;
    text.swap(out);
    return true;
}

bool MethodIni::WriteLong(const std::string& key, long value, const ini_location& where)
{
    return WriteString(key, format_long(value).c_str(), where);
}

bool MethodIni::ReadLong(const std::string& key, long& value, const ini_location& where)
{
    if (!can_address(where))
        return false;
    std::string out;
    // The current value, formatted, is the fallback, so an absent key parses back to that same
    // value.
    if (read_profile_string(where, key, format_long(value), out) == 0)
        return false;
    value = parse_long_text(out.c_str());
    return true;
}

bool MethodIni::WriteInt64(const std::string& key, int64 value, const ini_location& where)
{
    return WriteString(key, format_int64(value).c_str(), where);
}

bool MethodIni::ReadInt64(const std::string& key, int64& value, const ini_location& where)
{
    if (!can_address(where))
        return false;
    std::string out;
    if (read_profile_string(where, key, format_int64(value), out) == 0)
        return false;
    value = parse_int64_text(out.c_str());
    return true;
}

bool read_profile_section(const ini_location& where, std::string& entries)
{
    entries.clear();
    if (!can_address(where))
        return false;
    // GetPrivateProfileSectionA answers size - 2 when the section did not fit; its
    // last entry is then cut and must not be taken for a value.
    ini_file_lock lock(where.file_path);
    std::vector<char> buf(0x7FFF);
    for (;;) {
        DWORD n = GetPrivateProfileSectionA(where.section.c_str(), buf.data(), static_cast<DWORD>(buf.size()),
                                            where.file_path.c_str());
        // Zero means the section is missing or empty.
        if (n == 0)
            return false;
        if (n + 2 < buf.size()) {
            entries.assign(buf.data(), n + 1);
            return true;
        }
        // At the cap a section that still does not fit answers false rather than a list with a cut
        // last entry; the next buffer is zero-filled.
        if (buf.size() >= largest_buffer)
            return false;
        buf.assign(buf.size() * 2, '\0');
    }
}

} // namespace registory
} // namespace tarno
