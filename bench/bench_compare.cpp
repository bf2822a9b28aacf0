// Compare and plugins on large data: the run finder over 256 MiB (beside memcmp),
// marking and flushing a million difference runs, a compare of 64 MiB between two
// real programs, and a plugin run of a million overwrites after 1000 marks.
#include "bench.h"
#include "app/app_resource.h"
#include "app/compare/diff_runs.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "classlib/resource.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the scratch folder for these benchmarks under the user's temporary path and creates it
// if needed. When the folder already exists, the failed CreateDirectoryA is ignored, so every call
// gives the same folder. GetTempPathA's answer ends in a backslash, so the name is appended
// directly.
std::string bench_folder()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "dovra_bench_compare";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Gives the folder of the running benchmark executable: everything before the last backslash or
// slash of the module path, with no trailing separator. dovra2.exe and test_plugin.dll are looked
// for there.
std::string program_folder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of("\\/"));
}

// Replaces any existing file at path with n bytes. The result is true only when the file opened
// and a single WriteFile reported every byte written.
bool write_bytes(const std::string& path, const unsigned char* bytes, size_t n)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(f, bytes, static_cast<DWORD>(n), &written, nullptr) && written == n;
    CloseHandle(f);
    return ok;
}

// Two frames in this process, as two instances: the second is found by the first.
struct two_frames {
    // Application object whose main window is set to the first frame, so the first frame is the
    // application's own and the second stands for another instance.
    CWinAppEx app;
    CMainFrame* first = nullptr;
    CMainFrame* second = nullptr;
    std::string ini;
    // Opens the settings store on an ini in the given folder and defines the keys before either
    // frame is created. Then both frames are loaded from the same frame resource.
    two_frames(const std::string& folder)
    {
        ini = folder + "\\dovra2.ini";
        tarno::registory::settings_open(ini, dovra::settings_section);
        dovra::define_settings_keys(resource_instance());
        first = new CMainFrame;
        second = new CMainFrame;
        app.m_pMainWnd = first;
        first->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW);
        second->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW);
    }
    // Tears down in reverse order: second frame, first frame, then the settings store is closed
    // and its ini deleted, so the next two_frames starts on a fresh ini.
    ~two_frames()
    {
        second->DestroyWindow();
        first->DestroyWindow();
        tarno::registory::settings_close();
        DeleteFileA(ini.c_str());
    }
};

// Answers every message box of this thread while a command runs.
void CALLBACK close_boxes(HWND, UINT, UINT_PTR, DWORD)
{
    // Finds the first top-level standard dialog window. A box of another process is left alone,
    // and only one box is answered per timer tick; the timer keeps firing, so later boxes are
    // answered on later ticks.
    HWND box = FindWindowA("#32770", nullptr);
    DWORD process = 0;
    if (box)
        GetWindowThreadProcessId(box, &process);
    if (box && process == GetCurrentProcessId())
        PostMessageA(box, WM_COMMAND, IDOK, 0);
}

} // namespace

// Times the run finder on identical buffers, then memcmp on the same pair as a reference, then the
// finder again with isolated differences.
BENCHMARK("compare run finder")
{
    // 256u << 20 is 268435456 bytes; b starts as an exact copy of a.
    const size_t n = 256u << 20;
    std::vector<unsigned char> a = bench::xorshift_bytes(n, 12345u), b = a;
    std::vector<dovra::diff_run> runs;
    double equal = bench::best_seconds(3, [&] {
        // Clearing runs in each round keeps its size to the current call; consume keeps the result
        // in use so the call is not optimised away.
        runs.clear();
        dovra::find_diff_runs(a.data(), n, b.data(), n, 0, runs);
        bench::consume(runs.size());
    });
    // The figure is bytes over the best round in seconds over 1e9; 268435456 bytes in 0.1 s
    // reports 2.68 GB/s.
    bench::report("run finder, 256 MiB of equal data (at least 1)", n / equal / 1e9, "GB/s");
    double reference = bench::best_seconds(3, [&] { bench::consume(std::memcmp(a.data(), b.data(), n)); });
    bench::report("memcmp 256 MiB (reference)", n / reference / 1e9, "GB/s");
    // Flips bytes 0, 4096, 8192 and so on: 65536 single differing bytes, each far from the next.
    for (size_t i = 0; i < n; i += 4096)
        b[i] ^= 0xFF;
    double sparse = bench::best_seconds(3, [&] {
        runs.clear();
        dovra::find_diff_runs(a.data(), n, b.data(), n, 0, runs);
        bench::consume(runs.size());
    });
    bench::report("run finder, 256 MiB, one differing byte per 4 KiB", n / sparse / 1e9, "GB/s");
}

BENCHMARK("compare marking")
{
    // The frames' console takes the standard output while they live: the figures
    // are printed after they are gone.
    double marked = 0, painted = 0, flushed = 0;
    size_t count = 0;
    {
        two_frames frames(bench_folder());
        // Every other byte differs: a million runs in each view.
        const unsigned n = 2u << 20;
        // a is all zeros, and b is zero except for a 1 at every even index. With n = 2u << 20 =
        // 2097152, that gives 1048576 one-byte runs, each separated by one equal byte.
        std::vector<unsigned char> a(n, 0), b(n, 0);
        for (unsigned i = 0; i < n; i += 2)
            b[i] = 1;
        // Both views get buffers of n bytes before their data is assigned.
        for (CMainFrame* f : {frames.first, frames.second})
            f->m_wndView.ReallocBuffer(n);
        CChildView& view = frames.first->m_wndView;
        view.AssignData(a.data(), n);
        frames.second->m_wndView.AssignData(b.data(), n);
        // A thread timer with no window calls close_boxes every 20 ms. A box shown by the compare
        // command dispatches it from its own message loop, so the box is answered and SendMessage
        // returns. The timer is killed as soon as the command is done.
        UINT_PTR timer = SetTimer(nullptr, 0, 20, close_boxes);
        marked = bench::best_seconds(1, [&] { view.SendMessage(WM_COMMAND, ID_COMPARE); });
        KillTimer(nullptr, timer);
        // The number of highlights of the loaded-range kind left in the first view becomes the
        // runs figure.
        count = view.CountHighlights(HIGHLIGHT_LOADED_RANGE);
        // The frame is shown so that Invalidate and UpdateWindow actually paint the view.
        frames.first->ShowWindow(SW_SHOW);
        // Each round does 10 repaints, and the best round divided by 10 is one repaint, reported
        // later in ms.
        painted = bench::best_seconds(3, [&] {
            for (int i = 0; i < 10; ++i) {
                view.Invalidate(FALSE);
                view.UpdateWindow();
            }
        }) / 10;
        // Timed once: the flush removes the very highlights it measures.
        flushed = bench::best_seconds(1, [&] { view.FlushHighlights(HIGHLIGHT_LOADED_RANGE); });
    }
    bench::report("compare 2 MiB in this process, runs marked in each view", static_cast<double>(count), "runs");
    bench::report("  marking them in both views, with the finder (under 1)", marked, "s");
    bench::report("  one repaint of the view with them", painted * 1000, "ms");
    bench::report("flushing a million difference highlights (under 1)", flushed, "s");
}

BENCHMARK("compare two programs")
{
    std::string folder = bench_folder();
    std::string program = program_folder() + "\\dovra2.exe";
    // When dovra2.exe is absent, one line is printed and nothing is created or started.
    if (GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("compare two programs: dovra2.exe not beside the benchmark, skipped\n");
        return;
    }
    const size_t n = 64u << 20;
    std::vector<unsigned char> bytes = bench::xorshift_bytes(n, 99u);
    std::string a = folder + "\\a.bin", b = folder + "\\b.bin", ini = folder + "\\two.ini";
    // a.bin holds the sample. b.bin is the same except one byte at each 1 MiB boundary, which
    // gives 64 differing bytes in 64 MiB.
    write_bytes(a, bytes.data(), n);
    for (size_t i = 0; i < n; i += 1 << 20)
        bytes[i] ^= 0x55;
    write_bytes(b, bytes.data(), n);
    // Zeroed so that the cleanup loop sees a null process handle for a program that was never
    // started.
    PROCESS_INFORMATION p[2] = {};
    HWND frames[2] = {};
    const std::string files[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        // Both programs share the one ini and each reads its own file. CreateProcessA takes a
        // writable command buffer, hence &command[0].
        std::string command = "\"" + program + "\" -ini \"" + ini + "\" -read \"" + files[k] + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &p[k])) {
            bench::note("compare two programs: dovra2.exe did not start (error " + std::to_string(GetLastError()) + "), no figure");
            return;
        }
        // Polls every 25 ms, up to 1200 times or about 30 s, for a main-frame window owned by this
        // process whose title contains its file's path. Each pass enumerates all such windows from
        // the start.
        for (int i = 0; i < 1200 && !frames[k]; ++i) {
            Sleep(25);
            HWND f = nullptr;
            while ((f = FindWindowExA(nullptr, f, "dovra#MainFrame", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(f, &process);
                char title[MAX_PATH + 32] = {};
                GetWindowTextA(f, title, sizeof title);
                if (process == p[k].dwProcessId && std::strstr(title, files[k].c_str()))
                    frames[k] = f;
            }
        }
    }
    // The clock runs from the command to the box that reports the differences. With
    // more program windows open the command first lists them: the peer is chosen
    // there and the clock starts again, so only the compare is timed. Any other
    // report (a failure) gives no figure.
    double seconds = -1;
    std::string result_start;
    load_resource_string(IDS_COMPARE_RESULT, result_start);
    // The result string's text before its first '%' is used as the prefix that identifies the
    // result box. If that prefix is empty, no box counts as a result.
    result_start = result_start.substr(0, result_start.find('%'));
    if (frames[0] && frames[1]) {
        LARGE_INTEGER f0, t0, t1;
        QueryPerformanceFrequency(&f0);
        // t0 is taken before the command is posted, and taken again at the chooser if one appears.
        QueryPerformanceCounter(&t0);
        PostMessageA(frames[0], WM_COMMAND, ID_COMPARE, 0);
        HWND chosen_in = nullptr;
        // Up to 6000 passes. Each pass without a box sleeps 5 ms, which is at least 30 s of
        // waiting.
        for (int i = 0; i < 6000; ++i) {
            HWND box = nullptr;
            while ((box = FindWindowExA(nullptr, box, "#32770", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(box, &process);
                // Takes the first visible dialog of the first program, skipping the chooser
                // already answered while it is still closing.
                if (process == p[0].dwProcessId && IsWindowVisible(box) && box != chosen_in)
                    break;
            }
            if (!box) {
                Sleep(5);
                continue;
            }
            // A dialog holding the window list is the chooser of the peer. Any other dialog is
            // taken as the compare's report.
            if (HWND list = GetDlgItem(box, IDC_COMPARE_LIST)) {
                const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                int peer = -1;
                for (int k = 0; k < count && peer < 0; ++k) {
                    // Read as wide text: between processes the ANSI form comes back wide.
                    wchar_t wide[1100] = {};
                    char caption[2200] = {};
                    // Only entries shorter than the buffer are fetched. A longer entry stays empty
                    // and cannot match.
                    if (SendMessageW(list, LB_GETTEXTLEN, k, 0) < 1100)
                        SendMessageW(list, LB_GETTEXT, k, reinterpret_cast<LPARAM>(wide));
                    WideCharToMultiByte(CP_ACP, 0, wide, -1, caption, sizeof caption, nullptr, nullptr);
                    if (std::strstr(caption, files[1].c_str()))
                        peer = k;
                }
                if (peer < 0) {
                    bench::note("compare two programs: the peer is not in the list of windows, no figure");
                    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                    break;
                }
                // Selects the peer, restarts the clock and confirms. The loop then goes on to wait
                // for the report box.
                SendMessageA(list, LB_SETCURSEL, peer, 0);
                chosen_in = box;
                QueryPerformanceCounter(&t0);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                continue;
            }
            // t1 is read as soon as the report box is found, before its text is read.
            QueryPerformanceCounter(&t1);
            char text[512] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            if (!result_start.empty() && std::strncmp(text, result_start.c_str(), result_start.size()) == 0)
                seconds = static_cast<double>(t1.QuadPart - t0.QuadPart) / f0.QuadPart;
            else
                bench::note(std::string("compare two programs: the compare reported \"") + text + "\", no figure");
            // The report box is answered whether or not it gave a figure, and the loop ends after
            // the first report.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            break;
        }
    }
    if (!frames[0] || !frames[1])
        bench::note("compare two programs: a program's window did not show within 30 s, no figure");
    // MB/s is 67108864 bytes over the seconds over 1e6; 0.5 s reports about 134 MB/s.
    if (seconds > 0)
        bench::report("compare 64 MiB between two programs (1 MiB chunks, 64 runs)", n / seconds / 1e6, "MB/s");
    // Each frame found is asked to close. A process still running after 10 s is terminated, then
    // both of its handles are closed.
    for (int k = 0; k < 2; ++k) {
        if (frames[k])
            PostMessageA(frames[k], WM_CLOSE, 0, 0);
        if (p[k].hProcess && WaitForSingleObject(p[k].hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(p[k].hProcess, 0);
        CloseHandle(p[k].hProcess);
        CloseHandle(p[k].hThread);
    }
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
    DeleteFileA(ini.c_str());
}

BENCHMARK("plugin run")
{
    std::string folder = bench_folder();
    std::string plugin = folder + "\\bench_plugin.dll";
    // The plugin is copied under a new name into the scratch folder; FALSE lets an earlier copy be
    // overwritten.
    if (!CopyFileA((program_folder() + "\\test_plugin.dll").c_str(), plugin.c_str(), FALSE)) {
        std::printf("plugin run: test_plugin.dll not beside the benchmark, skipped\n");
        return;
    }
    const char script[] = "names bench\nrepeat 0 1000 8 0 1\nrepeat 0 1048576 0 0 65\n";
    std::string script_path = folder + "\\bench_plugin.txt";
    // The script is written without its terminating NUL.
    write_bytes(script_path, reinterpret_cast<const unsigned char*>(script), sizeof script - 1);
    double seconds = -1;
    size_t marks = 0;
    {
        two_frames frames(folder);
        // The plugin setting is written after two_frames opened the store and before LoadPlugins
        // reads it.
        tarno::registory::settings_lookup("Plugin").WriteString(("1;" + plugin + ";").c_str());
        CChildView& view = frames.first->m_wndView;
        view.LoadPlugins();
        std::vector<unsigned char> zeros(1 << 20, 0);
        // The first view gets 1 MiB of zeros for the plugin to work on.
        view.AssignData(zeros.data(), 1 << 20);
        seconds = bench::best_seconds(1, [&] { view.SendMessage(WM_COMMAND, ID_PLUGIN_FIRST); });
        marks = view.CountHighlights(0x20000);
        // Plugins are unloaded inside the block, while the frames and the settings store still
        // exist.
        view.UnloadPlugins();
    }
    bench::report("plugin run: 1000 marks, then 1 Mi overwrites (under 2)", seconds, "s");
    bench::report("  marks added", static_cast<double>(marks), "marks");
    DeleteFileA(plugin.c_str());
    DeleteFileA(script_path.c_str());
    DeleteFileA((folder + "\\bench_plugin.log").c_str());
}
