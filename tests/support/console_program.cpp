#include "console_program.h"

#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {

namespace {

const UINT clear_command = 42000, stop_command = 42003;

// True when the window's thread takes a message within 15 s.
bool answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &result) != 0;
}

// The console's text as the user copies it; "<not answering>" when its thread is
// stuck (asked first, so that the copy's own messages never wait on it for good).
std::string console_text(HWND console)
{
    if (!answers(console)) return "<not answering>";
    std::string text = terminal_text(console);
    // The selection made for the copy goes again (a key does that), so that
    // output goes on showing.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(console, WM_KEYDOWN, VK_SHIFT, 1, SMTO_NORMAL, 15000, &result);
    return text;
}

// Clears the console and returns once it is clear: a posted Clear could still be
// waiting when the next look at the text (a sent message) is answered, and that
// look would then find the last run's lines.
void clear_console(HWND console)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(console, WM_COMMAND, clear_command, 0, SMTO_NORMAL, 15000, &result);
}

// Waits up to 60 s until the console's text passes the check; false when it did
// not, or the console stopped answering.
bool wait_text(HWND console, const std::function<bool(const std::string&)>& check, std::string& text)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(50)) {
        text = console_text(console);
        if (text == "<not answering>") return false;
        if (check(text)) return true;
    }
    return false;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

void expect_console_outlives_its_scripts(const console_program& p)
{
    temp_dir dir;
    struct slot_script {
        const char* name;
        const char* code;
    } scripts[] = {
        {"big", "io.write(string.rep('f', 393210), 'FTAIL\\n')\n"},
        {"gc_writer", "setmetatable({}, {__gc=function() local s=string.rep('z',65535)..'\\n' "
                      "while true do io.write(s) end end}) print('looping') while true do end\n"},
        {"flood", "while true do print(string.rep('y',200)) end\n"},
        // Finalizers no stop reaches, each looping over one stream.
        {"print", "setmetatable({}, {__gc=function() while true do print('zombie') end end}) print('looping') while true do end\n"},
        {"write", "setmetatable({}, {__gc=function() while true do io.write('zombie\\n') end end}) "
                  "print('looping') while true do end\n"},
        {"stderr", "setmetatable({}, {__gc=function() while true do io.stderr:write('zombie\\n') end end}) "
                   "print('looping') while true do end\n"},
        {"read", "setmetatable({}, {__gc=function() while true do local ok, l = pcall(io.read) "
                 "if ok and l then print('zombie got '..l) end end end}) print('looping') while true do end\n"},
        // A library call no stop reaches (it never ends): abandoned.
        {"search", "print('started') local s=string.rep('a',40000) print('searching') "
                   "s:find(string.rep('a-',30)..'b')\n"},
        // Writes of 64 KiB without end: the window is always behind.
        {"flood64k", "local s=string.rep('y',65535)..'\\n' while true do io.write(s) end\n"},
    };
    std::string slots;
    for (const slot_script& s : scripts) {
        std::string path = dir.file(std::string(s.name) + ".lua");
        write_file(path, s.code);
        slots += (slots.empty() ? "" : ",") + path + ";;No";
    }
    for (size_t n = sizeof scripts / sizeof scripts[0]; n < 10; ++n)
        slots += ",;;No";
    const std::string ini = dir.file("settings.ini");
    write_file(ini, std::string("[dovra\\Option]\r\nWinWidth=900\r\nWinHeight=900\r\n") + p.ini_options +
                        "LuaScripts=" + slots + "\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program_on_letters(p.program, " -ini \"" + ini + "\"", dir.file("d.bin"), process);
    ASSERT_NE(frame, nullptr) << p.program;
    if (p.show_console) PostMessageA(frame, WM_COMMAND, p.show_console, 0);
    HWND console = nullptr;
    for (int i = 0; i < 200 && !console; ++i, Sleep(50))
        console = child_of_class(frame, "term#Control");
    ASSERT_NE(console, nullptr) << p.program;
    hold_still_for_capture(frame, console);
    auto run_slot = [&](int slot) {
        clear_console(console);
        PostMessageA(frame, WM_COMMAND, p.slots[slot], 0);
    };
    auto ended = [](const std::string& t) { return has(t, "script end."); };
    std::string text;
    bool ok = true;

    // A print that fills the console's queue, then the run's end, again and again.
    for (int run = 0; run < 40 && ok; ++run) {
        run_slot(0);
        ok = wait_text(console, [&](const std::string& t) { return has(t, "FTAIL") && ended(t); }, text) &&
             answers(frame);
        EXPECT_TRUE(ok) << p.program << ": run " << run << " of the 384 KiB print: " << text.substr(0, 200);
    }

    // The same through the console's lua command.
    for (int run = 0; run < 3 && ok; ++run) {
        EXPECT_TRUE(wait_console_prompt(console)) << p.program;
        clear_console(console);
        type_into(console, "lua " + dir.file("big.lua") + "\r");
        ok = wait_text(console, [&](const std::string& t) { return has(t, "FTAIL") && ended(t); }, text) &&
             answers(frame);
        EXPECT_TRUE(ok) << p.program << ": run " << run << " of lua big.lua: " << text.substr(0, 200);
    }

    // What a script printed shows while it is inside a library call that never
    // ends, and stays when the run is abandoned, before the "abandoned" line.
    if (ok) {
        run_slot(7);
        ok = wait_text(console, [](const std::string& t) { return has(t, "searching"); }, text);
        EXPECT_TRUE(ok) << p.program << ": the printed lines did not show during the search: " << text.substr(0, 200);
        PostMessageA(console, WM_COMMAND, stop_command, 0);
        ok = ok && wait_text(console, [](const std::string& t) { return has(t, "abandoned"); }, text) &&
             answers(frame);
        EXPECT_TRUE(ok) << p.program << ": Stop of the search: " << text.substr(0, 200);
        EXPECT_LT(text.find("started"), text.find("searching"));
        EXPECT_LT(text.find("searching"), text.find("abandoned"));
    }

    // Stop of a flooding script, and of one whose finalizer writes without end
    // (abandoned): the frame answers, and the end is told.
    for (int slot : {2, 1}) {
        if (!ok) break;
        run_slot(slot);
        ok = wait_text(console, [&](const std::string& t) { return has(t, slot == 2 ? "yyyy" : "looping"); }, text);
        EXPECT_TRUE(ok) << p.program << ": slot " << slot << " printed nothing";
        PostMessageA(console, WM_COMMAND, stop_command, 0);
        ok = ok && wait_text(console, ended, text) && answers(frame);
        EXPECT_TRUE(ok) << p.program << ": Stop of slot " << slot << ": " << text.substr(0, 200);
    }

    // Stops at varied moments of a run that writes faster than the window shows:
    // each run ends at its stop, none is abandoned. (The run's last output never
    // waits on the window, which takes none while it waits for the run.)
    for (int run = 0; run < 60 && ok; ++run) {
        run_slot(8);
        Sleep(100 + run * 53 % 300);
        PostMessageA(console, WM_COMMAND, stop_command, 0);
        ok = wait_text(console, ended, text) && answers(frame);
        EXPECT_TRUE(ok) << p.program << ": Stop " << run << " of the 64 KiB writes: " << text.substr(0, 200);
        EXPECT_FALSE(has(text, "abandoned")) << p.program << ": Stop " << run << " of the 64 KiB writes";
        if (has(text, "abandoned")) break;
    }

    // Abandoned runs looping over a stream: after a Clear the console shows only
    // what the user types and the commands' output.
    for (int slot = 3; slot < 7 && ok; ++slot) {
        const char* name = scripts[slot].name;
        run_slot(slot);
        // In its endless main loop; the Stop sets its finalizer going.
        ok = wait_text(console, [](const std::string& t) { return has(t, "looping"); }, text);
        EXPECT_TRUE(ok) << p.program << ": " << name << " printed nothing";
        PostMessageA(console, WM_COMMAND, stop_command, 0);
        ok = wait_text(console, [](const std::string& t) { return has(t, "abandoned") && has(t, "script end."); },
                       text) && answers(frame);
        EXPECT_TRUE(ok) << p.program << ": " << name << ": " << text.substr(0, 200);
        if (!ok) break;
        EXPECT_TRUE(wait_console_prompt(console)) << name;
        clear_console(console);
        type_into(console, "exe print('TY'..'PED')\r");
        ok = wait_text(console, [](const std::string& t) { return has(t, "TYPED"); }, text);
        EXPECT_TRUE(ok) << p.program << ": " << name << ": the typed command did not run: " << text.substr(0, 200);
        EXPECT_FALSE(has(text, "zombie")) << p.program << ": " << name << ": " << text.substr(0, 200);
    }
    if (!ok) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return;
    }
    close_program_discarding(frame, process);
}

} // namespace testing_support
