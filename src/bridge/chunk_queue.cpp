/*
 * Each operation holds lock_ for its whole body, so threads pushing, popping, counting or clearing
 * never see the deque half changed.
 */
#include "bridge/chunk_queue.h"

namespace tarno {
namespace bridge {

void chunk_queue::push(chunk c)
{
    thread::critical_section::lock hold(lock_);
    chunks_.push_back(std::move(c));
}

void chunk_queue::push_front(chunk c)
{
    thread::critical_section::lock hold(lock_);
    chunks_.push_front(std::move(c));
}

bool chunk_queue::pop(chunk& c)
{
    thread::critical_section::lock hold(lock_);
    if (chunks_.empty())
        return false;
    // Moving the front out before pop_front hands the caller its bytes without copying them.
    c = std::move(chunks_.front());
    chunks_.pop_front();
    return true;
}

size_t chunk_queue::count()
{
    thread::critical_section::lock hold(lock_);
    return chunks_.size();
}

void chunk_queue::clear()
{
    thread::critical_section::lock hold(lock_);
    chunks_.clear();
}

} // namespace bridge
} // namespace tarno
