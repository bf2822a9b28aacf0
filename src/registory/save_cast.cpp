/*
 * Implements CSaveCast, one settings entry. It either forwards each raw read and write to its
 * Method at its ini_location or, with caching on, keeps the value as text in text_, with type_
 * recording how it was last written. The typed Get and Set methods and the Define defaults are
 * built only on the raw calls, so they behave alike in both modes. Flush later pushes a held value
 * through the backend in its written type.
 */
#include "registory/save_cast.h"

#include "registory/number_text.h"

#include <cstdio>

namespace tarno {
namespace registory {

namespace {

// A function-local static, made on first use and shared by every entry's GetCString.
std::string& shared_text()
{
    static std::string text;
    return text;
}

} // namespace

CSaveCast::CSaveCast(const std::string& key, Method* backend, ini_location* location, bool cached)
    : cached_(cached), type_(type_none), key_(key), backend_(backend), location_(location)
{
}

// Raw access ----------------------------------------------------------------------

bool CSaveCast::ReadString(std::string& text)
{
    // A held value is returned as text, whatever type it was written as.
    if (held()) {
        text = text_;
        return true;
    }
    // Without a backend or a location the read answers false and leaves text as it was.
    return backend_ && location_ && backend_->ReadString(key_, text, *location_);
}

bool CSaveCast::WriteString(const char* text)
{
    if (cached_) {
        type_ = type_text;
        text_ = text ? text : "";
        return false;
    }
    return backend_ && location_ && backend_->WriteString(key_, text ? text : "", *location_);
}

bool CSaveCast::ReadLong(long& value)
{
    if (held()) {
        // An empty value reads as nothing, as it does from the file.
        if (!has_value_text(text_))
            return false;
        // Held text is parsed with the same rules MethodIni's reads use, so "  12abc" gives 12
        // either way.
        value = parse_long_text(text_.c_str());
        return true;
    }
    return backend_ && location_ && backend_->ReadLong(key_, value, *location_);
}

bool CSaveCast::WriteLong(const long& value)
{
    if (cached_) {
        type_ = type_long;
        text_ = format_long(value);
        return false;
    }
    return backend_ && location_ && backend_->WriteLong(key_, value, *location_);
}

bool CSaveCast::ReadInt64(int64& value)
{
    if (held()) {
        if (!has_value_text(text_))
            return false;
        value = parse_int64_text(text_.c_str());
        return true;
    }
    return backend_ && location_ && backend_->ReadInt64(key_, value, *location_);
}

bool CSaveCast::WriteInt64(const int64& value)
{
    if (cached_) {
        type_ = type_int64;
        text_ = format_int64(value);
        return false;
    }
    return backend_ && location_ && backend_->WriteInt64(key_, value, *location_);
}

void CSaveCast::Flush()
{
    if (!held())
        return;
    // Turning the cache off sends the Write calls below to the backend instead of back into text_;
    // held() required it on, so it is set on again afterwards.
    cached_ = false;
    switch (type_) {
    case type_text:
        WriteString(text_.c_str());
        break;
    case type_long:
        // Parsed back from the held text so that the backend receives a number through WriteLong.
        WriteLong(parse_long_text(text_.c_str()));
        break;
    case type_int64:
        WriteInt64(parse_int64_text(text_.c_str()));
        break;
    }
    cached_ = true;
}

// Typed reads ---------------------------------------------------------------------

const char* CSaveCast::GetCString()
{
    std::string& text = shared_text();
    text.clear();
    ReadString(text);
    return text.c_str();
}

std::string CSaveCast::GetString()
{
    std::string text;
    ReadString(text);
    return text;
}

bool CSaveCast::GetBool()
{
    return GetLong() != 0;
}

float CSaveCast::GetFloat()
{
    std::string text;
    float value = 0;
    // Nothing stored, or text sscanf cannot read as a number, gives 0.
    if (ReadString(text) && std::sscanf(text.c_str(), "%f", &value) == 1)
        return value;
    return 0;
}

double CSaveCast::GetDouble()
{
    std::string text;
    double value = 0;
    if (ReadString(text) && std::sscanf(text.c_str(), "%lf", &value) == 1)
        return value;
    return 0;
}

long CSaveCast::GetShort()
{
    return GetLong();
}

int CSaveCast::GetInt()
{
    return GetLong();
}

long CSaveCast::GetLong()
{
    long value = 0;
    return ReadLong(value) ? value : 0;
}

int64 CSaveCast::GetInt64()
{
    int64 value = 0;
    return ReadInt64(value) ? value : 0;
}

char CSaveCast::GetChar()
{
    // Only the low 8 bits count, so a stored 321 gives 65.
    return static_cast<char>(GetLong() & 0xFF);
}

unsigned CSaveCast::GetUInt()
{
    return static_cast<unsigned>(GetLong());
}

unsigned long CSaveCast::GetULong()
{
    return static_cast<unsigned long>(GetLong());
}

unsigned long long CSaveCast::GetUInt64()
{
    return static_cast<unsigned long long>(GetInt64());
}

// Typed writes --------------------------------------------------------------------

std::string CSaveCast::SetString(const std::string& text)
{
    WriteString(text.c_str());
    return text;
}

int CSaveCast::SetInt(int value)
{
    WriteLong(value);
    return value;
}

long CSaveCast::SetLong(long value)
{
    WriteLong(value);
    return value;
}

unsigned CSaveCast::SetUInt(unsigned value)
{
    WriteLong(static_cast<long>(value));
    return value;
}

unsigned long CSaveCast::SetULong(unsigned long value)
{
    WriteLong(static_cast<long>(value));
    return value;
}

// Defaults ------------------------------------------------------------------------

const char* CSaveCast::DefineString(const char* default_text)
{
    std::string text;
    // Only a failed read writes the default; with caching on, the default then becomes held text.
    if (!ReadString(text))
        WriteString(default_text);
    return default_text;
}

long CSaveCast::DefineInt(long default_value)
{
    // The value read, or the default when the read fails, is written back, so held text "7"
    // becomes held as type_long "7".
    long value = default_value;
    ReadLong(value);
    WriteLong(value);
    return default_value;
}

} // namespace registory
} // namespace tarno
