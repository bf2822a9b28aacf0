#include "mfc/term_wnd/lua_wnd.h"
#include "mfc/term_wnd/term_wnd.h"
#include "mfc/term_wnd/term_wnd_resource.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "classlib/cmd_ui.h"
#include "classlib/test_host.h"
#include "misc/win32_util.h"
#include "script/console_line.h"
#include "script/script_binding.h"
#include "script/script_run.h"
#include "test_support.h"

using namespace tarno::mfc::term_wnd;

namespace {

// A terminal whose typed bytes can be read back from its input queue.
class probe_term : public CTermWnd {
public:
    using CTermWnd::SendInput;
    void give_input() { StartPump(&sink); }
    std::string typed()
    {
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = m_store.read(buffer, sizeof buffer)) > 0) out.append(buffer, n);
        return out;
    }
    // The pump is not run: bytes stay in the input queue for the test.
    struct null_end : tarno::bridge::operation_base {
        bool open() override { return true; }
        bool close() override { return true; }
        size_t read(void*, size_t) override { return 0; }
        size_t write(const void*, size_t n) override { return n; }
    } sink;
    void no_pump() { m_pump.stop(); }
};

std::string screen_row(CTermWnd& t, int r)
{
    std::string s;
    for (char16_t c : t.Emulator().row_text(r)) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

std::string screen_text(CTermWnd& t)
{
    std::string s;
    for (int r = 0; r < t.Emulator().rows(); ++r) s += screen_row(t, r) + "\n";
    return s;
}

// Whether the console's last line is its prompt, waiting for a command.
bool at_prompt(CTermWnd& t)
{
    for (int r = t.Emulator().rows() - 1; r >= 0; --r) {
        std::string row = screen_row(t, r);
        if (!row.empty()) return row == ">";
    }
    return false;
}

bool copy_enabled(CTermWnd& t)
{
    CCmdUI ui;
    ui.m_nID = ID_TERM_COPY;
    ui.DoUpdate(&t, false);
    return ui.m_bEnabled;
}

// Pumps messages until the condition holds or about five seconds pass.
template <typename F>
bool wait_for(F done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        testing_support::pump_messages();
        Sleep(10);
    }
    return done();
}

// Puts text on the clipboard and pastes it into the console in one piece, so that
// one read of standard input gets all of it.
void paste_into(CTermWnd& console, const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(console));
    EmptyClipboard();
    CloseClipboard();
    ASSERT_TRUE(tarno::misc::clipboard_set_text(console, text.c_str()));
    console.SendMessage(WM_COMMAND, ID_TERM_PASTE);
}

// probe.hold_byte() reads like the runtime's number reader, which takes the byte
// after a number and gives it back in calls of their own, the stream's lock free
// in between: it takes one byte and gives it back only after a stop was asked and
// the stopping thread had plenty of time to hand standard input on.
std::atomic<int> g_held_byte{-1};

int probe_hold_byte(lua_State*)
{
    int c = std::getc(stdin);
    g_held_byte = c;
    for (int i = 0; i < 3000 && !tarno::script::script_stop_requested(); ++i) Sleep(10);
    Sleep(2000);
    if (c != EOF) std::ungetc(c, stdin);
    return 0;
}

const luaL_Reg probe_functions[] = {{"hold_byte", probe_hold_byte}, {nullptr, nullptr}};

// A command console in a test host, over its own request; makes the window and
// waits for the prompt. The history the console added to is cleared at the end.
struct test_console {
    tarno::script::script_request request;
    CTestHost host;
    CLuaWndEx console;

    explicit test_console(const tarno::script::script_module* extra = nullptr)
    {
        console.SetScriptRequest(&request);
        if (extra) request.modules.push_back(*extra);
    }
    ~test_console()
    {
        if (console.GetSafeHwnd()) console.DestroyWindow();
        tarno::script::console_history_clear();
    }
    bool create()
    {
        return host.CreateHost(640, 300) &&
               console.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 640, 300), &host, 1) &&
               wait_for([&] { return screen_text(console).rfind(">", 0) == 0; });
    }
};

// The processes this process started from the named program (still running).
std::vector<DWORD> children_named(const char* exe)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() && lstrcmpiA(entry.szExeFile, exe) == 0)
            ids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

} // namespace

TEST(TermWnd, OutputWaitsUntilSizedAndKeepsItsOrder)
{
    probe_term t;
    // Before the window exists nothing is sized: output waits.
    t.Output("ab", 2);
    t.Printf("%d-%s", 12, "x");
    EXPECT_EQ(t.PendingSize(), 6u);
    CTestHost host;
    ASSERT_TRUE(host.CreateHost(400, 200));
    ASSERT_TRUE(t.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 200), &host, 1));
    t.Output("c", 1); // behind the waiting output, never before it
    EXPECT_EQ(t.PendingSize(), 7u);
    t.SendMessage(WM_TIMER, 0);
    EXPECT_EQ(t.PendingSize(), 0u);
    EXPECT_EQ(screen_row(t, 0), "ab12-xc");
    t.DestroyWindow();
}

TEST(TermWnd, KeysTypingAndTheClipboard)
{
    CTestHost host;
    ASSERT_TRUE(host.CreateHost(400, 200));
    probe_term t;
    ASSERT_TRUE(t.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 200), &host, 1));
    // Without an input endpoint typing and pasting do nothing.
    t.SendMessage(WM_CHAR, 'a');
    EXPECT_EQ(screen_row(t, 0), "");

    t.give_input();
    t.no_pump();
    struct Case {
        UINT message;
        WPARAM key;
        std::string sent, shown;
    } cases[] = {
        {WM_CHAR, 'a', "a", "a"},
        {WM_CHAR, '\r', "\r\n", ""},           // Enter sends CR LF
        {WM_KEYDOWN, VK_LEFT, "\x1B[D", ""},   // arrows are sent, not shown
        {WM_KEYDOWN, VK_UP, "\x1B[A", ""},
        {WM_KEYDOWN, VK_RIGHT, "\x1B[C", ""},
        {WM_KEYDOWN, VK_DOWN, "\x1B[B", ""},
    };
    for (const Case& c : cases) {
        t.Emulator().clear();
        t.SendMessage(c.message, c.key);
        EXPECT_EQ(t.typed(), c.sent) << c.key;
        EXPECT_EQ(screen_row(t, 0), c.shown) << c.key;
    }
    // A double-byte character arrives in two messages and is sent as one.
    t.SendMessage(WM_CHAR, 0x82);
    EXPECT_EQ(t.typed(), "");
    t.SendMessage(WM_CHAR, 0xA0);
    EXPECT_EQ(t.typed(), "\x82\xA0");

    // Selection by dragging; a click without moving clears it and Copy is off.
    t.Emulator().clear();
    t.Output("hello", 5);
    int w = t.Emulator().cell_pixel_width(), h = t.Emulator().cell_pixel_height();
    int ox = t.Emulator().origin_x(), oy = t.Emulator().origin_y();
    t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ox + 1, oy + h / 2));
    t.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ox + 2 * w + 1, oy + h / 2));
    t.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ox + 2 * w + 1, oy + h / 2));
    EXPECT_TRUE(t.SelectionShown());
    EXPECT_TRUE(copy_enabled(t));
    t.SendMessage(WM_COMMAND, ID_TERM_COPY);
    ASSERT_TRUE(OpenClipboard(t));
    std::string clip;
    ASSERT_TRUE(tarno::misc::clipboard_get_text(clip));
    EXPECT_EQ(clip, "hel");
    // Paste sends the clipboard text to the input and shows it.
    t.SendMessage(WM_COMMAND, ID_TERM_PASTE);
    EXPECT_EQ(t.typed(), "hel");
    t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ox + 1, oy + 1));
    t.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ox + 1, oy + 1));
    EXPECT_FALSE(t.SelectionShown());
    EXPECT_FALSE(copy_enabled(t));
    t.SendMessage(WM_COMMAND, ID_TERM_SELECT_ALL);
    EXPECT_TRUE(copy_enabled(t));
    t.DestroyWindow();
}

TEST(TermWnd, ReplacesTheDialogItem)
{
    CTestHost host;
    ASSERT_TRUE(host.CreateHost(400, 200));
    CTermWnd none;
    EXPECT_FALSE(none.CreateOnDlgItem(&host));
    HWND item = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, host, (HMENU)1019, nullptr, nullptr);
    ASSERT_TRUE(item);
    CTermWnd t;
    ASSERT_TRUE(t.CreateOnDlgItem(&host));
    EXPECT_FALSE(IsWindow(item));
    EXPECT_EQ(GetDlgItem(host, 1019), t.GetSafeHwnd());
    char name[32];
    GetClassNameA(t, name, sizeof name);
    EXPECT_STREQ(name, "term#Control");
    t.Printf("CRC-32 = %08X\n", 0xCBF43926u);
    EXPECT_EQ(screen_row(t, 0), "CRC-32 = CBF43926");
    t.DestroyWindow();
}

TEST(LuaWnd, CommandConsoleRunsCommandsAndScripts)
{
    test_console t;
    {
        CLuaWndEx& console = t.console;
        tarno::script::script_request& request = t.request;
        std::string modules;
        for (const auto& m : request.modules) modules += std::string(m.name) + " ";
        EXPECT_EQ(modules, "eui icmp sci tcp udp wui ");
        request.script_path = "keep.lua";
        // Made when the prompt shows (its blank is trailing, so not in the row's text).
        ASSERT_TRUE(t.create()) << screen_text(console);
        auto screen = [&] { return screen_text(console); };
        auto type = [&](const std::string& text) {
            for (char c : text) console.SendMessage(WM_CHAR, static_cast<unsigned char>(c));
        };
        // A command is typed once the console has prompted, as a user types it.
        auto command = [&](const std::string& text) {
            EXPECT_TRUE(wait_for([&] { return at_prompt(console); })) << screen();
            type(text);
        };
        command("calc 1 + 2\r");
        EXPECT_TRUE(wait_for([&] { return screen().find("= 0x3(H) 3(D) 03(O)") != std::string::npos; })) << screen();
        command("exe print(6*7)\r");
        EXPECT_TRUE(wait_for([&] { return screen().find("\n42\n") != std::string::npos; })) << screen();
        EXPECT_EQ(request.script_path, "keep.lua"); // a code run keeps the path of Run
        // An endless script stops on the stop command, with its messages.
        command("exe while true do end\r");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        // The end of another run changes nothing.
        console.SendMessage(tarno::script::WM_SCRIPT_END, 12345);
        EXPECT_TRUE(console.ScriptRunning());
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_FALSE(console.ScriptRunning());
        EXPECT_TRUE(wait_for([&] { return screen().find("interrupted!") != std::string::npos; })) << screen();
        // A line typed while a script reads goes to the script.
        command("exe print('got:' .. io.read())\r");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        type("hello\r");
        EXPECT_TRUE(wait_for([&] { return screen().find("got:hello") != std::string::npos; })) << screen();
        EXPECT_TRUE(wait_for([&] { return !console.ScriptRunning(); }));
        // Stop ends a script's wait on standard input.
        command("exe io.read() print('after read')\r");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        Sleep(100);
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_FALSE(console.ScriptRunning());
        // The console takes the next command.
        command("nosuch\r");
        EXPECT_TRUE(wait_for([&] { return screen().find("nosuch: Invalid command.") != std::string::npos; }))
            << screen();
        // Pasting a megabyte returns at once: the bytes wait in the pump's queue.
        ASSERT_TRUE(OpenClipboard(console));
        EmptyClipboard();
        CloseClipboard();
        ASSERT_TRUE(tarno::misc::clipboard_set_text(console, std::string(1 << 20, 'a').c_str()));
        DWORD t0 = GetTickCount();
        console.SendMessage(WM_COMMAND, ID_TERM_PASTE);
        EXPECT_LT(GetTickCount() - t0, 10000u);
        console.DestroyWindow();
    }
}

TEST(LuaWnd, LinesTypedAheadGoToWhoeverReadsNext)
{
    const tarno::script::script_module probe{"probe", probe_functions};
    test_console t(&probe);
    {
        CLuaWndEx& console = t.console;
        ASSERT_TRUE(t.create()) << screen_text(console);
        auto screen = [&] { return screen_text(console); };
        auto shows = [&](const char* text) {
            return wait_for([&] { return screen().find(text) != std::string::npos; });
        };
        auto paste = [&](const std::string& text) { paste_into(console, text); };

        // A command and the line for the script it starts: the line goes to the script.
        paste("exe print('1:' .. io.read())\r\nfirst\r\n");
        EXPECT_TRUE(shows("1:first")) << screen();
        EXPECT_TRUE(wait_for([&] { return !console.ScriptRunning(); }));

        // The script reads one line of two and is stopped: the console runs the other.
        ASSERT_TRUE(shows(">"));
        paste("exe print('2:' .. io.read()) while true do end\r\n");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        paste("second\r\nhelp\r\n");
        EXPECT_TRUE(shows("2:second")) << screen();
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_TRUE(shows("cmd are:")) << screen();

        // Stopped between taking a byte and giving it back: the byte still comes
        // first, in front of the rest of its line.
        console.Clear();
        g_held_byte = -1;
        paste("exe probe.hold_byte() while true do end\r\n");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        paste("help\r\n");
        ASSERT_TRUE(wait_for([&] { return g_held_byte == 'h'; }));
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_TRUE(shows("cmd are:")) << screen();
        EXPECT_EQ(screen().find("elp:"), std::string::npos) << screen();

        // A script ends by itself: the line its read took in with its own goes to the console.
        console.Clear();
        paste("exe print('4:' .. io.read())\r\nfourth\r\nhelp\r\n");
        EXPECT_TRUE(shows("4:fourth")) << screen();
        EXPECT_TRUE(shows("cmd are:")) << screen();
        EXPECT_TRUE(wait_for([&] { return !console.ScriptRunning(); }));

        // A number's reader gives back the byte after the number; stopped, the rest
        // of the line goes to the console whole.
        console.Clear();
        paste("exe print('5:' .. io.read('*n')) while true do end\r\n");
        ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); }));
        paste("12help\r\n");
        EXPECT_TRUE(shows("5:12")) << screen();
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_TRUE(shows("cmd are:")) << screen();

        // Nothing of any of it is left over for the next script: it reads what comes next.
        console.Clear();
        paste("exe print('3:' .. io.read())\r\nthird\r\n");
        EXPECT_TRUE(shows("3:third")) << screen();
        EXPECT_TRUE(wait_for([&] { return !console.ScriptRunning(); }));
        console.DestroyWindow();
    }
}

TEST(LuaWnd, ClosingFinishesWhileAConsoleCommandRunsOn)
{
    test_console t;
    {
        CLuaWndEx& console = t.console;
        ASSERT_TRUE(t.create()) << screen_text(console);
        // An external command that prints and then waits a minute.
        std::string line = "! \"" + testing_support::program_folder() + "\\print_bytes.exe\" 100 - 60000\r";
        for (char c : line) console.SendMessage(WM_CHAR, static_cast<unsigned char>(c));
        ASSERT_TRUE(wait_for([] { return !children_named("print_bytes.exe").empty(); }));
        // Closing gives the command up (it runs on by itself) and ends the console.
        console.DestroyWindow();
        EXPECT_FALSE(console.ConsoleRunning());
    }
    for (DWORD id : children_named("print_bytes.exe")) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
        if (process) {
            TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
}

namespace {

// Threads that keep every processor busy while they live, as a loaded machine does.
class processor_load {
public:
    processor_load()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        for (DWORD i = 0; i < info.dwNumberOfProcessors; ++i) {
            HANDLE h = CreateThread(nullptr, 0, &spin, &stop_, 0, nullptr);
            if (h) threads_.push_back(h);
        }
    }
    ~processor_load()
    {
        stop_ = true;
        for (HANDLE h : threads_) {
            WaitForSingleObject(h, INFINITE);
            CloseHandle(h);
        }
    }

private:
    static DWORD WINAPI spin(void* stop)
    {
        volatile unsigned x = 0;
        while (!static_cast<std::atomic<bool>*>(stop)->load())
            for (int i = 0; i < 100000; ++i) x = x + i;
        return 0;
    }
    std::atomic<bool> stop_{false};
    std::vector<HANDLE> threads_;
};

// The end of a stopped run on the screen: its last words (the end of its
// message), then the end of the run, then the prompt, each once and in that order,
// and nothing after. The rows are joined: a line ends wherever the screen wraps it.
bool ended_once(const std::string& screen, const std::string& last_words)
{
    std::string joined = screen;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    const std::string end = last_words + "script end.>";
    return joined.size() >= end.size() && joined.compare(joined.size() - end.size(), end.size(), end) == 0 &&
           joined.find(last_words) == joined.size() - end.size() && joined.find("script end.") + 12 == joined.size();
}

// Runs the script in the console again and again, on a loaded machine, and stops
// each run at a moment of its own: until_stop(run) passes the time from the run's
// start to its Stop, after_stop(run) the time from the Stop to looking at the
// screen. Each stop must end as ended says of the screen. Answers what failed (the
// failed runs, the first failure's screen), or nothing; gives up after five.
std::string stops_that_fail(CLuaWndEx& console, const std::string& script, int runs,
                            const std::function<void(int)>& until_stop, const std::function<void(int)>& after_stop,
                            const std::function<bool(const std::string&)>& ended)
{
    processor_load load;
    int failed = 0, run = 0;
    std::string first_failure, failed_runs;
    for (; run < runs; ++run) {
        console.Clear();
        paste_into(console, "lua " + script + "\r\n");
        if (!wait_for([&] { return console.ScriptRunning(); })) {
            if (++failed == 1) first_failure = "no run started:\n" + screen_text(console);
            failed_runs += " " + std::to_string(run);
            break;
        }
        until_stop(run);
        console.SendMessage(WM_COMMAND, ID_LUA_STOP);
        after_stop(run);
        if (!wait_for([&] { return ended(screen_text(console)); })) {
            failed_runs += " " + std::to_string(run);
            if (++failed == 1) first_failure = screen_text(console);
            if (failed == 5) break;
            // The next run starts from a prompt.
            wait_for([&] { return !console.ScriptRunning() && screen_text(console).find("\n>") != std::string::npos; });
        }
    }
    if (failed == 0) return std::string();
    return "failed runs:" + failed_runs + " (of " + std::to_string(run + 1) + ")\nfirst failure:\n" + first_failure;
}

} // namespace

TEST(LuaWnd, EveryStopEndsInInterruptedScriptEndAndAPrompt)
{
    testing_support::temp_dir dir;
    std::string script = dir.file("loop.lua");
    testing_support::write_file(script, "local function spin()\n  while true do end\nend\nspin()\n");
    test_console t;
    CLuaWndEx& console = t.console;
    ASSERT_TRUE(t.create()) << screen_text(console);
    const std::string failures = stops_that_fail(
        console, script, 200,
        // Stops land anywhere from the run's start to deep in its loop.
        [](int run) { Sleep(run % 7 * 5); },
        // A user interface thread slowed down by the load gets to its messages late.
        [](int run) { Sleep(run % 5 * 10); }, [](const std::string& screen) { return ended_once(screen, "interrupted!"); });
    // The console holds the standard output: the verdict is printed once it is gone.
    console.DestroyWindow();
    EXPECT_EQ("", failures);
}

TEST(LuaWnd, AStopEndsARunWhoseLastOutputWaitsForTheWindow)
{
    // The run writes more than the window has room for (64 chunks of 4 KiB) while
    // this thread draws nothing, though never so much that its writes are held
    // back, then ends: its last output waits for room in the window. A Stop now must not
    // wait on that output (the window takes none while it waits for the run):
    // the run ends at once and is not abandoned.
    testing_support::temp_dir dir;
    const std::string done = dir.file("done.txt");
    test_console t;
    CLuaWndEx& console = t.console;
    ASSERT_TRUE(t.create()) << screen_text(console);
    tarno::script::script_request request = t.request;
    request.code_text = "local s = string.rep('w', 4095) .. '\\n'\n"
                        "for i = 1, 72 do io.write(s) end\n"
                        "local f = io.open([[" + done + "]], 'w') f:close()\n";
    console.StartScript(request, true);
    // No messages are handled from here to the Stop: the window takes nothing.
    for (DWORD start = GetTickCount(); GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; Sleep(10))
        ASSERT_LT(GetTickCount() - start, 30000u) << "the run did not get to its end";
    // Its end's last write has begun by now, however slow the machine.
    Sleep(500);
    ASSERT_TRUE(console.ScriptRunning());
    console.SendMessage(WM_COMMAND, ID_LUA_STOP);
    EXPECT_FALSE(console.ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return screen_text(console).find("script end.") != std::string::npos; }))
        << screen_text(console);
    const std::string screen = screen_text(console);
    console.DestroyWindow();
    EXPECT_EQ(screen.find("abandoned"), std::string::npos) << screen;
}

TEST(LuaWnd, AStopReachesAScriptWaitingForRoomForItsOutput)
{
    // The window takes no output while its thread sleeps, so the printing script
    // soon waits on its full pipe; a Stop still ends it (it is not abandoned).
    testing_support::temp_dir dir;
    std::string script = dir.file("flood.lua");
    testing_support::write_file(script, "local s = string.rep('x', 60000)\nwhile true do print(s) end\n");
    test_console t;
    CLuaWndEx& console = t.console;
    ASSERT_TRUE(t.create()) << screen_text(console);
    paste_into(console, "lua " + script + "\r\n");
    ASSERT_TRUE(wait_for([&] { return console.ScriptRunning(); })) << screen_text(console);
    Sleep(1500);
    console.SendMessage(WM_COMMAND, ID_LUA_STOP);
    EXPECT_FALSE(console.ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return screen_text(console).find("script end.") != std::string::npos; }));
    const std::string screen = screen_text(console);
    console.DestroyWindow();
    // The rows joined: a long line of x ends wherever the screen wraps it.
    std::string joined = screen;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    EXPECT_EQ(joined.find("abandoned"), std::string::npos) << screen;
    EXPECT_NE(joined.find("interrupted!"), std::string::npos) << screen;
}

TEST(LuaWnd, EveryStopOfAFloodShowsWhereTheRunEnded)
{
    // A run that writes lines of 64 KiB without end, stopped at varied moments while
    // the window shows its output: the flood may be cut where the stop came, but
    // the run's end always shows: where it was interrupted, then "script end." and
    // the prompt, each once. Between the stop marking the output and the run seeing
    // the stop, the run's writes may fill the queue up to its stop bound; its last
    // line must not be dropped with them.
    testing_support::temp_dir dir;
    std::string script = dir.file("flood.lua");
    testing_support::write_file(script, "local s=string.rep('y',65535)..'\\n' while true do io.write(s) end\n");
    test_console t;
    CLuaWndEx& console = t.console;
    ASSERT_TRUE(t.create()) << screen_text(console);
    const std::string failures = stops_that_fail(
        console, script, 300,
        // The window shows the flood for a while, then the Stop.
        [](int run) {
            const DWORD showing = 20 + run % 9 * 20;
            for (DWORD start = GetTickCount(), spent = 0; spent < showing; spent = GetTickCount() - start) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, showing - spent, QS_ALLINPUT);
                testing_support::pump_messages();
            }
        },
        [](int) {}, [](const std::string& screen) { return ended_once(screen, "flood.lua:1: interrupted!"); });
    // The console holds the standard output: the verdict is printed once it is gone.
    console.DestroyWindow();
    EXPECT_EQ("", failures);
}
