// The process's own standard streams re-pointed at anonymous pipes. Standard output
// and error go, unbuffered, into one pipe that the bridge reads; standard input
// reads from a pipe the bridge writes. Closing a side restores what the process
// had before it was opened.
#pragma once
#include "bridge/operation_base.h"
#include "bridge/typed_input.h"
#include "thread/critical_section.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tarno {
namespace bridge {

// Opening, closing and reading may come from different threads (the UI thread
// re-points the streams while the pump reads): one lock keeps a read from using a
// handle that a close has given back to the system. The pipe's read end is
// overlapped: one read of it is always under way, and its event (readable_event)
// wakes the pump when bytes came, whoever wrote them.
class operation_read_from_stdout : public operation_base {
public:
    // Room enough that a long write goes into the pipe in few pieces.
    enum { pipe_size = 65536 };

    operation_read_from_stdout();
    ~operation_read_from_stdout() override;
    bool open() override;
    bool close() override;
    // What the read under way brought, then the next read is started; 0 while
    // it has brought nothing yet.
    size_t read(void* buffer, size_t max) override;
    size_t write(const void*, size_t) override { return 0; }
    void* readable_event() override { return done_; }
    bool is_open() const { return read_ != nullptr; }

private:
    // Starts a read of the pipe unless one is under way or the pipe has ended.
    void start_read_locked();
    // Takes a finished read's bytes; false while none came.
    bool take_read_locked();

    thread::critical_section lock_;
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    int fd_ = -1;
    int saved_stdout_ = -1;
    int saved_stderr_ = -1;
    HANDLE done_ = nullptr;       // the overlapped read's event (manual reset)
    OVERLAPPED overlapped_ = {};
    bool under_way_ = false;      // a read was started and not taken yet
    bool ended_ = false;          // the pipe broke: no more reads
    std::vector<char> buffer_;    // what the read under way fills
    size_t taken_ = 0;            // bytes of buffer_ read and not handed on yet,
    size_t taken_at_ = 0;         // from here
};

// Wakes the readers of standard input's pipes when something changed there:
// bytes went in, a pipe's writer closed, standard input was replaced. A reader
// holds one while it waits, on its event and whatever else ends its wait.
class stdin_watch {
public:
    stdin_watch();
    ~stdin_watch();
    stdin_watch(const stdin_watch&) = delete;
    stdin_watch& operator=(const stdin_watch&) = delete;
    // Auto reset: a change told since the last wait is not lost.
    HANDLE event() const { return event_; }
    // Tells every watch.
    static void changed();

private:
    HANDLE event_;
};

// Writes never wait for the reader: what the pipe has no room for waits here, in
// order, and moves on with later writes and flushes. One lock orders the writes
// against the replacing of the pipe, so bytes keep their order across it.
class operation_write_to_stdin : public operation_base {
public:
    enum { pipe_size = 65536 };

    operation_write_to_stdin();
    ~operation_write_to_stdin() override;
    bool open() override;
    // Input typed ahead and not read yet is dropped with the pipe.
    bool close() override;
    size_t read(void*, size_t) override { return 0; }
    // Takes all the bytes (0 when closed).
    size_t write(const void* bytes, size_t length) override;
    // Moves waiting bytes into the pipe as far as it has room.
    void flush() override;
    bool holds_written() override;
    void* holding_event() override { return holding_; }
    bool is_open() const { return fd_ >= 0; }
    // Ends the input of the current readers: a read waiting on the pipe, and every
    // later read of it, gets end of input. What nobody read yet (the bytes standard
    // input's stream took in and its reader has not used, then the pipe's rest) is
    // held here for reopen; typed input goes on waiting behind it. For a stop: the
    // stopped reader ends, and reopen hands on once it has.
    void end_input();
    // Replaces the pipe (ending it first unless end_input did): a read waiting on
    // the old one gets end of input, later reads wait on the new one. What nobody
    // read yet moves over in front of what is typed from now on: first bytes the
    // stream's reader put back after end_input, then what end_input held, then
    // bytes still waiting here. Never waits for the pump; waits for a reader of the
    // stream only until that read has seen the end of the old pipe.
    bool reopen();
    // After the stream's reader has ended: when the stream holds bytes it took in
    // and did not use, replaces the pipe so that they go on to whoever reads the
    // pipe next; otherwise changes nothing (false).
    bool hand_on_unread();

    // What is written here shows on the console once, when it is read (see
    // typed_input): readers that take it past this object tell what they took to
    // the one whose pipe standard input reads now. A reader straight from the
    // pipe (the console's thread) took n bytes; it shows them itself.
    static void taken_from_pipe(size_t n);

private:
    friend class stdin_stream_read;
    // A read of standard input's stream begins; it ends with `unused` bytes in the
    // stream's buffer, looked at when the stream's buffer had been taken `carries`
    // times: what it took and did not show yet shows now.
    static void stream_read_begins();
    static void stream_read_ends(size_t unused, unsigned carries);
    // The unread bytes in the pipe and held here; with lock_ held.
    size_t unread_here_locked();

    bool open_locked();
    // Closes the pipe's write end (once) and moves the stream's unused bytes and
    // the pipe's rest into held_.
    void end_input_locked();
    // Takes the stream's unused bytes and the pipe's rest (appended to out) and
    // empties the stream's buffer.
    void take_unread_locked(std::string& out);
    // After end_input_locked: closes the old pipe, gives standard input back what
    // it had before open and drops the held and waiting input.
    void restore_locked();
    // Moves waiting bytes into the pipe as far as it has room.
    void push_locked();
    // The same from a writer other than the pump's flush: what is left waiting
    // signals holding_, so that the pump comes back for it.
    void push_or_hold_locked();

    thread::critical_section lock_;
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    int fd_ = -1;
    int saved_stdin_ = -1;
    size_t room_ = 0;      // the pipe's buffer
    std::string held_;     // unread when the input ended, for the next pipe
    std::string waiting_;  // taken by write, not in the pipe yet
    bool cr_held_ = false; // a write ended with CR: an LF next makes it one line end
    HANDLE holding_;       // auto reset: bytes wait in waiting_ (whoever put them there)
    typed_input typed_;    // what was written and is unread, and what of it shows
    int stream_reads_ = 0; // reads of the stream under way
};

// While it lives, a script's read of standard input's stream is under way. Made
// before the read takes the stream's lock, gone after the read gave it back: the
// bytes typed for the read show as they are typed, the ones it took that did not
// show yet show at its end.
class stdin_stream_read {
public:
    stdin_stream_read() { operation_write_to_stdin::stream_read_begins(); }
    ~stdin_stream_read();
    stdin_stream_read(const stdin_stream_read&) = delete;
    stdin_stream_read& operator=(const stdin_stream_read&) = delete;
};

// The lock the C runtime's own stream functions take on stream: held, no read or
// replacing of standard input happens meanwhile.
void lock_stream(FILE* stream);
void unlock_stream(FILE* stream);

class operation_stdio : public operation_base {
public:
    ~operation_stdio() override { close(); }
    // Input side, then output side; when either fails both are closed again.
    bool open() override;
    bool close() override;
    size_t read(void* buffer, size_t max) override { return out_.read(buffer, max); }
    size_t write(const void* bytes, size_t length) override { return in_.write(bytes, length); }
    void flush() override { in_.flush(); }
    bool holds_written() override { return in_.holds_written(); }
    void* readable_event() override { return out_.readable_event(); }
    void* holding_event() override { return in_.holding_event(); }
    // Ends and replaces the standard-input pipe (operation_write_to_stdin).
    void end_input() { in_.end_input(); }
    bool reopen() { return in_.reopen(); }
    bool hand_on_unread() { return in_.hand_on_unread(); }

private:
    operation_write_to_stdin in_;
    operation_read_from_stdout out_;
};

} // namespace bridge
} // namespace tarno
