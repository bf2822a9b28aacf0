// Settings kept in an ini file through the Windows private-profile functions.
// Holds no state: every call addresses the ini_location passed in.
#pragma once
#include "registory/method.h"

namespace tarno {
namespace registory {

class MethodIni : public Method {
public:
    // Values are written on one line: a text is cut at its first line break so that
    // it cannot add lines to the section. Without a file path nothing is written.
    bool WriteString(const std::string& key, const char* text, const ini_location& where) override;
    // Values of any length are read whole.
    bool ReadString(const std::string& key, std::string& text, const ini_location& where) override;
    bool WriteLong(const std::string& key, long value, const ini_location& where) override;
    bool ReadLong(const std::string& key, long& value, const ini_location& where) override;
    bool WriteInt64(const std::string& key, int64 value, const ini_location& where) override;
    bool ReadInt64(const std::string& key, int64& value, const ini_location& where) override;
};

// Reads the whole section as "key=value" entries, each ended by a zero byte, the
// list ended by an empty entry; sections of any size are read whole. False when
// the section is missing or empty (or there is no file path).
bool read_profile_section(const ini_location& where, std::string& entries);

} // namespace registory
} // namespace tarno
