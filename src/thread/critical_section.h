// A Win32 critical section, embedded in its owner.
#pragma once
#include <windows.h>

namespace tarno {
namespace thread {

class critical_section {
public:
    critical_section() = default;
    // Deletes the section when the owner left it initialised.
    ~critical_section() { del(); }
    critical_section(const critical_section&) = delete;
    critical_section& operator=(const critical_section&) = delete;

    // The Win32 calls of those names; init and del are harmless when repeated.
    void init();
    void enter() { EnterCriticalSection(&cs_); }
    void leave() { LeaveCriticalSection(&cs_); }
    bool try_enter() { return TryEnterCriticalSection(&cs_) != FALSE; }
    void del();

    // Holds the section for one scope.
    class lock {
    public:
        explicit lock(critical_section& cs) : cs_(cs) { cs_.enter(); }
        ~lock() { cs_.leave(); }
        lock(const lock&) = delete;
        lock& operator=(const lock&) = delete;

    private:
        critical_section& cs_;
    };

private:
    CRITICAL_SECTION cs_;
    bool initialised_ = false;
};

} // namespace thread
} // namespace tarno
