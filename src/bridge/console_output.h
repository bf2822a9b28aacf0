// The process's standard output while a console may own it: every writer of the
// program's own (script runs, the console loop, the windows' lines, the loader)
// appends to one queue, in order, and the queue goes out to standard output on a
// thread of its own, the "console output" writer, as soon as text waits and the
// console has room. Appending never waits on the console: the UI thread can write
// while its console is full (the window drains the pipe, so a UI thread waiting on
// it would never wake). Only a script's writes are held back, when much waits and
// the console's window side has no room, so that a script printing without end
// neither fills memory nor the window: the script's thread then writes the queue
// itself once there is room. Every wait here ends on a change told by another
// thread (text queued, room made by the window, a stop, an abandon, a window side
// attached or detached); none looks again after a time.
#pragma once
#include "bridge/operation_base.h"
#include "thread/critical_section.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace tarno {
namespace bridge {

// The writes of one script run. Stopping (a stop was asked): its writes no longer
// wait for room, so they never keep it from its stop, and beyond stop_bound
// waiting they are dropped (all but the run's end: write_end). Closed (an abandoned run): what it writes from then
// on is dropped, and a write of it held back for room returns.
class output_source {
public:
    bool closed() const { return closed_.load(); }
    bool stopping() const { return stopping_.load(); }
    // A new run of the source's worker.
    void restart() { stopping_ = false; }

private:
    friend class console_output;
    std::atomic<bool> closed_{false};
    std::atomic<bool> stopping_{false};
};

class console_output {
public:
    enum {
        hold_bound = 65536,    // a script's text waiting beyond this is written by its own thread
        stop_bound = 1 << 20   // what a stopping script may have waiting
    };

    // The one queue of the process (made, with its writer, on first use).
    static console_output& instance();

    // Appends; never waits.
    void post(const char* bytes, size_t length);
    void post(const std::string& text) { post(text.data(), text.size()); }
    // A script's text: dropped when source is closed; when more than hold_bound
    // waits, the calling thread writes the queue out itself, once the console has
    // room (or source is stopping or closed: then at once).
    void write(output_source* source, const char* bytes, size_t length);
    // The run's own end (its error message, such as where a stop interrupted it):
    // as write, but never dropped by the stop bound, so that a stop that cut a
    // flood of output still shows where the run ended; dropped only when source
    // is closed.
    void write_end(output_source* source, const char* bytes, size_t length);
    // Writes everything queued so far to standard output on the calling thread,
    // waiting for the console's room, unless source is stopping or closed (the
    // console takes no output while it waits for the stop; a stop asked during
    // the wait ends it): the end of a run, so that a program ending with it loses
    // nothing.
    void flush(output_source* source = nullptr);
    // A stop was asked of source's run: its writes never wait from now on, and a
    // wait of its for room ends.
    void stopping(output_source* source);
    // For re-pointing standard output: what is queued now goes to where it points
    // now, whatever the room, unless another thread is writing (then it follows
    // that write to the new target). Never waits.
    void hand_over();
    // What source writes from now on is dropped; text it queued before stays.
    void close(output_source* source);

    // The console's window side whose room holds back the writes (none: always
    // room); detach only when it is still the one attached.
    void attach(operation_base* window_side);
    void detach(operation_base* window_side);
    // Told by a window side when its consumer took output: writers waiting for
    // its room look again. Nothing when no queue was made yet.
    static void room_made(operation_base* window_side);

private:
    console_output();
    static unsigned long __stdcall writer_proc(void* self);
    void append(output_source* source, const char* bytes, size_t length, bool past_stop_bound);
    // With lock_ held.
    bool room_locked();
    // Waits, lock_ held, until the console has room or source stops or closes.
    void wait_for_room_locked(output_source* source);
    void changed_locked() { WakeAllConditionVariable(&changed_); }
    // Writes the queue out in order: holds write_lock_ while it takes the text and
    // writes it, so writers never overtake each other.
    void write_out();
    void write_taken();

    SRWLOCK lock_ = SRWLOCK_INIT;                      // text_, window_side_, the sources' flags
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT; // what waits under lock_ looks again
    thread::critical_section write_lock_;              // the order of the writes to standard output
    std::string text_;
    operation_base* window_side_ = nullptr;
    void* writer_started_ = nullptr;                   // set by the writer as it begins
};

} // namespace bridge
} // namespace tarno
