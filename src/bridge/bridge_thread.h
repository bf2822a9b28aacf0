// The pump between a window-side endpoint a and a process-side endpoint b: when
// output comes into b or input into a (their readable events) it moves the output
// waiting in b to a (read in pieces of up to 64 KiB, handed on in chunks of up to
// 4096 bytes, at most 256 KiB a pass), then all the input waiting in a to b, and
// flushes b; while b still holds input its reader has not made room for, a pass
// comes every millisecond. Idle, it sleeps until something comes or its stop.
#pragma once
#include "bridge/operation_base.h"
#include "thread/easy_thread.h"

namespace tarno {
namespace bridge {

class bridge_thread : public thread::easy_thread {
public:
    enum {
        chunk_size = 4096,         // the most a's write is given at once
        read_size = 65536,         // the most one read takes
        output_per_pass = 262144,  // then input and a stop get their turn
        pass_ms = 10,     // endpoints that cannot tell of their bytes are looked at this often
        busy_pass_ms = 1
    };

    ~bridge_thread() override { stop(); }

    // False when the pump runs already, an endpoint is missing or does not open
    // (then what was opened is closed again); otherwise opens a and b and starts.
    virtual bool start(operation_base* a, operation_base* b);
    // The pump loop; when it ends, however it ends, delivers the output still
    // waiting in b, then closes a, then b.
    virtual void run();

private:
    static int pump_proc(argument* arg);
    // Moves the output waiting in b to a, each chunk flushed, until none waits or
    // at least limit bytes moved; the count moved. The pipe is always drained,
    // whatever room a has: a thread that must never wait (the UI thread, which
    // empties a) may write into it. Writers that could flood hold back by a's room
    // before they write (console_output).
    size_t move_output(unsigned char* buffer, size_t limit);
    operation_base* a_ = nullptr;
    operation_base* b_ = nullptr;
};

} // namespace bridge
} // namespace tarno
