#include "bridge/bridge_thread.h"

#include <windows.h>

#include <algorithm>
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

size_t bridge_thread::move_output(unsigned char* buffer, size_t limit)
{
    size_t moved = 0, n = 0;
    while (moved < limit && (n = b_->read(buffer, read_size)) > 0) {
        for (size_t at = 0; at < n; at += chunk_size) {
            a_->write(buffer + at, std::min<size_t>(chunk_size, n - at));
            a_->flush();
        }
        moved += n;
    }
    return moved;
}

void bridge_thread::run()
{
    std::vector<unsigned char> buffer(read_size);
    // What wakes the pump: its stop, input pushed into a, output come into b,
    // input that b holds for its reader.
    // An endpoint that cannot tell is looked at every pass_ms.
    HANDLE wakes[4];
    DWORD count = 0;
    bool all_tell = true;
    for (void* e : {stop_event(), a_->readable_event(), b_->readable_event()}) {
        if (e)
            wakes[count++] = static_cast<HANDLE>(e);
        else
            all_tell = false;
    }
    // Input that b holds for its reader, put there by another thread (a reopen).
    if (void* e = b_->holding_event())
        wakes[count++] = static_cast<HANDLE>(e);
    while (!stop_requested()) {
        // The output waiting, up to a bound per pass, so that a script printing
        // without end still leaves the pump to its input and its stop.
        size_t moved = move_output(buffer.data(), output_per_pass);
        a_->flush();
        // All the input waiting goes on in order; b takes it all and passes on
        // what its reader has room for. Also without new input: b may hold back
        // input its reader had no room for yet.
        size_t n = 0;
        while ((n = a_->read(buffer.data(), buffer.size())) > 0)
            b_->write(buffer.data(), n);
        b_->flush();
        // More output than one pass takes: at once again. Input b holds for a
        // reader that has not made room: soon again (nothing tells when a reader
        // reads). Otherwise until something comes.
        DWORD wait = moved >= output_per_pass ? 0 : b_->holds_written() ? busy_pass_ms : INFINITE;
        if (!all_tell && wait == INFINITE)
            wait = pass_ms;
        if (count > 0)
            WaitForMultipleObjects(count, wakes, FALSE, wait);
        else
            Sleep(wait);
    }
    // Output already written when the stop came is still delivered (bounded, in
    // case another thread keeps writing).
    move_output(buffer.data(), 1u << 20);
    a_->close();
    b_->close();
}

} // namespace bridge
} // namespace tarno
