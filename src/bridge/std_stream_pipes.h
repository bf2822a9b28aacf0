// The process's own standard streams re-pointed at anonymous pipes. Standard output
// and error go, unbuffered, into one pipe that the bridge reads; standard input
// reads from a pipe the bridge writes. Closing a side restores what the process
// had before it was opened.
#pragma once
#include "bridge/operation_base.h"

#include <windows.h>

#include <string>

namespace tarno {
namespace bridge {

class operation_read_from_stdout : public operation_base {
public:
    ~operation_read_from_stdout() override { close(); }
    bool open() override;
    bool close() override;
    size_t read(void* buffer, size_t max) override;
    size_t write(const void*, size_t) override { return 0; }
    bool is_open() const { return read_ != nullptr; }

private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    int fd_ = -1;
    int saved_stdout_ = -1;
    int saved_stderr_ = -1;
};

class operation_write_to_stdin : public operation_base {
public:
    ~operation_write_to_stdin() override { close(); }
    bool open() override;
    bool close() override;
    size_t read(void*, size_t) override { return 0; }
    size_t write(const void* bytes, size_t length) override;
    bool is_open() const { return write_ != nullptr; }
    // Takes what was written into the pipe and not read yet (never waits).
    std::string take_unread();

private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    int fd_ = -1;
    int saved_stdin_ = -1;
};

class operation_stdio : public operation_base {
public:
    ~operation_stdio() override { close(); }
    // Input side, then output side; when either fails both are closed again.
    bool open() override;
    bool close() override;
    size_t read(void* buffer, size_t max) override { return out_.read(buffer, max); }
    size_t write(const void* bytes, size_t length) override { return in_.write(bytes, length); }
    // Replaces the standard-input pipe: a read waiting on it gets end of input,
    // later reads wait on the new pipe. Input nobody read yet (lines typed ahead)
    // moves into the new pipe, in order.
    bool reopen();

private:
    operation_write_to_stdin in_;
    operation_read_from_stdout out_;
};

} // namespace bridge
} // namespace tarno
