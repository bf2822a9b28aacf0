// A byte-stream endpoint of the standard-stream bridge. Reads never wait.
#pragma once
#include <cstddef>

namespace tarno {
namespace bridge {

class operation_base {
public:
    virtual ~operation_base() = default;
    virtual bool open() = 0;
    virtual bool close() = 0;
    // Up to max bytes; 0 when nothing is waiting.
    virtual size_t read(void* buffer, size_t max) = 0;
    virtual size_t write(const void* bytes, size_t length) = 0;
    // Tells the consumer that data was written.
    virtual void flush() {}
    // True while bytes written here still wait for their consumer to make room
    // (the pump then looks again soon instead of after a whole pass).
    virtual bool holds_written() { return false; }
    // False while the consumer has not yet taken enough of what was written:
    // writers that could flood it wait (console_output) instead of piling up
    // output faster than it can be shown.
    virtual bool has_room() { return true; }
    // A Win32 event signalled when read may have bytes, for the pump to wait on
    // (none: the pump looks again after a short time).
    virtual void* readable_event() { return nullptr; }
    // A Win32 event signalled when written bytes begin to wait for their consumer
    // (holds_written): the pump then comes to flush them (none: nothing ever waits).
    virtual void* holding_event() { return nullptr; }
};

} // namespace bridge
} // namespace tarno
