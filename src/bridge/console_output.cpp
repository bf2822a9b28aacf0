#include "bridge/console_output.h"

#include <windows.h>

#include <cstdio>

namespace tarno {
namespace bridge {

console_output& console_output::instance()
{
    // Never destroyed: its writer runs until the process ends.
    static console_output* queue = new console_output;
    return *queue;
}

console_output::console_output()
{
    lock_.init();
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
}

unsigned long __stdcall console_output::writer_proc(void* self)
{
    auto* queue = static_cast<console_output*>(self);
    if (queue->writer_started_)
        SetEvent(queue->writer_started_);
    for (;;) {
        Sleep(write_ms);
        queue->write_out(false);
    }
    return 0;
}

bool console_output::room()
{
    thread::critical_section::lock hold(lock_);
    return !window_side_ || window_side_->has_room();
}

void console_output::post(const char* bytes, size_t length)
{
    if (length == 0)
        return;
    thread::critical_section::lock hold(lock_);
    text_.append(bytes, length);
}

void console_output::write(output_source* source, const char* bytes, size_t length)
{
    if (length == 0)
        return;
    size_t waiting;
    {
        thread::critical_section::lock hold(lock_);
        if (source && (source->closed_ || (source->stopping_ && text_.size() >= stop_bound)))
            return;
        text_.append(bytes, length);
        waiting = text_.size();
    }
    if (waiting > hold_bound && !(source && source->stopping())) {
        // Held back until the console has room; a stop or an abandon ends the wait
        // (the text is queued already and goes out with the writer).
        while (!room() && !(source && (source->closed() || source->stopping())))
            Sleep(1);
        write_out(false);
    }
}

void console_output::flush(output_source* source)
{
    write_out(!(source && (source->stopping() || source->closed())));
}

void console_output::stopping(output_source* source)
{
    source->stopping_ = true;
}

void console_output::close(output_source* source)
{
    thread::critical_section::lock hold(lock_);
    source->closed_ = true;
}

void console_output::attach(operation_base* window_side)
{
    thread::critical_section::lock hold(lock_);
    window_side_ = window_side;
}

void console_output::detach(operation_base* window_side)
{
    thread::critical_section::lock hold(lock_);
    if (window_side_ == window_side)
        window_side_ = nullptr;
}

void console_output::write_out(bool wait_for_room)
{
    thread::critical_section::lock order(write_lock_);
    while (!room()) {
        if (!wait_for_room)
            return;
        Sleep(1);
    }
    write_taken();
}

void console_output::write_taken()
{
    std::string out;
    {
        thread::critical_section::lock hold(lock_);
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
