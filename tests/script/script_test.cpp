/*
 * Tests the script runner, both run directly and on its worker thread. The ScriptRun tests build a
 * request with code(), which registers a small library "t" from two function tables under one
 * name, then run it through run_captured and compare everything printed. The ScriptThread tests
 * start runs on script_thread and read output as it arrives with wait_for_output. A message-only
 * end_window receives WM_SCRIPT_END carrying the run id. The tests then stop, interrupt or join
 * the run and check the "interrupted!" line and the time a stop takes. t.send blocks on the test
 * thread's window, so a stopping side that did not serve messages would wait for good.
 */
#include "script/script_binding.h"
#include "script/script_run.h"
#include "script/script_thread.h"
#include "stdio_capture.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

using namespace tarno::script;
using testing_support::stdio_capture;

namespace {

// A small test library over the binding helpers.
int t_int(lua_State* L)
{
    int v;
    // The count is checked before the type, so t.int() reports the count error even though no
    // argument exists to be read.
    if (lua_gettop(L) != 1)
        throw script_failure{error_argument_count};
    // The tests expect out-of-range numbers to be clamped and fractions truncated: 2^40 gives
    // 2147483647, -2^70 gives -2147483648, -2.9 gives -2 and 0/0 gives 0.
    if (!script_get_int(L, 1, v))
        throw script_failure{error_argument_type};
    lua_pushnumber(L, v);
    return 1;
}
int t_uint(lua_State* L)
{
    unsigned v;
    if (lua_gettop(L) != 1)
        throw script_failure{error_argument_count};
    // The tests expect 4294967295 for -1, 2^70 and 1/0, 0 for -2^70 and NaN, 5 for 0x100000005,
    // and a type error for the string '5'.
    if (!script_get_uint(L, 1, v))
        throw script_failure{error_argument_type};
    lua_pushnumber(L, v);
    return 1;
}
int t_str(lua_State* L)
{
    std::string s;
    // No count check here; this failure goes through script_error rather than a throw, and the
    // test expects the same "Incorrect argument type." message either way.
    if (!script_get_string(L, 1, s))
        script_error(L, error_argument_type);
    // The test expects 2 for 'ab\0cd', so the text that is read ends at the first zero byte.
    lua_pushnumber(L, static_cast<lua_Number>(s.size()));
    return 1;
}
int t_throw(lua_State*)
{
    // A standard exception escaping a wrapped function becomes a Lua error with its what() text,
    // as pcall(t.throw) gives "false\tfailed inside".
    throw std::runtime_error("failed inside");
}
int t_table(lua_State* L)
{
    // Items 0, 1, 2, then the pusher refuses item 3.
    script_push_table(
        L, 5, 10,
        [](lua_State* L, size_t i, void*) {
            // Per the test, items land from key 5 on: values 0, 10 and 20 at keys 5 to 7. The
            // refused item still leaves 0 at key 8, and key 9 stays nil.
            if (i == 3)
                return false;
            // Item i is worth i*10, so item 2 gives 20 at key 7.
            lua_pushnumber(L, static_cast<lua_Number>(i * 10));
            return true;
        },
        nullptr);
    return 1;
}
int t_strings(lua_State* L)
{
    // Keys start at 1, so #x is 2 with x[1] 'a' and x[2] 'bc'.
    script_push_string_table(L, 1, {"a", "bc"});
    return 1;
}
int t_other(lua_State* L)
{
    // Registered raw, without the script_function wrapper, through the second table.
    lua_pushstring(L, "other");
    return 1;
}
// Each list ends with a null entry, as luaL_Reg lists require. Every function here goes through
// script_function, which turns script_failure and standard exceptions into script errors.
const luaL_Reg t_functions[] = {
    {"int", script_function<t_int>}, {"uint", script_function<t_uint>}, {"str", script_function<t_str>},
    {"throw", script_function<t_throw>}, {"table", script_function<t_table>},
    {"strings", script_function<t_strings>}, {nullptr, nullptr}};
const luaL_Reg t_more[] = {{"other", t_other}, {nullptr, nullptr}};

script_request code(const std::string& text, const std::string& argument = "")
{
    script_request r;
    r.code_text = text;
    r.argument = argument;
    // Two entries with one module name; tests push further tables onto this list to add t.send.
    r.modules = {{"t", t_functions}, {"t", t_more}};
    return r;
}

std::string run_captured(const script_request& r)
{
    // The capture must exist before the run so that everything the script writes lands in it;
    // finish() returns the collected text.
    stdio_capture capture;
    script_run(r, nullptr);
    return capture.finish();
}

} // namespace

// The argument is split on spaces and tabs, and arg[0] is '' for code text. For example, "x  y\tz"
// gives three items, while " \t " gives none.
TEST(ScriptRun, OutputOfCodeTexts)
{
    struct {
        const char* code;
        const char* argument;
        const char* expected;
    } cases[] = {
        {"print(1+1)", "", "2\n"},
        {"print(#arg, arg[0] == '', arg[1], arg[2], arg[3])", "x  y\tz", "3\ttrue\tx\ty\tz\n"},
        {"print(#arg)", " \t ", "0\n"},
        // Modules registered under one name share a table; the standard libraries are open.
        {"print(t.other(), type(string.format), type(io.write))", "", "other\tfunction\tfunction\n"},
        {"x=", "", "[string \"x=\"]:1: unexpected symbol near <eof>\n"},
        {"error('plain', 0)", "", "plain\n"},
        {"error({})", "", "(error object is a table value)\n"},
        {"error()", "", "(error object is a nil value)\n"},
        // Library errors: the position at once, the message at the end of the run.
        {"print('a')\nt.int()", "", "a\n[string \"print('a')...\"]:2: Incorrect argument count.\n"},
        {"t.uint('5')", "", "[string \"t.uint('5')\"]:1: Incorrect argument type.\n"},
        {"t.str(5)", "", "[string \"t.str(5)\"]:1: Incorrect argument type.\n"},
        {"print(pcall(t.int)) print('on')", "", "false\tIncorrect argument count.\non\n"},
        {"print(pcall(function() t.int() end))", "", "[string \"print(pcall(function() t.int() end))\"]:1: false\tIncorrect argument count.\n"},
        {"print(t.str('ab\\0cd'))", "", "2\n"},
        {"print(xpcall(function(a, b) return a + b end, print, 1, 2))", "", "true\t3\n"},
        {"print(xpcall(function() error('e', 0) end, function(m) return m .. '!' end))", "", "false\te!\n"},
        {"print(pcall(t.throw))", "", "false\tfailed inside\n"},
        {"local x = t.table() print(x[5], x[6], x[7], x[8], x[9])", "", "0\t10\t20\t0\tnil\n"},
        {"local x = t.strings() print(#x, x[1], x[2])", "", "2\ta\tbc\n"},
        {"", "", ""},
        // os.exit ends the script, never the program.
        {"print('a') os.exit(1) print('b')", "", "a\n"},
    };
    // Each case gets its own request and capture; the code text is streamed into the failure
    // message so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, run_captured(code(c.code, c.argument))) << c.code;
}

TEST(ScriptRun, NumbersAreReadSafely)
{
    struct {
        const char* call;
        const char* expected;
    } cases[] = {
        {"t.uint(-1)", "4294967295"},      {"t.uint(0x1FFFFFFFF)", "4294967295"},
        {"t.uint(0x100000005)", "5"},      {"t.uint(2.9)", "2"},
        {"t.uint(0/0)", "0"},              {"t.uint(2^70)", "4294967295"},
        {"t.uint(-2^70)", "0"},            {"t.uint(1/0)", "4294967295"},
        {"t.int(-2.9)", "-2"},             {"t.int(2^40)", "2147483647"},
        {"t.int(-2^70)", "-2147483648"},   {"t.int(0/0)", "0"},
    };
    std::string program;
    std::string expected;
    for (const auto& c : cases) {
        // All calls form one program, checked in one run; '%.0f' prints the pushed number without
        // a fraction, e.g. t.uint(2.9) prints "2".
        program += std::string("print(string.format('%.0f', ") + c.call + "))\n";
        expected += std::string(c.expected) + "\n";
    }
    EXPECT_EQ(expected, run_captured(code(program)));
}

TEST(ScriptRun, ScriptFileWithArguments)
{
    testing_support::temp_dir dir;
    std::string path = dir.file("a.lua");
    // arg[0] is the path and not the first vararg, and select('#', ...) prints 0, so the file gets
    // no varargs.
    testing_support::write_file(path, "print(arg[0] == ..., arg[1], arg[2])\nprint(select('#', ...))\n");
    script_request r;
    r.script_path = path;
    r.argument = "one two";
    // Ignored: a set script_path takes the place of the code text.
    r.code_text = "print('not this')";
    std::string out = run_captured(r);
    EXPECT_EQ("false\tone\ttwo\n0\n", out);

    // A missing file reports a message containing "cannot open" that ends with a newline, like
    // other errors.
    r.script_path = dir.file("missing.lua");
    out = run_captured(r);
    EXPECT_NE(std::string::npos, out.find("cannot open")) << out;
    EXPECT_EQ('\n', out.back());
}

namespace {

// Receives WM_SCRIPT_END in a message-only window and records the run ids.
struct end_window {
    // HWND_MESSAGE makes a hidden message-only window; the built-in STATIC class needs no
    // registration.
    HWND hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~end_window() { DestroyWindow(hwnd); }
    // Waits for the end message of run id; false after the time-out.
    bool wait_end(unsigned id, DWORD ms = 30000)
    {
        DWORD start = GetTickCount();
        MSG msg;
        // The unsigned difference of tick counts stays right when the counter wraps.
        while (GetTickCount() - start < ms) {
            // PM_REMOVE also drops end messages of other run ids; only a matching wParam ends the
            // wait.
            while (PeekMessageA(&msg, hwnd, WM_SCRIPT_END, WM_SCRIPT_END, PM_REMOVE))
                if (msg.wParam == id)
                    return true;
            Sleep(5);
        }
        return false;
    }
};

// Waits until the captured output holds text (the pump still running); the output
// seen so far.
std::string wait_for_output(stdio_capture& capture, std::string& seen, const std::string& text)
{
    DWORD start = GetTickCount();
    tarno::bridge::chunk_queue::chunk c;
    // Gives up after 30 s and returns whatever came, so the caller's comparison shows the partial
    // output.
    while (seen.find(text) == std::string::npos && GetTickCount() - start < 30000) {
        // Drains every chunk queued so far before sleeping again, so seen keeps the order of the
        // output.
        while (capture.window_side().pop_output(c))
            seen.append(c.begin(), c.end());
        Sleep(5);
    }
    return seen;
}

} // namespace

TEST(ScriptThread, StopEndsEndlessLoopsAlsoWhenTheyCatchErrors)
{
    // The loops also catch the stop: with pcall, through a stack overflow that pcall absorbs, and
    // with an xpcall handler that itself loops.
    const char* loops[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local function f() return f() end while true do pcall(f) end",
        "while true do xpcall(function() while true do end end, function(e) return e end) end",
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
    };
    for (const char* loop : loops) {
        end_window w;
        stdio_capture capture;
        script_thread worker;
        // The returned id is what the end message carries in wParam.
        unsigned id = worker.start(code(std::string("print('go') ") + loop), w.hwnd);
        // Stopped once it runs its loop.
        std::string seen;
        ASSERT_EQ("go\n", wait_for_output(capture, seen, "go\n")) << loop;
        EXPECT_FALSE(worker.has_finished()) << loop;
        DWORD start = GetTickCount();
        // Passing means the stop returned true within 10 s, however the loop catches errors.
        EXPECT_TRUE(worker.stop_serving(false));
        EXPECT_LT(GetTickCount() - start, 10000u) << loop;
        EXPECT_TRUE(w.wait_end(id)) << loop;
        // Output already drained by wait_for_output plus whatever came after it.
        std::string out = seen + capture.finish();
        EXPECT_EQ(0u, out.find("go\n")) << out;
        EXPECT_NE(std::string::npos, out.find("interrupted!\n")) << out;
        // After the stop no script counts as running.
        EXPECT_EQ(nullptr, running_script());
    }
}

TEST(ScriptThread, EachRunEndsWithItsOwnId)
{
    end_window w;
    stdio_capture capture;
    script_thread worker;
    unsigned first = worker.start(code("print('one')"), w.hwnd);
    DWORD start = GetTickCount();
    while (!worker.has_finished() && GetTickCount() - start < 30000)
        Sleep(5);
    // The first run's end is still queued; the second run's end is told apart.
    unsigned second = worker.start(code(""), w.hwnd);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, worker.run_id());
    MSG msg;
    // The first run's end was never peeked, so it is still first in the queue.
    ASSERT_TRUE(PeekMessageA(&msg, w.hwnd, WM_SCRIPT_END, WM_SCRIPT_END, PM_REMOVE));
    EXPECT_EQ(first, msg.wParam);
    // The stale end neither joins nor stops the second run.
    EXPECT_FALSE(worker.end_run(static_cast<unsigned>(msg.wParam)));
    EXPECT_TRUE(worker.is_running());
    EXPECT_TRUE(w.wait_end(second));
    // The matching id returns true and ends the run, so is_running turns false.
    EXPECT_TRUE(worker.end_run(second));
    EXPECT_FALSE(worker.is_running());
    EXPECT_EQ("one\n", capture.finish());
}

namespace {
// Global because t_send, as a plain C function, has no other way to reach the window.
HWND g_ui_window;
// Calls the UI thread synchronously for ever, as editing functions do.
int t_send(lua_State*)
{
    // SendMessageA returns only once the window's own thread handles the message. That thread is
    // the test thread, which handles it only while serving messages, e.g. inside PeekMessage.
    SendMessageA(g_ui_window, WM_NULL, 0, 0);
    return 0;
}
const luaL_Reg t_send_functions[] = {{"send", t_send}, {nullptr, nullptr}};
} // namespace

TEST(ScriptThread, StoppingAScriptThatWaitsForTheUiThreadGetsThrough)
{
    end_window w;
    g_ui_window = w.hwnd;
    stdio_capture capture;
    script_thread worker;
    script_request r = code("print('go') while true do t.send() end");
    // A third table under "t" adds send to the same module table.
    r.modules.push_back({"t", t_send_functions});
    worker.start(r, w.hwnd);
    std::string seen;
    ASSERT_EQ("go\n", wait_for_output(capture, seen, "go\n"));
    DWORD start = GetTickCount();
    // A new start stops the running script first, serving its sends meanwhile.
    unsigned id = worker.start(code("print('next')"), w.hwnd);
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_TRUE(w.wait_end(id));
    // The end message arrived first, so this join only waits for the thread to exit.
    worker.join();
    std::string out = capture.finish();
    // The stopped run's message comes before the next run's output, never after it.
    EXPECT_NE(std::string::npos, out.find("interrupted!\nnext\n")) << out;
}

TEST(ScriptThread, DestroyingAWorkerStopsItsRunWithoutDeadlock)
{
    end_window w;
    g_ui_window = w.hwnd;
    stdio_capture capture;
    DWORD start;
    {
        // Its destructor at the closing brace must stop the run that is blocked in t.send.
        script_thread worker;
        script_request r = code("print('go') while true do t.send() end");
        r.modules.push_back({"t", t_send_functions});
        worker.start(r, w.hwnd);
        std::string seen;
        ASSERT_EQ("go\n", wait_for_output(capture, seen, "go\n"));
        // Timed just before the destructor runs.
        start = GetTickCount();
    }
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_NE(std::string::npos, capture.finish().find("interrupted!"));
}

TEST(ScriptThread, InterruptedNamesOnlyTheInnermostPosition)
{
    struct {
        const char* script;
        int line; // where the stop is reported
    } cases[] = {
        {"print('go')\nwhile true do end\n", 2},
        {"local function spin()\n  while true do end\nend\nprint('go')\nspin()\n", 2},
        {"local function spin()\n  while true do end\nend\nlocal function outer()\n  spin()\nend\n"
         "print('go')\nouter()\n",
         2},
        // Stopped in a C function or at its call or return: the line of its Lua caller.
        {"local function spin()\n  while true do string.rep('x', 3) end\nend\nprint('go')\nspin()\n", 2},
        // Caught by the script, then stopped again where it goes on.
        {"local function spin()\n  while true do end\nend\nprint('go')\nwhile true do\n  pcall(spin)\nend\n", 6},
    };
    testing_support::temp_dir dir;
    for (const auto& c : cases) {
        testing_support::write_file(dir.file("loop.lua"), c.script);
        script_request r = code("");
        r.script_path = dir.file("loop.lua");
        stdio_capture capture;
        script_thread worker;
        // No window, so no end message is posted; the test relies on stop_serving to wait for the
        // end.
        worker.start(r, nullptr);
        std::string seen;
        ASSERT_EQ("go\n", wait_for_output(capture, seen, "go\n")) << c.script;
        worker.stop_serving(false);
        std::string out = capture.finish();
        // The chunk name ends in loop.lua, so only the tail of the position is compared.
        std::string tail = "loop.lua:" + std::to_string(c.line) + ": interrupted!\n";
        ASSERT_GE(out.size(), tail.size()) << out;
        EXPECT_EQ(tail, out.substr(out.size() - tail.size())) << c.script;
        // One position only, and the message once.
        EXPECT_EQ(out.find("loop.lua:"), out.rfind("loop.lua:")) << out;
        EXPECT_EQ(out.find("interrupted!"), out.rfind("interrupted!")) << out;
    }
}

TEST(ScriptThread, PrintedOutputKeepsItsOrderWithEverythingElseWritten)
{
    std::string numbers;
    // 2000 numbered lines give a long stream whose order through the output queue is checked line
    // by line.
    for (int i = 1; i <= 2000; ++i)
        numbers += std::to_string(i) + "\n";
    struct {
        const char* code;
        std::string expected;
    } cases[] = {
        {"print(1) io.write('a') print(2, nil, true)", "1\na2\tnil\ttrue\n"},
        {"print('x') io.stderr:write('e\\n') print('y') io.stdout:write('z')", "x\ne\ny\nz"},
        {"for i = 1, 3 do print(string.format('%02d', i)) end t.other() print(t.int(7))", "01\n02\n03\n7\n"},
        {"for i = 1, 2000 do print(i) end io.write('end')", numbers + "end"},
        {"print('before') error('boom', 0)", "before\nboom\n"},
        {"print('a') print(pcall(print, setmetatable({}, {__tostring = function() return {} end})))",
         "a\nfalse\t'tostring' must return a string to 'print'\n"},
        {"setmetatable({}, {__gc = function() print('gc') end}) print('last')", "last\ngc\n"},
        {"print('a') os.exit() print('b')", "a\n"},
        // Long texts come whole and in their place.
        {"print('a') io.stderr:write('b') error(string.rep('e', 100000), 0)", "a\nb" + std::string(100000, 'e') + "\n"},
        {"io.write('a') print(string.rep('p', 2097151)) io.write('z')", "a" + std::string(2097151, 'p') + "\nz"},
    };
    for (const auto& c : cases) {
        end_window w;
        stdio_capture capture;
        script_thread worker;
        unsigned id = worker.start(code(c.code), w.hwnd);
        ASSERT_TRUE(w.wait_end(id)) << c.code;
        worker.join();
        std::string out = capture.finish();
        // Only the first 200 characters are printed on failure, as some outputs run to about 2
        // MiB.
        EXPECT_TRUE(c.expected == out) << c.code << "\n" << out.substr(0, 200);
    }
}

TEST(ScriptThread, PrintedOutputShowsWhileTheScriptComputesOrWaits)
{
    // Running Lua code, running math calls, blocked on the UI thread, and blocked in a read.
    const char* scripts[] = {
        "print('early') while true do end",
        "print('early') local s = 0 while true do s = s + math.sin(s) end",
        "print('early') while true do t.send() end",
        "print('early') print(io.read())",
    };
    for (const char* script : scripts) {
        end_window w;
        g_ui_window = w.hwnd;
        stdio_capture capture;
        script_thread worker;
        script_request r = code(script);
        r.modules.push_back({"t", t_send_functions});
        worker.start(r, w.hwnd);
        std::string seen;
        EXPECT_EQ("early\n", wait_for_output(capture, seen, "early\n")) << script;
        // As the console stops a run: the request, then end of input for a read.
        worker.interrupt();
        // Reopening the captured standard input ends a pending io.read, so the run can reach its
        // stop.
        capture.stdio().reopen();
        worker.stop_serving(false);
        // Collects the rest so the next case starts from an empty capture.
        capture.finish();
    }
}
