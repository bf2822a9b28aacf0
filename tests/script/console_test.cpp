#include "bridge/std_stream_pipes.h"
#include "script/console_commands.h"
#include "script/console_line.h"
#include "script/console_loop.h"
#include "thread/easy_thread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace tarno::script;

namespace {

struct recording_host : console_host {
    std::string printed;
    std::vector<console_run> runs;
    std::vector<std::string> commands;
    void print(const std::string& text) override { printed += text; }
    std::string run_command(const std::string& line) override
    {
        commands.push_back(line);
        return "out:" + line + "\n";
    }
    void run_script(const console_run& run) override { runs.push_back(run); }
};

struct host_scope {
    recording_host host;
    host_scope() { set_console_host(&host); }
    ~host_scope() { set_console_host(nullptr); }
};

// Feeds bytes to a fresh editor; answers the last result, the buffer and the echo.
struct edit_result {
    console_read_result result;
    std::string buffer, echo;
};
edit_result edit(const std::string& bytes, std::string buffer = "")
{
    console_line_editor editor;
    edit_result r{console_read_more, buffer, ""};
    for (unsigned char b : bytes) {
        r.result = editor.feed(b, r.buffer, r.echo);
        if (r.result != console_read_more) break;
    }
    return r;
}

} // namespace

TEST(ConsoleCommands, CodeEachCommandBuilds)
{
    struct Case {
        std::string line;
        std::string code; // "" : no run
        std::string printed;
    } cases[] = {
        {"jump 100", "dovra.set_cur(256)", ""},
        {"j 1+1", "dovra.set_cur(2)", ""},
        {"> zz", "dovra.set_cur(0)", ""}, // not an expression: 0
        {"j+ -10", "dovra.set_cur(dovra.get_cur()+-16)", ""},
        {"+ 8", "dovra.set_cur(dovra.get_cur()+8)", ""},
        {"find 0 0x41 \"ab\"", "dovra.find(0, 0x41, \"ab\")", ""},
        {"f 10 \"a b\" 3", "dovra.find(16, \"a b\", 3)", ""},        // a quoted item keeps its blank
        {"# 0 \"x\\\" y\"", "dovra.find(0, \"x\\\" y\")", ""},
        {"find 0 41", "dovra.find(0, 41)", ""},                       // items stay Lua text
        {"findstr 0 ab", "dovra.find(0, \"ab\")", ""},
        {"fs 2 a\"b\\c", "dovra.find(2, \"a\\034b\\092c\")", ""},     // quote and backslash escaped
        {"fs 0 \x95\x5C", "dovra.find(0, \"\\149\\092\")", ""},       // the trail byte 0x5C too
        {"select 10 20", "dovra.set_sel(16, 32)", ""},
        {"sel 0 -1", "dovra.set_sel(0, -1)", ""},
        {"exe print(1)", "print(1)", ""},
        {"  exe  print(1)", " print(1)", ""},                         // one separator after the word
        {"exe\tx = 1", "x = 1", ""},
        {"jump", "", "usage : jump [address]\n"},
        {"jump 1 2", "", "usage : jump [address]\n"},
        {"jump+", "", "usage : jump+ [address]\n"},
        {"find 0", "", "usage : find [address [data]+]\n"},
        {"findstr 0", "", "usage : findstr [address string]\n"},
        {"findstr 0 a b", "", "usage : findstr [address string]\n"},
        {"select 0", "", "usage : select [address length]\n"},
        {"HELP", "", "HELP: Invalid command.\n"},
        {"lua", "", "usage : lua [script [argument]*]\n"},
        {"calc", "", "usage : calc [formula]\n"},
        {"calc 1 + 2", "", "= 0x3(H) 3(D) 03(O)\n"},
        {"c -1", "", "= 0xffffffffffffffff(H) -1(D) 01777777777777777777777(O)\n"},
        {"calc 1 +", "", "Invalid formula.\n"},
        {"!", "", "usage : ! [command]\n"},
    };
    for (const Case& c : cases) {
        host_scope s;
        console_dispatch(console_commands, c.line.c_str());
        if (c.code.empty()) {
            EXPECT_TRUE(s.host.runs.empty()) << c.line;
        } else {
            ASSERT_EQ(s.host.runs.size(), 1u) << c.line;
            EXPECT_EQ(s.host.runs[0].code_text, c.code) << c.line;
            EXPECT_FALSE(s.host.runs[0].set_request) << c.line; // path and arguments of Run stay
            EXPECT_FALSE(s.host.runs[0].print_end) << c.line;
        }
        EXPECT_EQ(s.host.printed, c.printed) << c.line;
    }
}

TEST(ConsoleCommands, LuaSetsTheRequestAndExternalCommandsRun)
{
    host_scope s;
    console_dispatch(console_commands, "lua test.lua");
    console_dispatch(console_commands, "lua a.lua x  y");
    ASSERT_EQ(s.host.runs.size(), 2u);
    EXPECT_TRUE(s.host.runs[0].set_request);
    EXPECT_TRUE(s.host.runs[0].print_end);
    EXPECT_EQ(s.host.runs[0].script_path, "test.lua");
    EXPECT_EQ(s.host.runs[0].argument, "");
    EXPECT_EQ(s.host.runs[0].code_text, "");
    EXPECT_EQ(s.host.runs[1].argument, "x y ");

    console_dispatch(console_commands, "!dir /w");
    console_dispatch(console_commands, "! echo  hi");
    ASSERT_EQ(s.host.commands.size(), 2u);
    EXPECT_EQ(s.host.commands[0], "dir /w ");
    EXPECT_EQ(s.host.commands[1], "echo hi ");
    EXPECT_EQ(s.host.printed, "out:dir /w \nout:echo hi \n");
}

TEST(ConsoleCommands, DispatchResultsAndHelp)
{
    host_scope s;
    EXPECT_EQ(console_dispatch(console_commands, nullptr), -10);
    EXPECT_EQ(console_dispatch(nullptr, "help"), -20);
    EXPECT_EQ(console_dispatch(console_commands, " \t "), -30);
    EXPECT_EQ(console_dispatch(console_commands, "nosuch 1"), -40);
    EXPECT_EQ(s.host.printed, "nosuch: Invalid command.\n");
    s.host.printed.clear();
    EXPECT_EQ(console_dispatch(console_commands, "?"), 0);
    std::string help = s.host.printed;
    EXPECT_EQ(help.rfind("cmd are:\n\t!\t", 0), 0u);
    EXPECT_NE(help.find("\thelp\t"), std::string::npos);
    EXPECT_NE(help.find("\tselect\t"), std::string::npos);
    EXPECT_EQ(help.find("\tsel\t"), std::string::npos); // aliases have no help
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 11);
}

TEST(ConsoleLine, EditorTable)
{
    struct Case {
        std::string bytes, start;
        console_read_result result;
        std::string buffer, echo;
    } cases[] = {
        {"ab\r\n", "", console_read_line, "ab\r\n", "ab\r\n"},               // each byte as it is read
        {"abc\x08", "", console_read_more, "ab", "abc\b \b"},
        {"\x08", "", console_read_more, "", ""},                              // the prompt stays
        {"a\x82\xA0\x08", "", console_read_more, "a", "a\x82\xA0\b\b\033[K"}, // both bytes of a double-byte character
        {"\x95\x5C\x08", "", console_read_more, "", "\x95\x5C\b\b\033[K"},
        {"\x08", "\x82", console_read_more, "", "\b \b"},                    // a lone lead byte is one byte
        {"\x1BOx", "", console_read_more, "x", "x"},                          // ESC then not [: dropped
        {"\x1B[Cy", "", console_read_more, "y", "y"},
    };
    for (const Case& c : cases) {
        edit_result r = edit(c.bytes, c.start);
        EXPECT_EQ(r.result, c.result) << c.bytes;
        EXPECT_EQ(r.buffer, c.buffer) << c.bytes;
        EXPECT_EQ(r.echo, c.echo) << c.bytes;
    }
    console_line_editor editor;
    std::string buffer, echo;
    EXPECT_EQ(editor.feed(-1, buffer, echo), console_read_end);
}

TEST(ConsoleLine, HistoryKeepsSixtyFourLinesAndSkipsBlankOnes)
{
    console_history_clear();
    for (int i = 0; i < 65; ++i) console_history_add("cmd " + std::to_string(i));
    console_history_add("   ");
    console_history_add("");
    std::string oldest;
    for (int i = 0; i < 70; ++i) oldest = console_history_browse(true);
    EXPECT_EQ(oldest, "cmd 1"); // "cmd 0" is gone
    EXPECT_EQ(console_history_browse(false), "cmd 2");
    for (int i = 0; i < 70; ++i) console_history_browse(false);
    EXPECT_EQ(console_history_browse(false), "");
    EXPECT_EQ(console_history_browse(true), "cmd 64");

    // Up and Down through the editor replace the line and clear the row first.
    console_history_add("jump 10");
    edit_result up = edit("\x1B[A", "partial");
    EXPECT_EQ(up.result, console_read_recalled);
    EXPECT_EQ(up.buffer, "jump 10");
    EXPECT_EQ(up.echo, "\r\033[K");
    edit_result down = edit("\x1B[B", "jump 10");
    EXPECT_EQ(down.buffer, "");
    console_history_clear();
}

namespace {

// A host whose runs start and end between two looks of the console: never busy,
// only its count of runs moves.
struct quick_runs_host : console_host {
    std::mutex lock;
    std::string printed;
    std::atomic<unsigned> started{0};
    void print(const std::string& text) override
    {
        std::lock_guard<std::mutex> hold(lock);
        printed += text;
    }
    std::string run_command(const std::string&) override { return ""; }
    void run_script(const console_run&) override {}
    unsigned runs() const override { return started.load(); }
    size_t prompts()
    {
        std::lock_guard<std::mutex> hold(lock);
        size_t n = 0;
        for (size_t at = printed.find(console_prompt); at != std::string::npos;
             at = printed.find(console_prompt, at + 1))
            ++n;
        return n;
    }
};

bool wait_prompts(quick_runs_host& host, size_t count)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(10))
        if (host.prompts() >= count)
            return true;
    return false;
}

} // namespace

// A script that starts and ends before the console thread looks whether a run
// holds standard input still leaves the console's prompt after its output.
TEST(ConsoleLoop, PromptsAgainAfterARunThatEndedBeforeItLooked)
{
    quick_runs_host host;
    set_console_host(&host);
    tarno::bridge::operation_write_to_stdin input;
    ASSERT_TRUE(input.open());
    static const console_command no_commands[] = {{nullptr, nullptr, nullptr}};
    tarno::thread::easy_thread console;
    console.start(&console_thread_proc, const_cast<console_command*>(no_commands));
    EXPECT_TRUE(wait_prompts(host, 1));
    for (unsigned run = 1; run <= 3; ++run) {
        // A run began and ended: its fresh standard input ends the console's read.
        ++host.started;
        ASSERT_TRUE(input.reopen());
        EXPECT_TRUE(wait_prompts(host, 1 + run)) << "after run " << run;
    }
    console.interrupt();
    input.close();
    console.join();
    set_console_host(nullptr);
    EXPECT_EQ(host.prompts(), 4u);
}

// Standard input is the process's: with two consoles in one process the console's
// read may wait on the other one's pipe, whose writer stays open. A stop still
// ends the console's thread, so the window that stops it never waits for good.
TEST(ConsoleLoop, AStopEndsAReadOfAnotherConsolesInput)
{
    quick_runs_host host;
    set_console_host(&host);
    tarno::bridge::operation_write_to_stdin own, other;
    ASSERT_TRUE(own.open());
    ASSERT_TRUE(other.open());
    static const console_command no_commands[] = {{nullptr, nullptr, nullptr}};
    tarno::thread::easy_thread console;
    console.start(&console_thread_proc, const_cast<console_command*>(no_commands));
    EXPECT_TRUE(wait_prompts(host, 1));
    console.interrupt();
    EXPECT_EQ(WaitForSingleObject(static_cast<HANDLE>(console.native_handle()), 10000), WAIT_OBJECT_0);
    other.close();
    own.close();
    console.join();
    set_console_host(nullptr);
}

namespace {

// A host whose run begins (marked busy, then a fresh standard input, as the window
// starts one) while the console prints its first prompt: between the console's
// look whether a run holds standard input and its taking of standard input.
struct run_at_prompt_host : quick_runs_host {
    tarno::bridge::operation_write_to_stdin* input = nullptr;
    HANDLE free = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    std::atomic<bool> running{false};
    ~run_at_prompt_host() override { CloseHandle(free); }
    void print(const std::string& text) override
    {
        // The run is on its way before the prompt counts as shown.
        if (started.load() == 0) {
            running = true;
            ResetEvent(free);
            ++started;
            input->reopen();
        }
        quick_runs_host::print(text);
    }
    bool busy() const override { return running.load(); }
    void* free_event() const override { return free; }
    // A run that read nothing ends without touching standard input.
    void end_run()
    {
        running = false;
        SetEvent(free);
    }
};

} // namespace

TEST(ConsoleLoop, PromptsAfterARunThatBeganAsItPrompted)
{
    run_at_prompt_host host;
    tarno::bridge::operation_write_to_stdin input;
    ASSERT_TRUE(input.open());
    host.input = &input;
    set_console_host(&host);
    static const console_command no_commands[] = {{nullptr, nullptr, nullptr}};
    tarno::thread::easy_thread console;
    console.start(&console_thread_proc, const_cast<console_command*>(no_commands));
    EXPECT_TRUE(wait_prompts(host, 1));
    host.end_run();
    EXPECT_TRUE(wait_prompts(host, 2)) << "no prompt after the run's end";
    console.interrupt();
    input.close();
    console.join();
    set_console_host(nullptr);
}
