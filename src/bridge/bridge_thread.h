// The pump between a window-side endpoint a and a process-side endpoint b: every
// 10 ms it moves up to 4096 bytes from b to a, then all the input waiting in a to
// b, and flushes b; while b still holds input its reader has not made room for,
// the passes come every millisecond.
#pragma once
#include "bridge/operation_base.h"
#include "thread/easy_thread.h"

namespace tarno {
namespace bridge {

class bridge_thread : public thread::easy_thread {
public:
    enum { buffer_size = 4096, pass_ms = 10, input_pass_ms = 1 };

    ~bridge_thread() override { stop(); }

    // False when the pump runs already, an endpoint is missing or does not open
    // (then what was opened is closed again); otherwise opens a and b and starts.
    virtual bool start(operation_base* a, operation_base* b);
    // The pump loop; when it ends, however it ends, delivers the output still
    // waiting in b, then closes a, then b.
    virtual void run();

private:
    static int pump_proc(argument* arg);
    operation_base* a_ = nullptr;
    operation_base* b_ = nullptr;
};

} // namespace bridge
} // namespace tarno
