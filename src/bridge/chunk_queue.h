// A first-in first-out queue of byte chunks shared between threads; each call
// holds the queue's lock only for itself.
#pragma once
#include "thread/critical_section.h"

#include <deque>
#include <vector>

namespace tarno {
namespace bridge {

class chunk_queue {
public:
    typedef std::vector<unsigned char> chunk;

    chunk_queue() { lock_.init(); }
    void push(chunk c);
    // Puts a chunk back in front (the rest of a chunk read only in part).
    void push_front(chunk c);
    // False when empty.
    bool pop(chunk& c);
    size_t count();
    void clear();

private:
    thread::critical_section lock_;
    std::deque<chunk> chunks_;
};

} // namespace bridge
} // namespace tarno
