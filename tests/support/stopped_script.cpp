// Sockets before windows.h.
#include <winsock2.h>

#include "stopped_script.h"

#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
    for (int i = 0; i < 300; ++i) {
        if (done())
            return true;
        Sleep(50);
    }
    return done();
}

} // namespace

void expect_stopped_scripts_reach_nothing(const char* program, const std::string& ini_lines, unsigned show_console)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini"), data = dir.file("d.bin");
    const std::string count = dir.file("count.txt");
    std::string beat, halt;
    write_file(ini, "[dovra\\Option]\r\n" + ini_lines);
    tcp_listener listener;
    ASSERT_NE(listener.port, 0);
    PROCESS_INFORMATION process = {};
    HWND frame = start_program_on_letters(program, " -ini \"" + ini + "\"", data, process);
    ASSERT_NE(frame, nullptr);
    if (show_console)
        PostMessageA(frame, WM_COMMAND, show_console, 0);
    HWND console = nullptr;
    wait_until([&] { return (console = child_of_class(frame, "term#Control")) != nullptr; });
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
    const struct {
        const char* what;
        std::string loop; // one round of the finalizer's loop
    } cases[] = {
        {"dovra.set", "pcall(dovra.set, 1, 0x41)"},
        {"dovra.get and marks", "pcall(dovra.get, 1) pcall(dovra.get_mark) pcall(dovra.set, 1, 0x41)"},
        {"eui.execute", "pcall(eui.execute, [[cmd /c echo x>>\"" + count + "\"]])"},
        {"os.execute", "pcall(os.execute, [[cmd /c echo x>>\"" + count + "\"]])"},
        {"io.popen", "pcall(function() io.popen([[cmd /c echo x>>\"" + count + "\"]]):close() end)"},
        {"wui.input", "pcall(wui.input, 'zombie')"},
        {"tcp.start and write", "pcall(tcp.start, '127.0.0.1', " + std::to_string(listener.port) +
                                    ", 0, 0) pcall(tcp.write, 'x')"},
        // Errors raised and caught without end; a read of standard input (it waits
        // for a line until the stop ends its input).
        {"error", "pcall(error, 'x')"},
        {"io.read", "io.read()"},
    };
    int abandoned = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of this case's own: the loop of the last one may still go round.
        const std::string n = std::to_string(&c - cases);
        beat = dir.file("beat" + n + ".txt");
        halt = dir.file("halt" + n + ".txt");
        DeleteFileA(count.c_str());
        // The loop tells that it goes round (a count in the beat file, every 50 ms
        // or so) and ends once the halt file is there.
        run("zombie.lua", "local beat, halt = [[" + beat + "]], [[" + halt + "]]\n"
                          "setmetatable({}, {__gc = function()\n"
                          "  local n, last = 0, -1\n"
                          "  while true do\n"
                          "    if os.clock() - last > 0.05 then\n"
                          "      last, n = os.clock(), n + 1\n"
                          "      local f = io.open(beat, 'w') if f then f:write(n) f:close() end\n"
                          "      f = io.open(halt) if f then f:close() return end\n"
                          "    end\n"
                          "    " + c.loop + "\n"
                          "  end\n"
                          "end}) collectgarbage() while true do end\n");
        // In the finalizer's loop (a read waits in its first round).
        ASSERT_TRUE(wait_until([&] { return beats() >= 1 || box_shown(); }));
        listener.take_all();
        PostMessageA(console, WM_COMMAND, lua_stop, 0);
        ++abandoned;
        ASSERT_TRUE(wait_until([&] { return count_of(console_text(console), "abandoned") == abandoned; }))
            << terminal_text(console);

        // The user moves to offset 1 and, once the console prompts again, types a
        // byte while the loop goes round on; Save writes it.
        const char digit = static_cast<char>('1' + (&c - cases));
        const std::string typed(1, static_cast<char>((digit - '0') * 0x11));
        command("j 1");
        EXPECT_TRUE(wait_until(idle)) << terminal_text(console);
        type_into(view_in(frame), std::string(2, digit));
        EXPECT_EQ(saving_byte(1), typed);
        listener.take_all();
        const int lines_after = lines();
        const int beats_after = beats();
        EXPECT_TRUE(wait_until([&] { return beats() >= beats_after + 4; }));
        EXPECT_EQ(lines(), lines_after);
        EXPECT_FALSE(box_shown());
        EXPECT_EQ(listener.take_all(), 0);
        // The loop changed nothing since: Save, there only after a change, writes
        // nothing (checked once the program has handled it), and the file keeps the
        // typed byte.
        const ULONGLONG written = last_written(data);
        PostMessageA(frame, WM_COMMAND, file_save, 0);
        EXPECT_NE(terminal_text_after_posted(console).find("j 1"), std::string::npos);
        EXPECT_EQ(last_written(data), written);
        EXPECT_FALSE(box_shown());
        EXPECT_EQ(saved_byte(1), typed);
        write_file(halt, "");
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
    // The given-up runs go on calling while the program ends: it still ends
    // cleanly, with its settings written.
    EXPECT_EQ(close_program_discarding(frame, process), 0u);
    EXPECT_NE(read_file(ini).find("WinWidth="), std::string::npos);
}

} // namespace testing_support
