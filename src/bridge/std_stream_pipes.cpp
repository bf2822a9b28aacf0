#include "bridge/std_stream_pipes.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>

namespace tarno {
namespace bridge {

namespace {

void close_handle(HANDLE& h)
{
    if (h) {
        CancelIoEx(h, nullptr);
        CloseHandle(h);
        h = nullptr;
    }
}

// Puts saved back on target (or closes target when nothing was there) and frees
// the saved copy.
void restore_descriptor(int& saved, int target)
{
    if (saved >= 0) {
        _dup2(saved, target);
        _close(saved);
        saved = -1;
    } else {
        _close(target);
    }
}

} // namespace

bool operation_read_from_stdout::open()
{
    if (read_)
        return true;
    HANDLE r = nullptr, w = nullptr;
    if (!CreatePipe(&r, &w, nullptr, 0))
        return false;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(w), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(r);
        CloseHandle(w);
        return false;
    }
    fflush(stdout);
    fflush(stderr);
    saved_stdout_ = _dup(1);
    saved_stderr_ = _dup(2);
    if (_dup2(fd, 1) != 0 || _dup2(fd, 2) != 0) {
        restore_descriptor(saved_stdout_, 1);
        restore_descriptor(saved_stderr_, 2);
        _close(fd);
        CloseHandle(r);
        return false;
    }
    // Text written with \n stays \n: the terminal reads bytes, not lines.
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    clearerr(stdout);
    clearerr(stderr);
    read_ = r;
    write_ = w;
    fd_ = fd;
    return true;
}

bool operation_read_from_stdout::close()
{
    if (!read_)
        return false;
    fflush(stdout);
    fflush(stderr);
    close_handle(read_);
    restore_descriptor(saved_stdout_, 1);
    restore_descriptor(saved_stderr_, 2);
    _close(fd_); // closes the write end
    fd_ = -1;
    write_ = nullptr;
    return true;
}

size_t operation_read_from_stdout::read(void* buffer, size_t max)
{
    if (!read_ || max == 0)
        return 0;
    DWORD waiting = 0;
    if (!PeekNamedPipe(read_, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0)
        return 0;
    DWORD want = waiting < max ? waiting : static_cast<DWORD>(max);
    DWORD got = 0;
    if (!ReadFile(read_, buffer, want, &got, nullptr))
        return 0;
    return got;
}

bool operation_write_to_stdin::open()
{
    if (write_)
        return true;
    HANDLE r = nullptr, w = nullptr;
    if (!CreatePipe(&r, &w, nullptr, 0))
        return false;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(r), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(r);
        CloseHandle(w);
        return false;
    }
    saved_stdin_ = _dup(0);
    if (_dup2(fd, 0) != 0) {
        restore_descriptor(saved_stdin_, 0);
        _close(fd);
        CloseHandle(w);
        return false;
    }
    // A read that ended at the old pipe's end must not keep answering end of input.
    clearerr(stdin);
    read_ = r;
    write_ = w;
    fd_ = fd;
    return true;
}

bool operation_write_to_stdin::close()
{
    if (!write_)
        return true;
    // Closing the write end first ends a read that waits on the pipe; the
    // descriptors can then be closed without waiting for it.
    close_handle(write_);
    _close(fd_);
    fd_ = -1;
    read_ = nullptr;
    restore_descriptor(saved_stdin_, 0);
    return true;
}

size_t operation_write_to_stdin::write(const void* bytes, size_t length)
{
    if (!write_ || length == 0)
        return 0;
    DWORD written = 0;
    if (!WriteFile(write_, bytes, static_cast<DWORD>(length), &written, nullptr))
        return 0;
    return written;
}

std::string operation_write_to_stdin::take_unread()
{
    std::string unread;
    char buffer[4096];
    DWORD waiting = 0, got = 0;
    // A reader waiting in the pipe finds it empty, so this never races it for bytes
    // it would wait for; bytes it takes first are simply not here.
    while (read_ && PeekNamedPipe(read_, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        DWORD want = waiting < sizeof buffer ? waiting : static_cast<DWORD>(sizeof buffer);
        if (!ReadFile(read_, buffer, want, &got, nullptr) || got == 0)
            break;
        unread.append(buffer, got);
    }
    return unread;
}

bool operation_stdio::open()
{
    if (in_.open() && out_.open())
        return true;
    in_.close();
    out_.close();
    return false;
}

bool operation_stdio::close()
{
    bool a = in_.close();
    bool b = out_.close();
    return a && b;
}

bool operation_stdio::reopen()
{
    std::string unread = in_.take_unread();
    if (!in_.close() || !in_.open())
        return false;
    // At most what the old pipe held, so it fits the new one without waiting.
    if (!unread.empty())
        in_.write(unread.data(), unread.size());
    return true;
}

} // namespace bridge
} // namespace tarno
