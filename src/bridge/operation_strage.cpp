/*
 * Keeps the window side's bytes in two locked chunk queues: the pump writes output chunks the
 * window pops, and the window pushes input chunks the pump reads.
 */
#include "bridge/operation_strage.h"

#include "bridge/console_output.h"

#include <windows.h>

#include <cstring>

namespace tarno {
namespace bridge {

operation_strage::operation_strage() : input_pushed_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

operation_strage::~operation_strage()
{
    if (input_pushed_)
        CloseHandle(input_pushed_);
}

bool operation_strage::pop_output(chunk_queue::chunk& c)
{
    if (!output_.pop(c))
        return false;
    // Once fewer than room_chunks remain, console_output writers held back by this side's room
    // look again.
    if (has_room())
        console_output::room_made(this);
    return true;
}

bool operation_strage::open()
{
    output_.clear();
    input_.clear();
    return true;
}

size_t operation_strage::read(void* buffer, size_t max)
{
    chunk_queue::chunk c;
    if (max == 0 || !input_.pop(c))
        return 0;
    size_t n = c.size() < max ? c.size() : max;
    memcpy(buffer, c.data(), n);
    // Longer chunks are split: 10 bytes with max 4 return 4 and put the other 6 back in front.
    if (n < c.size())
        input_.push_front(chunk_queue::chunk(c.begin() + n, c.end()));
    return n;
}

size_t operation_strage::write(const void* bytes, size_t length)
{
    if (length == 0)
        return 0;
    const auto* p = static_cast<const unsigned char*>(bytes);
    output_.push(chunk_queue::chunk(p, p + length));
    return length;
}

void operation_strage::push_input(const void* bytes, size_t length)
{
    if (length == 0)
        return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    input_.push(chunk_queue::chunk(p, p + length));
    // Wakes the pump waiting on readable_event; the event is auto-reset, so one wait consumes it.
    if (input_pushed_)
        SetEvent(input_pushed_);
}

} // namespace bridge
} // namespace tarno
