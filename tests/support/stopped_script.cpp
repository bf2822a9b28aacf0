// Sockets before windows.h.
#include <winsock2.h>

#include "stopped_script.h"

#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace testing_support {

namespace {

const WPARAM lua_stop = 42003, file_save = 57603;

// A TCP port on the loopback address that takes connections without blocking.
struct tcp_listener {
    SOCKET socket = INVALID_SOCKET;
    int port = 0;
    tcp_listener()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof a;
        if (bind(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(socket, 64) == 0 &&
            getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port = ntohs(a.sin_port);
        u_long nonblocking = 1;
        ioctlsocket(socket, FIONBIO, &nonblocking);
    }
    ~tcp_listener()
    {
        closesocket(socket);
        WSACleanup();
    }
    // The connections made since the last call (taken and closed).
    int take_all()
    {
        int n = 0;
        for (SOCKET s; (s = accept(socket, nullptr, nullptr)) != INVALID_SOCKET; ++n)
            closesocket(s);
        return n;
    }
};

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The console's text with the line breaks of its screen taken out.
std::string console_text(HWND console)
{
    std::string text = terminal_text(console);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

bool wait_until(const std::function<bool()>& done)
{
    return wait_condition(done, wait_limit_ms);
}

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files a stopped run is asked to change: a file to delete, rename or open
// for writing, the names it would create, and the file it made its default
// output before the stop. The check: none of them changed.
struct reachable_files {
    std::string victim, created, renamed, out;
    explicit reachable_files(const temp_dir& dir)
        : victim(dir.file("victim.txt")), created(dir.file("created.txt")), renamed(dir.file("renamed.txt")),
          out(dir.file("out.txt"))
    {
        write_file(victim, "victim");
    }
    // Lua locals of the same names.
    std::string lua_locals() const
    {
        return "local victim, created, renamed, out = [[" + victim + "]], [[" + created + "]], [[" + renamed +
               "]], [[" + out + "]]\n";
    }
    void expect_unchanged() const
    {
        EXPECT_EQ(read_file(victim), "victim");
        EXPECT_FALSE(exists(created));
        EXPECT_FALSE(exists(renamed));
        EXPECT_EQ(read_file(out), "");
    }
};

// The calls of io and os that reach a file, a command or the environment, each a
// Lua function that does it once. Those that write would change one of the
// reachable files, the default output (made out before the stop) or the file the
// run opened for writing before the stop (own, whose buffered text only the run's
// close may write); the others would answer.
struct named_function {
    const char* what;
    const char* function; // Lua
};
const named_function reaching_calls[] = {
    {"io.open", "function() return io.open(created, 'w') end"},
    {"io.popen", "function() return io.popen('cmd /c echo x>\"' .. created .. '\"') end"},
    {"io.tmpfile", "io.tmpfile"},
    {"io.close", "function() return io.close() end"},
    {"io.flush", "io.flush"},
    {"io.write", "function() return io.write('x') end"},
    {"io.read", "function() return io.read('*a') end"},
    {"io.lines", "function() return io.lines(victim) end"},
    {"io.input", "function() return io.input(victim) end"},
    {"io.output", "function() return io.output(victim) end"},
    {"os.execute", "function() return os.execute('cmd /c echo x>\"' .. created .. '\"') end"},
    {"os.remove", "function() return os.remove(victim) end"},
    {"os.rename", "function() return os.rename(victim, renamed) end"},
    {"os.tmpname", "os.tmpname"},
    {"os.getenv", "function() return os.getenv('PATH') end"},
    {"os.setlocale", "function() return os.setlocale('C') end"},
    {"file:read", "function() return reading:read('*a') end"},
    {"file:lines", "function() return reading:lines() end"},
    {"file:seek", "function() return reading:seek('set') end"},
    {"lines iterator", "iterator"},
    {"file:write", "function() return own:write('x') end"},
    {"file:flush", "function() return own:flush() end"},
    {"file:setvbuf", "function() return own:setvbuf('no') end"},
    {"file:close", "function() return own:close() end"},
};

// What a call is made in, a Lua function of the call answering as pcall does: in
// a finalizer, Lua's hooks are off, and so they are in a library function's
// callback there; a coroutine made there has the run's hook.
const named_function call_contexts[] = {
    {"pcall", "pcall"},
    {"coroutine", "function(f) return coroutine.resume(coroutine.create(f)) end"},
    {"table.sort comparator", "function(f) return pcall(table.sort, {1, 2, 3}, function(a, b) f() return a < b end) end"},
    {"string.gsub function", "function(f) return pcall(string.gsub, 'ab', '%w', function() f() end) end"},
};
const int context_count = sizeof call_contexts / sizeof call_contexts[0];
const int call_count = sizeof reaching_calls / sizeof reaching_calls[0];

// Starts the program on d.bin (letters) in dir with settings.ini holding
// ini_lines and finds its console (shown by the frame command show_console when
// that is not 0); console stays null when none came.
void start_with_console(const char* program, const temp_dir& dir, const std::string& ini_lines,
                        unsigned show_console, PROCESS_INFORMATION& process, HWND& frame, HWND& console)
{
    const std::string ini = dir.file("settings.ini");
    write_file(ini, "[dovra\\Option]\r\n" + ini_lines);
    frame = start_program_on_letters(program, " -ini \"" + ini + "\"", dir.file("d.bin"), process);
    if (!frame)
        return;
    if (show_console)
        PostMessageA(frame, WM_COMMAND, show_console, 0);
    wait_until([&] { return (console = child_of_class(frame, "term#Control")) != nullptr; });
}

// Lua that sets up the files the calls use (own is there already) and the tables
// calls and contexts of {name, function}.
std::string reaching_setup()
{
    std::string lua = "local reading, iterator = io.open(victim), io.open(victim):lines()\n"
                      "io.input(victim) io.output(out)\n"
                      "local calls = {\n";
    for (const auto& c : reaching_calls)
        lua += std::string("  {'") + c.what + "', " + c.function + "},\n";
    lua += "}\nlocal contexts = {\n";
    for (const auto& c : call_contexts)
        lua += std::string("  {'") + c.what + "', " + c.function + "},\n";
    return lua + "}\n";
}
} // namespace

void expect_stopped_scripts_reach_nothing(const char* program, const std::string& ini_lines, unsigned show_console)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini"), data = dir.file("d.bin");
    const std::string count = dir.file("count.txt");
    const reachable_files files(dir);
    std::string beat, halt, own;
    tcp_listener listener;
    ASSERT_NE(listener.port, 0);
    PROCESS_INFORMATION process = {};
    HWND frame = nullptr, console = nullptr;
    start_with_console(program, dir, ini_lines, show_console, process, frame, console);
    ASSERT_NE(console, nullptr);

    // The byte at offset i of the data as a string (empty when the data is shorter);
    // of the data file as it is, or as a Save through the program left it.
    auto byte_at = [](const std::string& bytes, size_t i) {
        return i < bytes.size() ? bytes.substr(i, 1) : std::string();
    };
    auto saved_byte = [&](size_t i) { return byte_at(read_file(data), i); };
    auto saving_byte = [&](size_t i) { return byte_at(saved_through(frame, data), i); };
    auto beats = [&] { return std::atoi(read_file(beat).c_str()); };
    auto lines = [&] { return count_of(read_file(count), "\n"); };
    auto box_shown = [&] { return find_window(process.dwProcessId, "#32770", true) != nullptr; };
    // The console takes a command once it prompted for it: it prompts once at the
    // start and once more after each command, when that is done (a run it started
    // has ended or was stopped; the load's message may follow the first prompt on
    // its line). A command typed earlier would be read only at that prompt, and
    // whatever the user did meanwhile would come before it.
    int prompts = 1, ended = 0;
    auto idle = [&] {
        const std::string text = console_text(console);
        return count_of(text, ">") == prompts && count_of(text, "script end.") == ended;
    };
    auto command = [&](const std::string& line) {
        EXPECT_TRUE(wait_until(idle)) << terminal_text(console);
        type_into(console, line + "\r");
        ++prompts;
    };
    auto run = [&](const std::string& name, const std::string& code) {
        write_file(dir.file(name), code);
        command("lua " + dir.file(name));
        ++ended;
    };
    // A run whose finalizer loops without end: it tells that it goes round (a
    // count in the beat file, every 50 ms or so, as long as it can write files),
    // knows once it was stopped (stopped), and, once the halt file is there, goes
    // round once more and returns. The run then ends, and its close writes out
    // what it wrote into its own file before the stop ("closed", held in the
    // file's buffer). Nothing else of a stopped run tells the test anything: the
    // halt file is seen through loadfile, which only reads.
    auto zombie = [&](const std::string& setup, const std::string& loop) {
        return "local beat, halt = [[" + beat + "]], [[" + halt + "]]\n" + files.lua_locals() +
               "local own = io.open([[" + own + "]], 'w') own:setvbuf('full') own:write('closed')\n" + setup +
               "local stopped = false\n"
               "setmetatable({}, {__gc = function()\n"
               "  local n, last, halted = 0, -1, false\n"
               "  while true do\n"
               "    if os.clock() - last > 0.05 then\n"
               "      last, n = os.clock(), n + 1\n"
               "      pcall(function() local f = io.open(beat, 'w') f:write(n) f:close() end)\n"
               "      if halted then return end\n"
               "      halted = loadfile(halt) ~= nil\n"
               "      stopped = not pcall(dovra.size)\n"
               "    end\n"
               "    " + loop + "\n"
               "  end\n"
               "end}) collectgarbage() while true do end\n";
    };
    // Runs the zombie, stops it and waits until the program has given it up.
    int abandoned = 0, zombies = 0;
    auto give_up = [&](const std::string& setup, const std::string& loop) {
        const std::string n = std::to_string(zombies++);
        beat = dir.file("beat" + n + ".txt");
        halt = dir.file("halt" + n + ".txt");
        own = dir.file("own" + n + ".txt");
        run("zombie.lua", zombie(setup, loop));
        // In the finalizer's loop (a read waits in its first round).
        if (!wait_until([&] { return beats() >= 1 || box_shown(); }))
            return false;
        listener.take_all();
        PostMessageA(console, WM_COMMAND, lua_stop, 0);
        ++abandoned;
        EXPECT_TRUE(wait_until([&] { return count_of(console_text(console), "abandoned") == abandoned; }))
            << terminal_text(console);
        // What it wrote into its own file before the stop waits for its close.
        EXPECT_EQ(read_file(own), "");
        return true;
    };
    struct row {
        std::string what;
        std::string setup; // before the finalizer
        std::string loop;  // one round of the finalizer's loop
    };
    std::vector<row> cases = {
        {"dovra.set", "", "pcall(dovra.set, 1, 0x41)"},
        {"dovra.get and marks", "", "pcall(dovra.get, 1) pcall(dovra.get_mark) pcall(dovra.set, 1, 0x41)"},
        {"eui.execute", "", "pcall(eui.execute, [[cmd /c echo x>>\"" + count + "\"]])"},
        {"os.execute", "", "pcall(os.execute, [[cmd /c echo x>>\"" + count + "\"]])"},
        {"io.popen", "", "pcall(function() io.popen([[cmd /c echo x>>\"" + count + "\"]]):close() end)"},
        {"wui.input", "", "pcall(wui.input, 'zombie')"},
        {"tcp.start and write", "",
         "pcall(tcp.start, '127.0.0.1', " + std::to_string(listener.port) + ", 0, 0) pcall(tcp.write, 'x')"},
        // Errors raised and caught without end; a read of standard input (it waits
        // for a line until the stop ends its input).
        {"error", "", "pcall(error, 'x')"},
        {"io.read", "", "io.read()"},
    };
    // Files, commands and the environment, from the stop on only, in each context.
    for (int i = 0; i < context_count; ++i)
        cases.push_back({std::string("files, ") + call_contexts[i].what, reaching_setup(),
                         "if stopped then for _, call in ipairs(calls) do contexts[" + std::to_string(i + 1) +
                             "][2](call[2]) end end"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(count.c_str());
        ASSERT_TRUE(give_up(c.setup, c.loop));

        // The user moves to offset 1 and, once the console prompts again, types a
        // byte while the loop goes round on; Save writes it.
        const char digit = static_cast<char>('1' + (&c - cases.data()) % 9);
        const std::string typed(1, static_cast<char>((digit - '0') * 0x11));
        command("j 1");
        EXPECT_TRUE(wait_until(idle)) << terminal_text(console);
        type_into(view_in(frame), std::string(2, digit));
        EXPECT_EQ(saving_byte(1), typed);
        listener.take_all();
        const int lines_after = lines();
        // The loop goes round once more after it saw the halt file, and returns;
        // the run's close writes what it wrote before the stop, and nothing more.
        write_file(halt, "");
        EXPECT_TRUE(wait_until([&] { return read_file(own) == "closed"; })) << read_file(own);
        EXPECT_EQ(read_file(own), "closed");
        EXPECT_EQ(lines(), lines_after);
        EXPECT_FALSE(box_shown());
        EXPECT_EQ(listener.take_all(), 0);
        files.expect_unchanged();
        // The loop changed nothing since: Save, there only after a change, writes
        // nothing (checked once the program has handled it), and the file keeps the
        // typed byte.
        const ULONGLONG written = last_written(data);
        PostMessageA(frame, WM_COMMAND, file_save, 0);
        EXPECT_NE(terminal_text_after_posted(console).find("j 1"), std::string::npos);
        EXPECT_EQ(last_written(data), written);
        EXPECT_FALSE(box_shown());
        EXPECT_EQ(saved_byte(1), typed);
    }

    // A new run starts, writes, and ends at its stop, as before.
    run("endless.lua", "dovra.set(3, 'Z') print('running') while true do end\n");
    EXPECT_TRUE(wait_until([&] { return console_text(console).find("running") != std::string::npos; }));
    EXPECT_EQ(saving_byte(3), "Z");
    PostMessageA(console, WM_COMMAND, lua_stop, 0);
    EXPECT_TRUE(wait_until([&] { return console_text(console).find("endless.lua:1: interrupted!") != std::string::npos; }))
        << terminal_text(console);
    EXPECT_TRUE(wait_until(idle)) << terminal_text(console);
    EXPECT_EQ(count_of(console_text(console), "abandoned"), abandoned);

    // A given-up run goes on calling while the program ends: it still ends
    // cleanly, with its settings written, and what the run wrote into its own file
    // before the stop is written too.
    ASSERT_TRUE(give_up("", "pcall(dovra.set, 1, 0x41) if stopped then pcall(os.remove, victim) end"));
    EXPECT_TRUE(wait_until(idle)) << terminal_text(console);
    EXPECT_EQ(close_program_discarding(frame, process), 0u);
    EXPECT_NE(read_file(ini).find("WinWidth="), std::string::npos);
    EXPECT_EQ(read_file(own), "closed");
    files.expect_unchanged();
}

void expect_io_calls_as_in_lua_and_refused_after_a_stop(const char* program, const std::string& ini_lines,
                                                        unsigned show_console)
{
    temp_dir dir;
    const std::string own = dir.file("own.txt");
    const reachable_files files(dir);
    PROCESS_INFORMATION process = {};
    HWND frame = nullptr, console = nullptr;
    start_with_console(program, dir, ini_lines, show_console, process, frame, console);
    ASSERT_NE(console, nullptr);
    int prompts = 1;
    auto run = [&](const std::string& name, const std::string& code) {
        EXPECT_TRUE(wait_until([&] { return count_of(console_text(console), ">") == prompts; }))
            << terminal_text(console);
        write_file(dir.file(name), code);
        type_into(console, "lua " + dir.file(name) + "\r");
        ++prompts;
    };

    // A wrong argument names the function and the script's place, as in Lua
    // itself: also for the functions cut off at a stop, and for file methods,
    // whose first argument is the file.
    const struct {
        const char* code;
        const char* error;
    } errors[] = {
        {"os.execute(true)", "call:1: bad argument #1 to 'execute' (string expected, got boolean)"},
        {"io.popen({})", "call:1: bad argument #1 to 'popen' (string expected, got table)"},
        {"os.remove()", "call:1: bad argument #1 to 'remove' (string expected, got no value)"},
        {"os.rename('a')", "call:1: bad argument #2 to 'rename' (string expected, got no value)"},
        {"os.getenv()", "call:1: bad argument #1 to 'getenv' (string expected, got no value)"},
        {"os.setlocale(1, 'x')", "call:1: bad argument #2 to 'setlocale' (invalid option 'x')"},
        {"io.open('x', 'zz')", "call:1: bad argument #2 to 'open' (invalid mode)"},
        {"io.close(1)", "call:1: bad argument #1 to 'close' (FILE* expected, got number)"},
        {"io.lines({})", "call:1: bad argument #1 to 'lines' (string expected, got table)"},
        {"io.input({})", "call:1: bad argument #1 to 'input' (FILE* expected, got table)"},
        {"io.output({})", "call:1: bad argument #1 to 'output' (FILE* expected, got table)"},
        {"io.read('x')", "call:1: bad argument #1 to 'read' (invalid option)"},
        {"io.write({})", "call:1: bad argument #1 to 'write' (string expected, got table)"},
        {"io.output(io.tmpfile()) io.write({})", "call:1: bad argument #1 to 'write' (string expected, got table)"},
        {"io.tmpfile():write({})", "call:1: bad argument #1 to 'write' (string expected, got table)"},
        {"io.tmpfile():read('x')", "call:1: bad argument #1 to 'read' (invalid option)"},
        {"io.tmpfile():seek('x')", "call:1: bad argument #1 to 'seek' (invalid option 'x')"},
        {"io.tmpfile():setvbuf('x')", "call:1: bad argument #1 to 'setvbuf' (invalid option 'x')"},
        {"io.tmpfile().write(1)", "call:1: bad argument #1 to 'write' (FILE* expected, got number)"},
        {"io.tmpfile():lines(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18)",
         "call:1: bad argument #16 to 'lines' (too many options)"},
        {"local f = io.tmpfile() f:close() f:write('a')", "call:1: attempt to use a closed file"},
        {"local f = io.tmpfile() f:write('a\\n') f:seek('set') for l in f:lines() do f:close() end",
         "call:1: file is already closed"},
        {"io.stdout:write({})", "call:1: bad argument #1 to 'write' (string expected, got table)"},
        // Called by pcall: no place, the name the function has in its library.
        {"error(select(2, pcall(os.execute, true)), 0)", "bad argument #1 to 'os.execute' (string expected, got boolean)"},
    };
    std::string lua = "for _, code in ipairs{\n";
    for (const auto& e : errors)
        lua += std::string("  [[") + e.code + "]],\n";
    run("errors.lua", lua + "} do print(select(2, pcall(load(code, '=call')))) io.output(io.stdout) end\n");
    EXPECT_TRUE(wait_until([&] { return count_of(console_text(console), ">") == prompts; })) << terminal_text(console);
    // One line each, in order.
    std::string printed;
    for (const auto& e : errors)
        printed += e.error;
    EXPECT_NE(console_text(console).find(printed), std::string::npos) << terminal_text(console);

    // A stopped run's finalizers, run at its close, make every call in each context
    // (and plainly, where the error ends the finalizer): each is refused with
    // "interrupted!" (one @ each); one that goes through says so.
    std::string closing = files.lua_locals() + "local own = io.open([[" + own +
                          "]], 'w') own:setvbuf('full') own:write('closed')\n" + reaching_setup() +
                          "table.insert(contexts, 1, {'plain', function(f) f() return true end})\n"
                          "local finalizers = {}\n"
                          "for _, c in ipairs(contexts) do\n"
                          "  for _, k in ipairs(calls) do\n"
                          "    finalizers[#finalizers + 1] = setmetatable({}, {__gc = function()\n"
                          "      local ok, message = c[2](k[2])\n"
                          "      if ok then print('REACHED ' .. c[1] .. ' ' .. k[1])\n"
                          "      elseif tostring(message):find('interrupted!$') then io.stdout:write('@')\n"
                          "      else print('UNEXPECTED ' .. c[1] .. ' ' .. k[1] .. ': ' .. tostring(message)) end\n"
                          "    end})\n"
                          "  end\n"
                          "end\n"
                          "print('READY') while true do end\n";
    run("closing.lua", closing);
    EXPECT_TRUE(wait_until([&] { return console_text(console).find("READY") != std::string::npos; }))
        << terminal_text(console);
    PostMessageA(console, WM_COMMAND, lua_stop, 0);
    EXPECT_TRUE(wait_until([&] { return count_of(console_text(console), ">") == prompts; })) << terminal_text(console);
    const std::string text = console_text(console);
    EXPECT_EQ(count_of(text, "@"), context_count * call_count) << terminal_text(console);
    EXPECT_EQ(text.find("REACHED"), std::string::npos) << terminal_text(console);
    EXPECT_EQ(text.find("UNEXPECTED"), std::string::npos) << terminal_text(console);
    EXPECT_EQ(count_of(text, "abandoned"), 0);
    // What the run wrote into its own file before the stop, its close wrote.
    EXPECT_EQ(read_file(own), "closed");
    files.expect_unchanged();
    EXPECT_EQ(close_program_discarding(frame, process), 0u);
}

} // namespace testing_support
