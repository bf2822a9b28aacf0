#include "script/console_loop.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstring>

#include "bridge/console_output.h"
#include "bridge/std_stream_pipes.h"
#include "script/console_line.h"

namespace tarno {
namespace script {

namespace {

void print(const std::string& text)
{
    if (console_host* host = current_console_host())
        host->print(text);
    else
        bridge::console_output::instance().post(text);
}

bool busy()
{
    console_host* host = current_console_host();
    return host && host->busy();
}

unsigned runs()
{
    console_host* host = current_console_host();
    return host ? host->runs() : 0;
}

// Standard input as the console reads it, one byte at a time, EOF at its end.
// Read from a pipe handle, not through the runtime's stream: a read waiting there
// holds the stream's lock, and re-pointing standard input (a capture, a script's
// fresh pipe) must never wait for this thread. The handle is the console's own
// duplicate, taken from the descriptor by the runtime under the descriptor's lock:
// standard input replaced meanwhile closes its handle, whose value the system may
// soon give to something else, but never this one. Never reads past the end of
// the first line waiting: the lines after it belong to whoever reads next, such as
// a script that line starts. A pipe is read only once it holds bytes, and a stop
// of the thread ends the wait for them (EOF): the pipe may be another console's
// (standard input is the process's, and each console window re-points it), whose
// writer stays open however this console's window ends, and the window's thread
// waits for this one's end. The wait ends when standard input changes (bytes
// written, its writer closed, the pipe replaced: the bridge tells) or the stop
// comes.
class input_reader {
public:
    explicit input_reader(thread::easy_thread* thread) : thread_(thread) {}
    ~input_reader() { release(); }

    // Until standard input changes or the thread is asked to stop.
    void wait_for_change()
    {
        HANDLE wakes[2] = {watch_.event(), static_cast<HANDLE>(thread_->stop_event())};
        if (wakes[0] && wakes[1]) WaitForMultipleObjects(2, wakes, FALSE, INFINITE);
    }

    // Whether the last end of input came from a run holding standard input (and
    // forgets it): its output then follows the prompt already shown.
    bool take_run_seen()
    {
        bool seen = run_seen_;
        run_seen_ = false;
        return seen;
    }

    // Bytes taken from the pipe and not handed out yet.
    bool buffered() const { return next_ < size_; }

    int next()
    {
        if (next_ < size_) return buffer_[next_++];
        if (fd_ < 0) {
            fd_ = _dup(0);
            // Taken after a run began (its start marks the console busy before it
            // replaces standard input): the run's pipe, not the console's. Read, it
            // would keep this thread waiting past the run's end, which changes
            // nothing there, without the prompt that belongs after the run.
            if (busy()) {
                release();
                run_seen_ = true;
                return EOF;
            }
        }
        HANDLE input = fd_ >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd_)) : INVALID_HANDLE_VALUE;
        if (input == INVALID_HANDLE_VALUE || !input) {
            release();
            return EOF;
        }
        DWORD want = 1, peeked = 0;
        // Not a pipe, or one whose writer has gone: the read below tells.
        while (PeekNamedPipe(input, buffer_, sizeof buffer_, &peeked, nullptr, nullptr) && peeked == 0) {
            if (thread_->interruption_requested()) {
                release();
                return EOF;
            }
            wait_for_change();
        }
        if (peeked > 0) {
            const void* end = std::memchr(buffer_, '\n', peeked);
            want = end ? static_cast<DWORD>(static_cast<const unsigned char*>(end) - buffer_) + 1 : peeked;
        }
        DWORD got = 0;
        if (!ReadFile(input, buffer_, want, &got, nullptr) || got == 0) {
            // The end of this pipe: the next read takes standard input anew.
            release();
            return EOF;
        }
        // This thread shows what it reads itself; the typed input's account of
        // what waits unread must lose it all the same.
        bridge::operation_write_to_stdin::taken_from_pipe(got);
        size_ = got;
        next_ = 1;
        return buffer_[0];
    }

private:
    void release()
    {
        if (fd_ >= 0) _close(fd_);
        fd_ = -1;
        size_ = next_ = 0;
    }

    thread::easy_thread* thread_;
    bridge::stdin_watch watch_;
    int fd_ = -1;
    bool run_seen_ = false;
    unsigned char buffer_[256];
    DWORD size_ = 0, next_ = 0;
};

// Waits while a script owns standard input; false when the thread is to stop.
bool wait_while_busy(thread::easy_thread* thread, bool& waited)
{
    while (busy()) {
        waited = true;
        if (thread->interruption_requested()) return false;
        console_host* host = current_console_host();
        HANDLE wakes[2] = {static_cast<HANDLE>(thread->stop_event()), host ? static_cast<HANDLE>(host->free_event()) : nullptr};
        // A host that cannot tell when it is free is asked again after a while.
        WaitForMultipleObjects(wakes[1] ? 2 : 1, wakes, FALSE, wakes[1] ? INFINITE : 20);
    }
    return !thread->interruption_requested();
}

} // namespace

int console_loop(thread::easy_thread* thread, const console_command* table)
{
    if (!thread) return -1;
    std::string buffer;
    console_line_editor editor;
    input_reader input(thread);
    for (;;) {
        bool waited = false;
        if (!wait_while_busy(thread, waited)) return 0;
        unsigned prompted_after = runs();
        print(std::string(console_prompt) + buffer);
        console_read_result r = console_read_more;
        std::string echo;
        while (r == console_read_more) {
            int c = input.next();
            if (c == EOF) {
                // Standard input was replaced (a script started or stopped): read
                // on from the new pipe, once the script is done with it.
                if (thread->interruption_requested()) return 0;
                // The prompt again after a run, also one that ended before this
                // thread saw it busy: its output and "script end." stand below the
                // last prompt.
                waited = input.take_run_seen();
                if (!wait_while_busy(thread, waited)) return 0;
                const unsigned now = runs();
                if (waited || now != prompted_after) {
                    prompted_after = now;
                    print(std::string(console_prompt) + buffer);
                } else {
                    // Standard input ended without a run: read on once it changes.
                    input.wait_for_change();
                }
                continue;
            }
            // The echo of what was read together goes out in one piece.
            r = editor.feed(c, buffer, echo);
            if (!echo.empty() && (r != console_read_more || !input.buffered())) {
                print(echo);
                echo.clear();
            }
        }
        if (r == console_read_recalled) continue;
        if (thread->interruption_requested()) return 0;
        std::string line = buffer.substr(0, buffer.find('\r'));
        line = line.substr(0, line.find('\n'));
        if (!line.empty() && line != console_prompt) {
            console_history_add(line);
            console_dispatch(table, line.c_str());
        }
        buffer.clear();
    }
}

int console_thread_proc(thread::easy_thread::argument* arg)
{
    return console_loop(arg->owner, static_cast<const console_command*>(arg->user));
}

} // namespace script
} // namespace tarno
