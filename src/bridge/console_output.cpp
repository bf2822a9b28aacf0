#include "bridge/console_output.h"

#include <cstdio>

namespace tarno {
namespace bridge {

namespace {

// The queue once made: a window side telling of room never makes one.
std::atomic<console_output*> g_queue{nullptr};

struct exclusive {
    explicit exclusive(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~exclusive() { ReleaseSRWLockExclusive(&lock_); }
    exclusive(const exclusive&) = delete;
    exclusive& operator=(const exclusive&) = delete;
    SRWLOCK& lock_;
};

} // namespace

console_output& console_output::instance()
{
    // Never destroyed: its writer runs until the process ends.
    static console_output* queue = new console_output;
    return *queue;
}

console_output::console_output()
{
    write_lock_.init();
    writer_started_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE writer = CreateThread(nullptr, 0, &console_output::writer_proc, this, 0, nullptr);
    if (writer) {
        // The queue is used once its writer runs: a program that ends right after
        // its first output then never ends a thread still being set up, which Wine
        // does not survive (it dies of a fault in the thread's start).
        if (writer_started_)
            WaitForSingleObject(writer_started_, 5000);
        CloseHandle(writer);
    }
    g_queue = this;
}

unsigned long __stdcall console_output::writer_proc(void* self)
{
    auto* queue = static_cast<console_output*>(self);
    if (queue->writer_started_)
        SetEvent(queue->writer_started_);
    for (;;) {
        {
            exclusive hold(queue->lock_);
            while (queue->text_.empty() || !queue->room_locked())
                SleepConditionVariableSRW(&queue->changed_, &queue->lock_, INFINITE, 0);
        }
        queue->write_out();
    }
    return 0;
}

bool console_output::room_locked()
{
    return !window_side_ || window_side_->has_room();
}

void console_output::wait_for_room_locked(output_source* source)
{
    while (!room_locked() && !(source && (source->closed_ || source->stopping_)))
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
}

void console_output::post(const char* bytes, size_t length)
{
    if (length == 0)
        return;
    exclusive hold(lock_);
    // Only an empty queue's first text wakes the writer: it takes all that waits.
    if (text_.empty())
        changed_locked();
    text_.append(bytes, length);
}

void console_output::write(output_source* source, const char* bytes, size_t length)
{
    append(source, bytes, length, false);
}

void console_output::write_end(output_source* source, const char* bytes, size_t length)
{
    append(source, bytes, length, true);
}

void console_output::append(output_source* source, const char* bytes, size_t length, bool past_stop_bound)
{
    if (length == 0)
        return;
    {
        exclusive hold(lock_);
        if (source &&
            (source->closed_ || (source->stopping_ && !past_stop_bound && text_.size() >= stop_bound)))
            return;
        if (text_.empty())
            changed_locked();
        text_.append(bytes, length);
        if (text_.size() <= hold_bound || (source && source->stopping_))
            return;
        // Held back until the console has room; a stop or an abandon ends the wait
        // (the text is queued already and goes out with it).
        wait_for_room_locked(source);
    }
    write_out();
}

void console_output::flush(output_source* source)
{
    {
        exclusive hold(lock_);
        wait_for_room_locked(source);
    }
    write_out();
}

void console_output::stopping(output_source* source)
{
    exclusive hold(lock_);
    source->stopping_ = true;
    changed_locked();
}

void console_output::close(output_source* source)
{
    exclusive hold(lock_);
    source->closed_ = true;
    changed_locked();
}

void console_output::attach(operation_base* window_side)
{
    exclusive hold(lock_);
    window_side_ = window_side;
    changed_locked();
}

void console_output::detach(operation_base* window_side)
{
    exclusive hold(lock_);
    if (window_side_ == window_side) {
        window_side_ = nullptr;
        changed_locked();
    }
}

void console_output::room_made(operation_base* window_side)
{
    console_output* queue = g_queue.load();
    if (!queue)
        return;
    exclusive hold(queue->lock_);
    if (queue->window_side_ == window_side)
        queue->changed_locked();
}

void console_output::write_out()
{
    thread::critical_section::lock order(write_lock_);
    write_taken();
}

void console_output::write_taken()
{
    std::string out;
    {
        exclusive hold(lock_);
        out.swap(text_);
    }
    if (out.empty())
        return;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void console_output::hand_over()
{
    if (!write_lock_.try_enter())
        return;
    write_taken();
    write_lock_.leave();
}

} // namespace bridge
} // namespace tarno
