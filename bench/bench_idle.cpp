// A real dovra2 left alone: the processor time it takes over 20 s while nobody
// uses it (an idle program should wake for its caret and little else), in its
// first window (a fresh ini) and with the Command pane shown; and how long it
// takes to show its window and to end after a close.
#include "bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string program_folder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of("\\/"));
}

double seconds_since(const LARGE_INTEGER& t0)
{
    LARGE_INTEGER f, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t1);
    return static_cast<double>(t1.QuadPart - t0.QuadPart) / f.QuadPart;
}

std::string file_text(const std::string& path)
{
    std::string text;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(f);
    return text;
}

// Under Wine another process's times are not told (GetProcessTimes answers a
// figure that does not grow): there the program is found among the host's
// processes by its command line, and /proc gives its times in ticks of 10 ms
// (user and system, all threads). Below 0 when there is no such host.
double host_process_ms(const std::string& command_part)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    double ms = -1;
    do {
        if (found.cFileName[0] < '1' || found.cFileName[0] > '9')
            continue;
        const std::string folder = std::string("Z:\\proc\\") + found.cFileName;
        if (file_text(folder + "\\cmdline").find(command_part) == std::string::npos)
            continue;
        const std::string stat = file_text(folder + "\\stat");
        const size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos)
            continue;
        // After the name: state is field 3, utime 14, stime 15.
        unsigned long long user = 0, system = 0;
        if (std::sscanf(stat.c_str() + name_end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                        &system) == 2)
            ms = static_cast<double>(user + system) * 10.0;
        break;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ms;
}

// The process's processor time so far, in ms.
double process_ms(HANDLE process, const std::string& command_part)
{
    const double host = host_process_ms(command_part);
    if (host >= 0)
        return host;
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return -1;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return static_cast<double>(k.QuadPart + u.QuadPart) / 10000.0;
}

HWND frame_of(DWORD process)
{
    HWND f = nullptr;
    while ((f = FindWindowExA(nullptr, f, "dovra#MainFrame", nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(f, &owner);
        if (owner == process && IsWindowVisible(f))
            return f;
    }
    return nullptr;
}

const WPARAM show_command_pane = 32774;

// A dovra2 started on a fresh ini of its own (found by its name among the host's
// processes), with the time until its window showed.
struct started_program {
    PROCESS_INFORMATION p = {};
    HWND frame = nullptr;
    std::string ini;
    double shown_ms = -1;

    bool start()
    {
        const std::string program = program_folder() + "\\dovra2.exe";
        if (GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        ini = std::string(temp) + "dovra_bench_idle_" + std::to_string(GetCurrentProcessId()) + ".ini";
        DeleteFileA(ini.c_str());
        std::string command_line = "\"" + program + "\" -ini \"" + ini + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        LARGE_INTEGER t0;
        QueryPerformanceCounter(&t0);
        if (!CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &p))
            return false;
        for (int i = 0; i < 6000 && !(frame = frame_of(p.dwProcessId)); ++i)
            Sleep(1);
        shown_ms = seconds_since(t0) * 1000;
        return frame != nullptr;
    }
    // Closes it; the time until the process ended (below 0: it did not end).
    double close()
    {
        double ms = -1;
        if (frame) {
            LARGE_INTEGER t0;
            QueryPerformanceCounter(&t0);
            PostMessageA(frame, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(p.hProcess, 30000) == WAIT_OBJECT_0)
                ms = seconds_since(t0) * 1000;
        }
        return ms;
    }
    ~started_program()
    {
        if (p.hProcess) {
            if (WaitForSingleObject(p.hProcess, 0) != WAIT_OBJECT_0)
                TerminateProcess(p.hProcess, 0);
            CloseHandle(p.hProcess);
            CloseHandle(p.hThread);
        }
        if (!ini.empty())
            DeleteFileA(ini.c_str());
    }
};

// what: the figure's words; command: a frame command sent first (0: none).
void idle_program(const char* what, WPARAM command)
{
    started_program program;
    if (!program.start()) {
        std::printf("idle program: dovra2.exe did not start beside the benchmark, skipped\n");
        return;
    }
    if (command)
        PostMessageA(program.frame, WM_COMMAND, command, 0);
    WaitForInputIdle(program.p.hProcess, 10000);
    Sleep(2000);
    const double before = process_ms(program.p.hProcess, program.ini);
    Sleep(20000);
    const double idle = process_ms(program.p.hProcess, program.ini) - before;
    bench::report(std::string("idle dovra2, processor time in 20 s, ") + what + " (at most 50)", idle, "ms");
    program.close();
}

// Best of five: from the start to the window shown, and from a close to the end.
void start_and_end()
{
    double shown = 1e30, ended = 1e30;
    for (int round = 0; round < 5; ++round) {
        started_program program;
        if (!program.start())
            return;
        WaitForInputIdle(program.p.hProcess, 10000);
        Sleep(500);
        const double ms = program.close();
        shown = std::min(shown, program.shown_ms);
        if (ms >= 0)
            ended = std::min(ended, ms);
    }
    bench::report("dovra2 started, until its window shows (best of 5)", shown, "ms");
    bench::report("dovra2 closed, until its process ended (best of 5)", ended, "ms");
}

} // namespace

BENCHMARK("idle program")
{
    idle_program("first window", 0);
    idle_program("Command pane shown", show_command_pane);
}

BENCHMARK("program start and end")
{
    start_and_end();
}
