// One named setting: a typed value cached in memory in front of a backend.
#pragma once
#include "registory/ini_location.h"
#include "registory/method.h"

#include <string>

namespace tarno {
namespace registory {

class CSaveCast {
public:
    enum value_type { type_none = 0, type_text = 1, type_long = 2, type_int64 = 3 };

    // The backend and the location are not owned.
    CSaveCast(const std::string& key, Method* backend, ini_location* location, bool cached);
    virtual ~CSaveCast() {}

    // Raw access. With the cache on, writes only change the held value (and answer
    // false: nothing reached the file). Reads answer from the held value, whatever
    // type it is held as, and go to the backend only while nothing is held.
    virtual bool ReadString(std::string& text);
    virtual bool WriteString(const char* text);
    virtual bool ReadLong(long& value);
    virtual bool WriteLong(const long& value);
    virtual bool ReadInt64(int64& value);
    virtual bool WriteInt64(const int64& value);
    // Writes the held value through to the backend; the value stays held.
    virtual void Flush();

    // Typed reads; 0 or empty text when nothing is stored.
    // GetCString's text lives in one buffer shared by all entries, valid until the
    // next GetCString call on any entry.
    virtual const char* GetCString();
    virtual std::string GetString();
    virtual bool GetBool();
    virtual float GetFloat();
    virtual double GetDouble();
    virtual long GetShort();
    virtual int GetInt();
    virtual long GetLong();
    virtual int64 GetInt64();
    virtual char GetChar();
    virtual unsigned GetUInt();
    virtual unsigned long GetULong();
    virtual unsigned long long GetUInt64();

    // Typed writes; each returns what it was given.
    std::string SetString(const std::string& text);
    int SetInt(int value);
    long SetLong(long value);
    unsigned SetUInt(unsigned value);
    unsigned long SetULong(unsigned long value);

    // Defaults: a value already held or stored stays. DefineInt leaves the entry
    // held as a number in every case. Both return the default.
    const char* DefineString(const char* default_text);
    long DefineInt(long default_value);

    // State
    const std::string& key() const { return key_; }
    int type() const { return type_; }
    bool cached() const { return cached_; }
    const std::string& cached_text() const { return text_; }

private:
    bool held() const { return cached_ && type_ != type_none; }

    bool cached_;
    int type_;
    std::string text_;
    std::string key_;
    Method* backend_;
    ini_location* location_;
};

} // namespace registory
} // namespace tarno
