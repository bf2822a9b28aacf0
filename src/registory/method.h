// The storage behind the settings: reads and writes one key at a time at the
// place an ini_location names.
#pragma once
#include "registory/ini_location.h"

#include <string>

namespace tarno {
namespace registory {

typedef long long int64;

class Method {
public:
    // Reads leave the value unchanged and answer false when nothing was read; the
    // value passed in serves as the default for an absent key.
    virtual bool WriteString(const std::string& key, const char* text, const ini_location& where) = 0;
    virtual bool ReadString(const std::string& key, std::string& text, const ini_location& where) = 0;
    virtual bool WriteLong(const std::string& key, long value, const ini_location& where) = 0;
    virtual bool ReadLong(const std::string& key, long& value, const ini_location& where) = 0;
    virtual bool WriteInt64(const std::string& key, int64 value, const ini_location& where) = 0;
    virtual bool ReadInt64(const std::string& key, int64& value, const ini_location& where) = 0;

    virtual ~Method() {}
};

} // namespace registory
} // namespace tarno
