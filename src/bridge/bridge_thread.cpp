#include "bridge/bridge_thread.h"

#include <boost/thread/thread.hpp>
#include <vector>

namespace tarno {
namespace bridge {

bool bridge_thread::start(operation_base* a, operation_base* b)
{
    if (is_running() || !a || !b)
        return false;
    if (!a->open())
        return false;
    if (!b->open()) {
        a->close();
        return false;
    }
    a_ = a;
    b_ = b;
    try {
        easy_thread::start(&bridge_thread::pump_proc, nullptr);
    } catch (const std::exception&) {
        a->close();
        b->close();
        return false;
    }
    return true;
}

int bridge_thread::pump_proc(argument* arg)
{
    static_cast<bridge_thread*>(arg->owner)->run();
    return 0;
}

void bridge_thread::run()
{
    std::vector<unsigned char> buffer(buffer_size);
    try {
        while (!interruption_requested()) {
            size_t n = b_->read(buffer.data(), buffer.size());
            if (n > 0) {
                a_->write(buffer.data(), n);
                a_->flush();
            }
            // All the input waiting goes on in order; b takes it all and passes on
            // what its reader has room for. Also without new input: b may hold back
            // input its reader had no room for yet.
            while ((n = a_->read(buffer.data(), buffer.size())) > 0)
                b_->write(buffer.data(), n);
            b_->flush();
            // While input waits for the reader, look again as soon as it may have
            // taken some: input moves as fast as it is read.
            boost::this_thread::sleep_for(
                boost::chrono::milliseconds(b_->holds_written() ? input_pass_ms : pass_ms));
        }
    } catch (const boost::thread_interrupted&) {
        // A stop during the sleep ends the loop like one seen at its top.
    }
    // Output already written when the stop came is still delivered (bounded, in
    // case another thread keeps writing).
    for (int pass = 0; pass < 256; ++pass) {
        size_t n = b_->read(buffer.data(), buffer.size());
        if (n == 0)
            break;
        a_->write(buffer.data(), n);
        a_->flush();
    }
    a_->close();
    b_->close();
}

} // namespace bridge
} // namespace tarno
