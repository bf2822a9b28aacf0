// Runs a Lua script against a file opened in the real main frame, as dovra2 opens
// it, through the real runner, dispatcher and standard-stream bridge, with the
// libraries dovra, eui, icmp, sci, tcp, udp and wui, and prints what the script
// prints as it prints it. The script reads this program's standard input.
//
//   run_script [dovra2's options] [-save OUT] [-stop MS] [-show] FILE (SCRIPT [ARG...] | -e CODE)
//
// -save OUT writes the data to OUT afterwards, -stop MS asks the script to stop
// after MS milliseconds, -show shows the frame and keeps it open until closed.
// Questions of the view are answered "no" (the file opens editable unless -read
// is given); its messages are printed.
#include "../console_prompted.h"
#include "app/app_resource.h"
#include "app/file_prompt.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "bridge/bridge_thread.h"
#include "bridge/console_output.h"
#include "bridge/operation_strage.h"
#include "bridge/std_stream_pipes.h"
#include "classlib/resource.h"
#include "classlib/win_app.h"
#include "mfc/lua_sub_control/wui_module.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "registory/settings_store.h"
#include "script/comm_libraries.h"
#include "script/console_commands.h"
#include "script/script_request.h"
#include "script/script_thread.h"
#include "thread/critical_section.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct console_prompt : dovra::file_prompt {
    void show_message(unsigned id) override
    {
        std::string text;
        load_resource_string(id, text);
        fprintf(stderr, "%s\n", text.c_str());
    }
    void show_failure(unsigned id, const std::string& reason) override
    {
        show_message(id);
        fprintf(stderr, "%s\n", reason.c_str());
    }
    void show_text(const std::string& text) override { fprintf(stderr, "%s\n", text.c_str()); }
    bool ask_yes_no(unsigned) override { return false; }
    dovra::prompt_answer ask_yes_no_cancel(unsigned) override { return dovra::answer_no; }
};

// The window side of the run's output: what the pump takes from standard output
// waits here, with the console's room, until the main thread writes it to the
// output this program was given, as the console's window shows it. While the main
// thread waits for a stopped run it takes none, as the console's window takes none:
// the run's writes then wait in the console's queue up to its stop bound, and what
// it writes beyond is dropped.
class output_side : public tarno::bridge::operation_strage {
public:
    output_side() : ready_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~output_side() override
    {
        if (ready_)
            CloseHandle(ready_);
    }
    // Signalled (auto reset) when output came.
    HANDLE ready() const { return ready_; }
    void flush() override
    {
        if (ready_)
            SetEvent(ready_);
    }
    // Writes all that waits to fd (a reader that has gone loses it).
    void write_to(int fd)
    {
        tarno::bridge::chunk_queue::chunk c;
        while (pop_output(c))
            _write(fd, c.data(), static_cast<unsigned>(c.size()));
    }

private:
    HANDLE ready_;
};

// This program's standard input, for the run: a thread reads it and writes it into
// a pipe that standard input points at while the run goes on, so that the script
// reads it to its end (end of input when it ends) and a stop ends a read waiting
// on it, whatever this program was given (a file, a pipe whose writer never ends,
// a terminal). The pipe's write end is overlapped: ending the input cancels a
// write under way and never waits for the reader or for the thread. The thread
// may wait on the given input until the program ends, so the object is never freed.
class given_input {
public:
    // Takes fd (a duplicate of the given standard input; -1: none, the run's input
    // is empty) and points standard input at the pipe; false when that failed.
    bool start(int fd)
    {
        lock_.init();
        written_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        char name[96];
        std::snprintf(name, sizeof name, "\\\\.\\pipe\\run_script-stdin-%lu", GetCurrentProcessId());
        write_ = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_WAIT, 1, pipe_size, 0, 0, nullptr);
        if (write_ == INVALID_HANDLE_VALUE || !written_) {
            write_ = nullptr;
            return false;
        }
        HANDLE read = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (read == INVALID_HANDLE_VALUE) {
            end();
            return false;
        }
        // Text as a standard Lua reads its standard input: CR LF comes as LF.
        const int read_fd = _open_osfhandle(reinterpret_cast<intptr_t>(read), _O_RDONLY | _O_TEXT);
        if (read_fd < 0) {
            CloseHandle(read);
            end();
            return false;
        }
        tarno::bridge::lock_stream(stdin);
        saved_ = _dup(0);
        const bool pointed = _dup2(read_fd, 0) == 0;
        clearerr(stdin);
        tarno::bridge::unlock_stream(stdin);
        _close(read_fd);
        if (!pointed) {
            restore();
            end();
            return false;
        }
        source_ = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
        HANDLE feeder = source_ != INVALID_HANDLE_VALUE ? CreateThread(nullptr, 0, &feed_proc, this, 0, nullptr) : nullptr;
        if (feeder)
            CloseHandle(feeder);
        else
            end(); // nothing to read: the run's input is empty
        return true;
    }

    // The run's input ends now: a read waiting on it gets end of input (a stop).
    void end()
    {
        tarno::thread::critical_section::lock hold(lock_);
        if (!write_)
            return;
        CancelIoEx(write_, nullptr);
        CloseHandle(write_);
        write_ = nullptr;
    }

    // Standard input points where it pointed before start.
    void restore()
    {
        if (saved_ < 0)
            return;
        tarno::bridge::lock_stream(stdin);
        _dup2(saved_, 0);
        clearerr(stdin);
        tarno::bridge::unlock_stream(stdin);
        _close(saved_);
        saved_ = -1;
    }

private:
    enum { pipe_size = 65536 };

    static DWORD WINAPI feed_proc(void* self)
    {
        static_cast<given_input*>(self)->feed();
        return 0;
    }

    // Until the given input ends (or fails) or the run's input was ended.
    void feed()
    {
        std::vector<char> buffer(pipe_size);
        DWORD got = 0;
        while (ReadFile(source_, buffer.data(), pipe_size, &got, nullptr) && got > 0) {
            for (DWORD at = 0; at < got;) {
                OVERLAPPED overlapped = {};
                overlapped.hEvent = written_;
                {
                    tarno::thread::critical_section::lock hold(lock_);
                    if (!write_)
                        return;
                    ResetEvent(written_);
                    if (!WriteFile(write_, buffer.data() + at, got - at, nullptr, &overlapped) &&
                        GetLastError() != ERROR_IO_PENDING) {
                        CloseHandle(write_); // the reader has gone
                        write_ = nullptr;
                        return;
                    }
                }
                // Done when the reader took it, or cancelled by end.
                WaitForSingleObject(written_, INFINITE);
                tarno::thread::critical_section::lock hold(lock_);
                DWORD written = 0;
                if (!write_ || !GetOverlappedResult(write_, &overlapped, &written, FALSE))
                    return;
                at += written;
            }
        }
        // The given input ended: the run reads to its end, then gets end of input.
        end();
    }

    tarno::thread::critical_section lock_;
    HANDLE write_ = nullptr;   // the pipe's write end, until the input ends
    HANDLE written_ = nullptr; // the feeding thread's write finished (manual reset)
    HANDLE source_ = INVALID_HANDLE_VALUE;
    int saved_ = -1;           // standard input before start
};

int usage()
{
    fprintf(stderr, "usage: run_script [dovra2's options] [-save OUT] [-stop MS] [-show] FILE (SCRIPT [ARG...] | -e CODE)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Output goes out as the program and the script print it.
    _setmode(_fileno(stdout), _O_BINARY);
    // The frame's command console takes the standard streams while it lives: the
    // script's output goes to the stream this program was given, and it reads the
    // input this program was given.
    const int given_stdout = _dup(_fileno(stdout));
    const int given_stderr = _dup(_fileno(stderr));
    if (given_stderr >= 0)
        _setmode(given_stderr, _O_BINARY);
    const int given_stdin = _dup(_fileno(stdin));
    // What this program tells outside a run goes to the given error stream: the
    // console's pipe would show it nowhere.
    auto tell = [&](const std::string& text) {
        if (given_stderr >= 0)
            _write(given_stderr, text.data(), static_cast<unsigned>(text.size()));
    };
    std::vector<const char*> app_args = {"dovra2.exe"};
    std::string save_path, code, script, arguments;
    DWORD stop_ms = 0;
    bool stop = false, show = false, have_file = false, have_script = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (!have_file) {
            if (a == "-save" && i + 1 < argc) {
                save_path = argv[++i];
            } else if (a == "-stop" && i + 1 < argc) {
                stop = true;
                stop_ms = strtoul(argv[++i], nullptr, 0);
            } else if (a == "-show") {
                show = true;
            } else if ((a == "-size" || a == "-ini") && i + 1 < argc) {
                app_args.push_back(argv[i]);
                app_args.push_back(argv[++i]);
            } else if (a[0] == '-') {
                app_args.push_back(argv[i]);
            } else {
                app_args.push_back(argv[i]);
                have_file = true;
            }
        } else if (!have_script) {
            if (a == "-e" && i + 1 < argc)
                code = argv[++i];
            else
                script = a;
            have_script = true;
        } else {
            arguments += (arguments.empty() ? "" : " ") + a;
        }
    }
    if (!have_file || !have_script)
        return usage();

    CWinAppEx app;
    CMainFrame* frame = new CMainFrame;
    frame->m_options.parse(static_cast<int>(app_args.size()), app_args.data());
    tarno::registory::settings_open(frame->GetIniPath(), dovra::settings_section);
    dovra::define_settings_keys(resource_instance());
    frame->m_wndView.m_prompt.reset(new console_prompt);
    app.m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    frame->m_delete_on_destroy = true;
    if (show) {
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }

    tarno::script::script_request request = tarno::script::shared_script_request;
    tarno::script::append_comm_modules(request.modules);
    request.modules.push_back(tarno::mfc::lua_sub_control::wui_module());
    request.script_path = script;
    request.code_text = code;
    request.argument = arguments;

    // Nothing the frame's console prints at its start lands in the script's output.
    wait_console_prompted(app, *frame);
    // The console reads standard input while it runs: it ends here and gives the
    // standard streams back, so that the script alone reads the input this program
    // was given (with -show it starts again after the run).
    tarno::mfc::term_wnd::CLuaWndEx& console = frame->m_wndPaneLua.Console();
    console.Stop();

    // The run's output goes through the real bridge (a pipe for standard output and
    // error, the pump, a window side with the console's room) and out to the given
    // output as it comes.
    output_side window;
    tarno::bridge::operation_read_from_stdout process_side;
    tarno::bridge::bridge_thread pump;
    if (!pump.start(&window, &process_side)) {
        tell("the output could not be taken\n");
        frame->DestroyWindow();
        tarno::registory::settings_close();
        return 1;
    }
    tarno::bridge::console_output& queue = tarno::bridge::console_output::instance();
    queue.attach(&window);
    given_input& input = *new given_input;
    if (!input.start(given_stdin))
        tell("the standard input could not be given to the script\n");
    {
        std::unique_ptr<tarno::script::script_thread> worker(new tarno::script::script_thread);
        worker->start(request, nullptr);
        HANDLE wakes[2] = {static_cast<HANDLE>(worker->native_handle()), window.ready()};
        const DWORD started = GetTickCount();
        DWORD asked_at = 0;
        bool asked = false, abandoned = false;
        for (;;) {
            DWORD wait = INFINITE;
            if (stop) {
                // The stop after stop_ms; a run it has not ended within the console's
                // patience is given up as the console gives it up.
                DWORD due = asked ? asked_at + tarno::mfc::term_wnd::CLuaWnd::stop_patience_ms : started + stop_ms;
                DWORD left = due - GetTickCount();
                wait = static_cast<LONG>(left) <= 0 ? 0 : left;
            }
            // Once the stop was asked the output waits, as in the console.
            DWORD r = MsgWaitForMultipleObjects(asked ? 1 : 2, wakes, FALSE, wait, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0)
                break;
            if (r == WAIT_OBJECT_0 + 1 && !asked) {
                window.write_to(given_stdout);
            } else if (r == WAIT_TIMEOUT && !asked) {
                // As the console's Stop: the output is marked stopping, the run is
                // asked to stop and its input ends.
                queue.stopping(&worker->output());
                worker->interrupt();
                input.end();
                asked = true;
                asked_at = GetTickCount();
                continue;
            } else if (r == WAIT_TIMEOUT) {
                queue.close(&worker->output());
                tarno::script::script_thread::abandon(std::move(worker));
                abandoned = true;
                break;
            }
            app.PumpWaitingMessages();
        }
        if (!abandoned)
            worker->join();
        input.end();
        input.restore();
        // What the queue holds still goes out, without waiting for room, through
        // the pipe; then the pump delivers the rest and gives standard output back.
        queue.detach(&window);
        queue.flush();
        pump.stop();
        window.write_to(given_stdout);
        if (abandoned) {
            const std::string line = "the script did not end after the stop: abandoned.\n";
            _write(given_stdout, line.data(), static_cast<unsigned>(line.size()));
        }
    }

    int result = 0;
    if (!save_path.empty()) {
        tarno::xdata::XDtBase& data = *frame->m_wndView.m_data;
        if (!data.Save(save_path.c_str(), 0, 0xFFFFFFFF)) {
            tell(save_path + ": not written\n");
            result = 1;
        }
    }
    if (show) {
        console.StartConsole(tarno::script::console_commands);
        app.Run();
    }
    else
        frame->DestroyWindow();
    tarno::script::comm_stop_all();
    tarno::registory::settings_close();
    return tarno::script::finish_program(result);
}
