/*
 * Wraps one Win32 event handle: set, reset and wait throw when no handle exists, and close forgets
 * the handle, so a second close answers 0.
 */
#include "thread/event.h"

#include <stdexcept>

namespace tarno {
namespace thread {

namespace {
void require(HANDLE h)
{
    if (!h)
        throw std::runtime_error("event not created");
}
} // namespace

void event::create(bool manual_reset, bool initially_signalled)
{
    HANDLE h = CreateEventA(nullptr, manual_reset, initially_signalled, nullptr);
    if (!h)
        throw std::runtime_error("event not created");
    // The old handle is closed only once the new event exists, so a failed create keeps it.
    close();
    handle_ = h;
}

BOOL event::set()
{
    require(handle_);
    return SetEvent(handle_);
}

BOOL event::reset()
{
    require(handle_);
    return ResetEvent(handle_);
}

bool event::wait(DWORD milliseconds)
{
    require(handle_);
    return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

BOOL event::close()
{
    if (!handle_)
        return 0;
    BOOL r = CloseHandle(handle_);
    handle_ = nullptr;
    return r;
}

} // namespace thread
} // namespace tarno
