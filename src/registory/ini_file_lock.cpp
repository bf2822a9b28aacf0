#include "registory/ini_file_lock.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace tarno {
namespace registory {

namespace {

// Scopes nest per thread, as the mutex's ownership does.
thread_local int depth = 0;
thread_local bool outer_held = false;
// Set once a wait ran out: a peer hung mid-save; no later scope waits for it.
std::atomic<bool> peer_hung(false);

std::wstring widen(const std::string& text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::vector<wchar_t> out(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
    return out.data();
}

} // namespace

std::string ini_file_lock_name(const std::string& path)
{
    std::wstring name = widen(path);
    DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n > 0) {
        std::vector<wchar_t> full(n + 1);
        DWORD got = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (got > 0 && got < full.size())
            name.assign(full.data(), got);
    }
    if (!name.empty())
        CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    // A path may be longer than a mutex name may be, and holds backslashes, which
    // name a namespace there: the name carries a 64-bit FNV-1a digest of the path.
    unsigned long long digest = 0xcbf29ce484222325ull;
    for (wchar_t c : name) {
        for (int shift = 0; shift < 16; shift += 8) {
            digest ^= static_cast<unsigned char>(static_cast<unsigned>(c) >> shift);
            digest *= 0x100000001b3ull;
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string text = "dovra#settings#";
    for (int shift = 60; shift >= 0; shift -= 4)
        text.push_back(hex[(digest >> shift) & 0xF]);
    return text;
}

ini_file_lock::ini_file_lock(const std::string& path) : mutex_(nullptr), outermost_(depth == 0), held_(false)
{
    ++depth;
    if (!outermost_) {
        held_ = outer_held;
        return;
    }
    mutex_ = CreateMutexA(nullptr, FALSE, ini_file_lock_name(path).c_str());
    if (mutex_) {
        DWORD waited = WaitForSingleObject(mutex_, peer_hung ? 0 : wait_limit_ms);
        // An abandoned mutex is owned now: its program ended mid-save, and the
        // file is whatever it left.
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        if (waited == WAIT_TIMEOUT)
            peer_hung = true;
    }
    outer_held = held_;
}

ini_file_lock::~ini_file_lock()
{
    --depth;
    if (!outermost_)
        return;
    if (held_)
        ReleaseMutex(mutex_);
    if (mutex_)
        CloseHandle(mutex_);
    outer_held = false;
}

} // namespace registory
} // namespace tarno
