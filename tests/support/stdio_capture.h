// Captures what this process writes to its standard output and error, through the
// real bridge (pipes, pump thread, window-side queue). finish() stops the pump,
// which restores the former streams, and answers the text.
#pragma once
#include "bridge/bridge_thread.h"
#include "bridge/operation_strage.h"
#include "bridge/std_stream_pipes.h"

#include <string>

namespace testing_support {

// A window side that takes all the output whenever it comes: the capture reads
// it only at the end.
class capture_side : public tarno::bridge::operation_strage {
public:
    bool has_room() override { return true; }
};

class stdio_capture {
public:
    stdio_capture() { started_ = pump_.start(&window_side_, &stdio_); }
    ~stdio_capture() { finish(); }
    bool started() const { return started_; }

    std::string finish()
    {
        if (pump_.is_running())
            pump_.stop();
        tarno::bridge::chunk_queue::chunk c;
        while (window_side_.pop_output(c))
            text_.append(c.begin(), c.end());
        return text_;
    }
    tarno::bridge::operation_stdio& stdio() { return stdio_; }
    tarno::bridge::operation_strage& window_side() { return window_side_; }

private:
    capture_side window_side_;
    tarno::bridge::operation_stdio stdio_;
    tarno::bridge::bridge_thread pump_;
    std::string text_;
    bool started_ = false;
};

} // namespace testing_support
