// A Win32 event object, or none.
#pragma once
#include <windows.h>

namespace tarno {
namespace thread {

class event {
public:
    event() = default;
    ~event() { close(); }
    event(const event&) = delete;
    event& operator=(const event&) = delete;

    // Makes an unnamed event; throws std::runtime_error when that fails.
    void create(bool manual_reset, bool initially_signalled);
    // The Win32 results; throw std::runtime_error when no event exists.
    BOOL set();
    BOOL reset();
    // True only when the wait ends signalled: time-out, abandonment and a failed
    // wait are false. Throws std::runtime_error when no event exists.
    bool wait(DWORD milliseconds);
    // Closes and forgets the handle; 0 when there was none.
    BOOL close();

    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

} // namespace thread
} // namespace tarno
