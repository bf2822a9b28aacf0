#include "bridge/std_stream_pipes.h"

#include "bridge/console_output.h"

#include <fcntl.h>
#include <io.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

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

operation_read_from_stdout::operation_read_from_stdout() : buffer_(pipe_size)
{
    lock_.init();
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

operation_read_from_stdout::~operation_read_from_stdout()
{
    close();
    if (done_)
        CloseHandle(done_);
}

namespace {

// A pipe like an anonymous one whose read end can be read overlapped, so that
// the pump can wait for its bytes together with its other events.
bool create_overlapped_pipe(HANDLE& read, HANDLE& write, DWORD size)
{
    static std::atomic<unsigned> serial{0};
    char name[96];
    std::snprintf(name, sizeof name, "\\\\.\\pipe\\tarno-stdout-%lu-%u", GetCurrentProcessId(), ++serial);
    read = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, size, 0, nullptr);
    if (read == INVALID_HANDLE_VALUE) {
        read = nullptr;
        return false;
    }
    write = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write == INVALID_HANDLE_VALUE) {
        CloseHandle(read);
        read = write = nullptr;
        return false;
    }
    return true;
}

} // namespace

bool operation_read_from_stdout::open()
{
    thread::critical_section::lock hold(lock_);
    if (read_)
        return true;
    if (!done_)
        return false;
    HANDLE r = nullptr, w = nullptr;
    if (!create_overlapped_pipe(r, w, pipe_size))
        return false;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(w), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(r);
        CloseHandle(w);
        return false;
    }
    // What the program queued for standard output before belongs to the former target.
    console_output::instance().hand_over();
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
    ended_ = false;
    taken_ = taken_at_ = 0;
    start_read_locked();
    return true;
}

void operation_read_from_stdout::start_read_locked()
{
    if (under_way_ || ended_ || !read_)
        return;
    overlapped_ = OVERLAPPED();
    overlapped_.hEvent = done_;
    // Finished at once or under way: either way the event tells, and the result
    // is taken by take_read_locked.
    if (ReadFile(read_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr, &overlapped_) ||
        GetLastError() == ERROR_IO_PENDING) {
        under_way_ = true;
    } else {
        ended_ = true;
        ResetEvent(done_);
    }
}

bool operation_read_from_stdout::take_read_locked()
{
    if (!under_way_)
        return false;
    DWORD got = 0;
    if (!GetOverlappedResult(read_, &overlapped_, &got, FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return false;
        under_way_ = false;
        // A read ends with the thread that started it (the pump's reads may be
        // started by any caller of read): the pipe is still there, read it again.
        if (error == ERROR_OPERATION_ABORTED) {
            start_read_locked();
            return false;
        }
        // The pipe broke (all its writers closed): the event no longer wakes anybody.
        ended_ = true;
        ResetEvent(done_);
        return false;
    }
    under_way_ = false;
    taken_ = got;
    taken_at_ = 0;
    return got > 0;
}

bool operation_read_from_stdout::close()
{
    thread::critical_section::lock hold(lock_);
    if (!read_)
        return false;
    // The read end first: a writer waiting for room in the pipe fails at once
    // instead of holding the stream (and the descriptor restored below) forever.
    // The read under way ends before its buffer and event may be used again.
    if (under_way_) {
        CancelIoEx(read_, &overlapped_);
        DWORD got = 0;
        GetOverlappedResult(read_, &overlapped_, &got, TRUE);
        under_way_ = false;
    }
    CloseHandle(read_);
    read_ = nullptr;
    ResetEvent(done_);
    taken_ = taken_at_ = 0;
    fflush(stdout);
    fflush(stderr);
    restore_descriptor(saved_stdout_, 1);
    restore_descriptor(saved_stderr_, 2);
    _close(fd_); // closes the write end
    fd_ = -1;
    write_ = nullptr;
    return true;
}

size_t operation_read_from_stdout::read(void* buffer, size_t max)
{
    // Never waits with the lock held: only what a read has brought is handed on.
    thread::critical_section::lock hold(lock_);
    if (!read_ || max == 0)
        return 0;
    if (taken_at_ == taken_ && !take_read_locked()) {
        start_read_locked();
        return 0;
    }
    size_t n = std::min(max, taken_ - taken_at_);
    memcpy(buffer, buffer_.data() + taken_at_, n);
    taken_at_ += n;
    if (taken_at_ == taken_)
        start_read_locked();
    return n;
}

namespace {

// The watches of standard input's readers (never destroyed: readers may wait
// while the program ends).
struct watch_list {
    thread::critical_section lock;
    std::vector<HANDLE> events;
    watch_list() { lock.init(); }
};

watch_list& watches()
{
    static watch_list* list = new watch_list;
    return *list;
}

} // namespace

stdin_watch::stdin_watch() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
    if (!event_)
        return;
    watch_list& list = watches();
    thread::critical_section::lock hold(list.lock);
    list.events.push_back(event_);
}

stdin_watch::~stdin_watch()
{
    if (!event_)
        return;
    watch_list& list = watches();
    {
        thread::critical_section::lock hold(list.lock);
        list.events.erase(std::remove(list.events.begin(), list.events.end(), event_), list.events.end());
    }
    CloseHandle(event_);
}

void stdin_watch::changed()
{
    watch_list& list = watches();
    thread::critical_section::lock hold(list.lock);
    for (HANDLE e : list.events)
        SetEvent(e);
}

namespace {

// The lock the C runtime's own stream functions (fgets, fread, clearerr) take. The
// import library's _lock_file is a stand-in of its own that takes another lock, so
// the runtime DLL's export is used.
struct stream_lock_calls {
    typedef void(__cdecl* call)(FILE*);
    call lock = &_lock_file;
    call unlock = &_unlock_file;

    stream_lock_calls()
    {
        HMODULE crt = GetModuleHandleA("msvcrt.dll");
        call l = crt ? reinterpret_cast<call>(GetProcAddress(crt, "_lock_file")) : nullptr;
        call u = crt ? reinterpret_cast<call>(GetProcAddress(crt, "_unlock_file")) : nullptr;
        if (l && u) {
            lock = l;
            unlock = u;
        }
    }
};

const stream_lock_calls& stream_lock()
{
    static const stream_lock_calls calls;
    return calls;
}

} // namespace

void lock_stream(FILE* stream) { stream_lock().lock(stream); }
void unlock_stream(FILE* stream) { stream_lock().unlock(stream); }

namespace {

// How often a stream's unused bytes were taken (so that a reader that counted
// them before knows they moved). Changed with the stream's lock held.
std::atomic<unsigned> g_carries{0};

// Takes the bytes standard input's stream holds and its reader has not used yet
// (read ahead from the pipe, or put back), and empties its buffer. The caller
// holds the stream's lock.
#ifdef _UCRT
#error "standard input's buffer is read through the msvcrt stream layout"
#endif
void take_stream_buffer(FILE* stream, std::string& out)
{
    if (stream->_cnt > 0 && stream->_ptr)
        out.append(stream->_ptr, static_cast<size_t>(stream->_cnt));
    stream->_cnt = 0;
    stream->_ptr = stream->_base;
    ++g_carries;
}

// The bytes the stream holds and its reader has not used. The caller holds the
// stream's lock.
size_t stream_unused(FILE* stream)
{
    return stream->_cnt > 0 && stream->_ptr ? static_cast<size_t>(stream->_cnt) : 0;
}

// The writer whose pipe standard input reads now, for the readers that tell what
// they took. Its lock is taken before any writer's own (never destroyed: readers
// may tell while the program ends).
struct current_writer {
    thread::critical_section lock;
    operation_write_to_stdin* writer = nullptr;
    current_writer() { lock.init(); }
};

current_writer& current()
{
    static current_writer* c = new current_writer;
    return *c;
}

// Whether the stream holds bytes its reader has not used. The caller holds the
// stream's lock.
bool stream_holds_unread(FILE* stream)
{
    return stream->_cnt > 0 && stream->_ptr;
}

// Everything left in a pipe whose write end is closed (never waits: without a
// writer a read returns at once). Each pass takes all that waits in one read, so
// another reader of the pipe can only have had bytes from before them.
void drain_pipe(HANDLE read, std::string& out)
{
    DWORD waiting = 0, got = 0;
    while (PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        size_t at = out.size();
        out.resize(at + waiting);
        if (!ReadFile(read, &out[at], waiting, &got, nullptr) || got == 0) {
            out.resize(at);
            break;
        }
        out.resize(at + got);
    }
}

struct new_pipe {
    HANDLE read = nullptr, write = nullptr;
    int fd = -1;
    size_t room = 0;

    bool create()
    {
        if (!CreatePipe(&read, &write, nullptr, operation_write_to_stdin::pipe_size))
            return false;
        fd = _open_osfhandle(reinterpret_cast<intptr_t>(read), _O_RDONLY | _O_BINARY);
        if (fd < 0) {
            discard();
            return false;
        }
        DWORD in_size = 0;
        room = GetNamedPipeInfo(read, nullptr, nullptr, &in_size, nullptr) && in_size > 0
                   ? std::min<size_t>(in_size, operation_write_to_stdin::pipe_size)
                   : 4096;
        return true;
    }
    void discard()
    {
        if (fd >= 0)
            _close(fd); // closes the read end
        else if (read)
            CloseHandle(read);
        if (write)
            CloseHandle(write);
        *this = new_pipe();
    }
};

} // namespace

operation_write_to_stdin::operation_write_to_stdin() : holding_(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
    lock_.init();
}

operation_write_to_stdin::~operation_write_to_stdin()
{
    close();
    if (holding_)
        CloseHandle(holding_);
}

bool operation_write_to_stdin::open()
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    thread::critical_section::lock hold(lock_);
    if (!open_locked())
        return false;
    c.writer = this;
    return true;
}

bool operation_write_to_stdin::open_locked()
{
    if (fd_ >= 0)
        return true;
    new_pipe p;
    if (!p.create())
        return false;
    saved_stdin_ = _dup(0);
    if (_dup2(p.fd, 0) != 0) {
        restore_descriptor(saved_stdin_, 0);
        p.discard();
        return false;
    }
    // A read that ended at the old pipe's end must not keep answering end of input.
    clearerr(stdin);
    read_ = p.read;
    write_ = p.write;
    fd_ = p.fd;
    room_ = p.room;
    typed_.clear();
    stdin_watch::changed();
    return true;
}

void operation_write_to_stdin::take_unread_locked(std::string& out)
{
    stream_lock().lock(stdin);
    take_stream_buffer(stdin, out);
    drain_pipe(read_, out);
    stream_lock().unlock(stdin);
}

void operation_write_to_stdin::end_input_locked()
{
    if (!write_)
        return;
    // Closing the write end first ends a read that waits on the pipe; the
    // stream's lock is then free as soon as that read has returned. A reader
    // that goes on after this finds the stream empty and the pipe at its end.
    close_handle(write_);
    take_unread_locked(held_);
    stdin_watch::changed();
}

void operation_write_to_stdin::end_input()
{
    thread::critical_section::lock hold(lock_);
    if (fd_ >= 0)
        end_input_locked();
}

bool operation_write_to_stdin::close()
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    thread::critical_section::lock hold(lock_);
    if (c.writer == this)
        c.writer = nullptr;
    if (fd_ < 0)
        return true;
    end_input_locked();
    restore_locked();
    return true;
}

void operation_write_to_stdin::restore_locked()
{
    stream_lock().lock(stdin);
    _close(fd_);
    fd_ = -1;
    read_ = nullptr;
    restore_descriptor(saved_stdin_, 0);
    clearerr(stdin);
    stream_lock().unlock(stdin);
    held_.clear();
    waiting_.clear();
    cr_held_ = false;
    typed_.clear();
    stream_reads_ = 0;
    stdin_watch::changed();
}

bool operation_write_to_stdin::reopen()
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    thread::critical_section::lock hold(lock_);
    if (fd_ < 0) {
        if (!open_locked())
            return false;
        c.writer = this;
        return true;
    }
    new_pipe p;
    bool created = p.create();
    end_input_locked();
    if (!created) {
        restore_locked();
        if (c.writer == this)
            c.writer = nullptr;
        return false;
    }
    // A byte the reader put back after end_input (a number's reader reads one
    // past the number and gives it back) was read before anything held here.
    std::string carried;
    stream_lock().lock(stdin);
    take_stream_buffer(stdin, carried);
    // Standard input moves to the new pipe in one step: no reader ever sees the
    // descriptor closed or pointing anywhere else.
    if (_dup2(p.fd, 0) != 0) {
        stream_lock().unlock(stdin);
        p.discard();
        restore_locked();
        if (c.writer == this)
            c.writer = nullptr;
        return false;
    }
    _close(fd_);
    clearerr(stdin);
    stream_lock().unlock(stdin);
    read_ = p.read;
    write_ = p.write;
    fd_ = p.fd;
    room_ = p.room;
    carried += held_;
    held_.clear();
    waiting_.insert(0, carried);
    // All that is unread now waits here, in order.
    typed_.renew(waiting_);
    c.writer = this;
    push_or_hold_locked();
    stdin_watch::changed();
    return true;
}

bool operation_write_to_stdin::hand_on_unread()
{
    {
        thread::critical_section::lock hold(lock_);
        if (fd_ < 0)
            return false;
        stream_lock().lock(stdin);
        bool unread = stream_holds_unread(stdin);
        stream_lock().unlock(stdin);
        if (!unread)
            return false;
    }
    return reopen();
}

size_t operation_write_to_stdin::write(const void* bytes, size_t length)
{
    thread::critical_section::lock hold(lock_);
    if (fd_ < 0 || length == 0)
        return 0;
    // Standard input is a binary stream (its unread bytes are handed on as they
    // lie), so the line ends a text stream would turn into LF are turned here: a
    // script reading the line typed with Enter (CR LF) gets the line without a CR.
    // A CR that ends a write waits for the next byte (the pump may cut CR LF apart).
    const char* p = static_cast<const char*>(bytes);
    std::string added;
    if (cr_held_ && p[0] != '\n')
        added += '\r';
    cr_held_ = false;
    for (size_t i = 0; i < length; ++i) {
        if (p[i] == '\r' && i + 1 == length)
            cr_held_ = true;
        else if (p[i] != '\r' || p[i + 1] != '\n')
            added += p[i];
    }
    waiting_ += added;
    // Shown before the reader can have it, so that the echo comes before what
    // the reader answers.
    console_output::instance().post(typed_.add(added, stream_reads_ > 0));
    push_or_hold_locked();
    return length;
}

size_t operation_write_to_stdin::unread_here_locked()
{
    DWORD in_pipe = 0;
    if (!read_ || !PeekNamedPipe(read_, nullptr, 0, nullptr, &in_pipe, nullptr))
        in_pipe = 0;
    return in_pipe + waiting_.size() + held_.size();
}

void operation_write_to_stdin::taken_from_pipe(size_t n)
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    if (!c.writer)
        return;
    thread::critical_section::lock hold(c.writer->lock_);
    c.writer->typed_.take(n);
}

void operation_write_to_stdin::stream_read_begins()
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    if (!c.writer)
        return;
    thread::critical_section::lock hold(c.writer->lock_);
    ++c.writer->stream_reads_;
}

void operation_write_to_stdin::stream_read_ends(size_t unused, unsigned carries)
{
    current_writer& c = current();
    thread::critical_section::lock order(c.lock);
    operation_write_to_stdin* w = c.writer;
    if (!w)
        return;
    thread::critical_section::lock hold(w->lock_);
    if (w->stream_reads_ > 0)
        --w->stream_reads_;
    // The stream's unused bytes count unless they were taken meanwhile (they then
    // wait here already).
    const size_t unread = (carries == g_carries.load() ? unused : 0) + w->unread_here_locked();
    console_output::instance().post(w->typed_.keep_last(unread));
}

stdin_stream_read::~stdin_stream_read()
{
    lock_stream(stdin);
    const size_t unused = stream_unused(stdin);
    const unsigned carries = g_carries.load();
    unlock_stream(stdin);
    operation_write_to_stdin::stream_read_ends(unused, carries);
}

void operation_write_to_stdin::flush()
{
    thread::critical_section::lock hold(lock_);
    push_locked();
}

bool operation_write_to_stdin::holds_written()
{
    thread::critical_section::lock hold(lock_);
    return write_ && !waiting_.empty();
}

void operation_write_to_stdin::push_locked()
{
    if (!write_ || waiting_.empty())
        return;
    // A write that fits into the pipe's free room returns at once; a larger one
    // would wait for the reader, with the lock held.
    DWORD in_pipe = 0;
    if (!PeekNamedPipe(read_, nullptr, 0, nullptr, &in_pipe, nullptr) || in_pipe >= room_)
        return;
    DWORD n = static_cast<DWORD>(std::min<size_t>(room_ - in_pipe, waiting_.size()));
    DWORD written = 0;
    if (WriteFile(write_, waiting_.data(), n, &written, nullptr) && written > 0) {
        waiting_.erase(0, written);
        stdin_watch::changed();
    }
}

void operation_write_to_stdin::push_or_hold_locked()
{
    push_locked();
    // The rest waits for the reader: the pump comes back for it.
    if (write_ && !waiting_.empty() && holding_)
        SetEvent(holding_);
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

} // namespace bridge
} // namespace tarno
