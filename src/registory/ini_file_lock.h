// Makes one program's use of an ini file exclusive among all programs on the
// machine: a named mutex derived from the file's full path (case-folded, as the
// file system compares names). The profile functions rewrite the whole file on
// every write, so two programs saving at once would otherwise cut each other's
// copy, and a program reading while another writes would see a half-written file.
#pragma once
#include <string>

namespace tarno {
namespace registory {

// The mutex's name for an ini path: paths that name one file give one name.
std::string ini_file_lock_name(const std::string& path);

// Holds the file's mutex while it lives. Scopes nest on one thread (the store
// addresses one file at a time): inside an open scope further scopes of that
// thread do nothing, so a whole save takes the mutex once. The wait is bounded: the program holding the mutex
// ends it by finishing its save (or by ending, which abandons it); a program that
// hangs mid-save is given up on after `wait_limit_ms`, the work then goes on
// without the mutex, and later scopes of this process no longer wait for it.
class ini_file_lock {
public:
    static const unsigned wait_limit_ms = 10000;

    explicit ini_file_lock(const std::string& path);
    ~ini_file_lock();
    ini_file_lock(const ini_file_lock&) = delete;
    ini_file_lock& operator=(const ini_file_lock&) = delete;

    // True when this scope (or the one it nests in) owns the mutex.
    bool held() const { return held_; }

private:
    void* mutex_;  // owned and released by the outermost scope only
    bool outermost_;
    bool held_;
};

} // namespace registory
} // namespace tarno
