#include "registory/settings_store.h"

#include "registory/ini_file_lock.h"
#include "registory/method_ini.h"

#include <cstring>
#include <set>

namespace tarno {
namespace registory {

namespace {

bool is_sjis_lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

unsigned char fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

void close_store(settings_store& s)
{
    if (s.cache && !s.entries.empty() && s.write_back) {
        // The whole save is one program's: another saving or reading the same file
        // waits until every key is written.
        ini_file_lock lock(s.location->file_path);
        for (auto& entry : s.entries)
            entry.second.Flush();
    }
    s.entries.clear();
}

// The backend and the location outlive the store: the store's tear-down still
// writes through them.
struct process_settings {
    MethodIni backend;
    ini_location location;
    settings_store store;

    process_settings() : store{&backend, true, true, &location, {}} {}
    ~process_settings() { close_store(store); }
};

process_settings& process_instance()
{
    static process_settings instance;
    return instance;
}

// Built during static start-up, before the program's own code runs.
settings_store& built_at_start_up = settings_instance();

} // namespace

bool key_less::operator()(const std::string& a, const std::string& b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    bool trail = false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            // Equal up to here, so both texts agree on whether this is a trail byte.
            if (!trail) {
                ca = fold(ca);
                cb = fold(cb);
            }
            if (ca != cb)
                return ca < cb;
        }
        trail = !trail && is_sjis_lead(ca);
    }
    return a.size() < b.size();
}

settings_store& settings_instance()
{
    return process_instance().store;
}

CSaveCast& settings_insert(const std::string& key)
{
    settings_store& s = settings_instance();
    return s.entries.emplace(key, CSaveCast(key, s.backend, s.location, s.cache)).first->second;
}

CSaveCast& settings_lookup(const std::string& key)
{
    settings_store& s = settings_instance();
    auto found = s.entries.find(key);
    if (found != s.entries.end())
        return found->second;
    return settings_insert(key);
}

void settings_open(const std::string& path, const std::string& section)
{
    settings_close();
    settings_instance().location->assign(path, section);
    settings_load_section();
}

bool settings_load_section()
{
    std::string entries;
    if (!read_profile_section(*settings_instance().location, entries))
        return false;
    // The profile reads answer the first of several lines with one key.
    std::set<std::string, key_less> loaded;
    const char* p = entries.c_str();
    const char* end = p + entries.size();
    while (p < end && *p) {
        size_t length = strnlen(p, static_cast<size_t>(end - p));
        std::string entry(p, length);
        p += length + 1;
        size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        std::string key = entry.substr(0, equals);
        if (loaded.insert(key).second)
            settings_lookup(key).WriteString(entry.c_str() + equals + 1);
    }
    return true;
}

void settings_close()
{
    close_store(settings_instance());
}

} // namespace registory
} // namespace tarno
