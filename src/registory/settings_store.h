// The process-wide settings: a map from key name to cached entries over one ini
// section, read whole when opened and written back when closed (at the latest at
// process exit).
#pragma once
#include "registory/ini_location.h"
#include "registory/method.h"
#include "registory/save_cast.h"

#include <map>
#include <string>

namespace tarno {
namespace registory {

// Key names compare without regard to ASCII case, as the ini file compares them,
// so that one key never has two entries that overwrite each other at exit. The
// second byte of a Shift_JIS character is never folded.
struct key_less {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct settings_store {
    Method* backend;
    bool cache;       // given to every new entry
    bool write_back;  // closing flushes the entries
    ini_location* location;
    std::map<std::string, CSaveCast, key_less> entries;
};

// The one store, built during static start-up; its tear-down at process exit
// closes it, so every held value reaches the file.
settings_store& settings_instance();

// The entry of a key, made (holding nothing) when the store has none yet. The
// reference stays valid until the store is closed.
CSaveCast& settings_lookup(const std::string& key);
CSaveCast& settings_insert(const std::string& key);

// Closes the store, then reads the section of the file (the program's own .ini
// file when the path is empty) into it.
void settings_open(const std::string& path, const std::string& section);
// Every entry of the section becomes held as text; the first of several lines with
// the same key wins, as it does for the profile reads. Entries without "=" or
// without a key are left out. False when the section is missing or empty.
bool settings_load_section();
// Flushes every entry in key order (when caching and write-back are on) and
// empties the store.
void settings_close();

} // namespace registory
} // namespace tarno
