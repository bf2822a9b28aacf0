// The whole chain as a user meets it: run_script.exe opens a file in the real
// frame, runs a script on the script thread, prints what it printed, saves.
#include "misc/win32_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string run_script(const testing_support::temp_dir& dir, const std::string& arguments)
{
    std::string command = "\"" + testing_support::program_folder() + "\\run_script.exe\" -ini \"" +
                          dir.file("dovra2.ini") + "\" " + arguments;
    std::string out = tarno::misc::run_capture_stdout(command.c_str());
    // The program's own diagnostics after a load come first.
    const std::string detect = "detect BIN format.\n";
    if (out.compare(0, detect.size(), detect) == 0)
        out.erase(0, detect.size());
    return out;
}

} // namespace

TEST(RunScript, EditsPrintsAndSaves)
{
    testing_support::temp_dir dir;
    std::string bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(static_cast<char>(i));
    testing_support::write_file(dir.file("d.bin"), bytes);
    testing_support::write_file(dir.file("s.lua"), "print(#arg, arg[1], arg[2])\n"
                                                   "dovra.set(0,'AB') dovra.ins(2,0x143) dovra.del(3)\n"
                                                   "print(dovra.size()..','..dovra.get(2)..','..dovra.get(3))\n");
    EXPECT_EQ("2\tx\ty\n16,67,3\n",
              run_script(dir, "-save \"" + dir.file("out.bin") + "\" \"" + dir.file("d.bin") + "\" \"" +
                                  dir.file("s.lua") + "\" x y"));
    bytes[0] = 'A';
    bytes[1] = 'B';
    bytes[2] = 'C';
    EXPECT_EQ(bytes, testing_support::read_file(dir.file("out.bin")));

    EXPECT_EQ("[string \"while true do end\"]:1: interrupted!\n",
              run_script(dir, "-stop 200 \"" + dir.file("d.bin") + "\" -e \"while true do end\""));
}

TEST(RunScript, AStopEndsWaitsOnLinksAndCommands)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    const std::string tool = testing_support::program_folder() + "\\print_bytes.exe";
    struct {
        const char* name;
        std::string code;
    } cases[] = {
        // A server nobody connects to: the read waits its whole time unless stopped.
        // Port 0 takes any free port: a fixed one may be held by another run on
        // the machine, and then nothing would wait at all.
        {"read", "assert(tcp.start('', 0, 1, 1)) tcp.read(60000) tcp.stop()"},
        // Prints, then waits 30 s before it ends.
        {"execute", "eui.execute([[\\\"" + tool + "\\\" 10 - 30000]])"},
    };
    for (auto& c : cases) {
        DWORD began = GetTickCount();
        std::string out = run_script(dir, "-stop 300 \"" + dir.file("d.bin") + "\" -e \"" + c.code + "\"");
        const std::string end = "interrupted!\n";
        EXPECT_TRUE(out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0)
            << c.name << ": " << out;
        EXPECT_LT(GetTickCount() - began, 20000u) << c.name; // well before the 30 s wait
    }
}

// A run the stop does not end (inside one long library call, where no hook runs) is
// given up after the console's patience: what it printed before stays, and the
// program ends instead of waiting for it.
TEST(RunScript, AStopGivesUpARunInsideALongLibraryCall)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    EXPECT_EQ("started\nsearching\nthe script did not end after the stop: abandoned.\n",
              run_script(dir, "-stop 300 \"" + dir.file("d.bin") +
                                  "\" -e \"print('started') local s=string.rep('a',40000) print('searching') "
                                  "s:find(string.rep('a-',30)..'b')\""));
}

// A stopped run starts no command: os.execute, io.popen and eui.execute fail with
// "interrupted!" instead, also in a finalizer that loops on them after the stop
// (hooks off) until the program gives the run up and ends. The loop learns of the
// stop from xpcall, whose message handler is skipped from then on, and names each
// command it asks for after that "late"; it also prints its first rounds after the
// stop (a stopped run can no longer write files, but what it prints before it is
// given up still shows), so that the check cannot pass without such rounds.
TEST(RunScript, AStoppedRunStartsNoCommand)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    const struct {
        const char* name;
        const char* start; // a function of the command line
    } starters[] = {
        {"os.execute", "os.execute"},
        {"io.popen", "function(c) io.popen(c):close() end"},
        {"eui.execute", "eui.execute"},
    };
    for (const auto& s : starters) {
        SCOPED_TRACE(s.name);
        const std::string log = dir.file(std::string("log_") + s.name + ".txt");
        testing_support::write_file(
            dir.file("loop.lua"),
            "local log, start = [[" + log + "]], " + s.start + "\n"
            "print('looping') setmetatable({}, {__gc=function()\n"
            "  local rounds = 0\n"
            "  while true do\n"
            "    local stopped = select(2, xpcall(error, function() return 'on' end)) ~= 'on'\n"
            "    pcall(start, 'cmd /c echo ' .. (stopped and 'late' or 'early') .. '>>\"' .. log .. '\"')\n"
            "    if stopped and rounds < 3 then\n"
            "      rounds = rounds + 1\n"
            "      print('round')\n"
            "    end\n"
            "  end\n"
            "end}) collectgarbage()\n");
        const std::string printed =
            run_script(dir, "-noauto -stop 500 \"" + dir.file("d.bin") + "\" \"" + dir.file("loop.lua") + "\"");
        const std::string written = testing_support::read_file(log);
        int rounds = 0;
        for (size_t at = printed.find("round"); at != std::string::npos; at = printed.find("round", at + 1))
            ++rounds;
        EXPECT_EQ(rounds, 3) << printed;
        EXPECT_EQ(written.find("late"), std::string::npos) << written;
    }
}

// print, io.write and io.stderr keep the order the script made them in, also in
// finalizers (run with hooks off), in a collection inside a library call and at
// the state's close.
TEST(RunScript, OutputKeepsTheScriptsOrderInFinalizers)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    struct {
        const char* code;
        const char* out;
    } cases[] = {
        {"setmetatable({}, {__gc=function() print('a') io.write('b\\n') end}) collectgarbage() print('c')",
         "a\nb\nc\n"},
        {"setmetatable({}, {__gc=function() print('a') io.stderr:write('b\\n') end}) collectgarbage() print('c')",
         "a\nb\nc\n"},
        {"print('a') setmetatable({}, {__gc=function() io.stdout:write('c\\n') print('d') end}) io.write('b\\n')",
         "a\nb\nc\nd\n"},
        // A collection inside a library call: the finalizer's line comes where it ran.
        {"print('a') setmetatable({}, {__gc=function() io.write('b\\n') end}) "
         "for i = 1, 200 do local s = string.rep('x', 100000) end print('c')",
         "a\nb\nc\n"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.out, run_script(dir, "-noauto \"" + dir.file("d.bin") + "\" -e \"" + c.code + "\"")) << c.code;
}

namespace {

// A run_script.exe started with its output into a file of its own.
struct started_run {
    PROCESS_INFORMATION process = {};
    std::string output_path;

    // input: the standard input it gets (none: this program's).
    bool start(const std::string& arguments, const std::string& output, HANDLE input = nullptr)
    {
        output_path = output;
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return false;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = out;
        startup.hStdInput = input ? input : GetStdHandle(STD_INPUT_HANDLE);
        std::string command = "\"" + testing_support::program_folder() + "\\run_script.exe\" " + arguments;
        bool ok = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &process) != FALSE;
        CloseHandle(out);
        return ok;
    }
    // The exit code once it ended within the tests' limit; -1 when it did not.
    long finish()
    {
        DWORD code = 0;
        bool ended = WaitForSingleObject(process.hProcess, testing_support::wait_limit_ms) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process.hProcess, 99);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return ended ? static_cast<long>(code) : -1;
    }
};

// An inheritable handle to read the file at path (closed with the object).
struct input_file {
    HANDLE handle;
    explicit input_file(const std::string& path)
    {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    }
    ~input_file()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// A pipe whose read end a started program inherits as its standard input.
struct input_pipe {
    HANDLE read = nullptr, write = nullptr;
    input_pipe()
    {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        if (CreatePipe(&read, &write, &inherit, 0))
            SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
    }
    ~input_pipe()
    {
        close_read();
        close_write();
    }
    void close_read()
    {
        if (read)
            CloseHandle(read);
        read = nullptr;
    }
    void close_write()
    {
        if (write)
            CloseHandle(write);
        write = nullptr;
    }
};

std::string without_detect(std::string out)
{
    const std::string detect = "detect BIN format.\n";
    if (out.compare(0, detect.size(), detect) == 0)
        out.erase(0, detect.size());
    return out;
}

} // namespace

// The script reads the standard input run_script.exe was given, to its end: a
// file (lines ending in LF or CR LF, or none at all) or a pipe, through io.read,
// io.lines and io.read('*a'); and a stop ends a read waiting on an input that goes
// on, as a stop of the console does (the run is not given up).
TEST(RunScript, TheScriptReadsTheGivenStandardInput)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    testing_support::write_file(dir.file("lf.txt"), "a\nb\n");
    testing_support::write_file(dir.file("crlf.txt"), "a\r\nb\r\n");
    testing_support::write_file(dir.file("empty.txt"), "");
    const std::string read_loop =
        "while true do local l = io.read() if not l then break end print('['..l..']') end print('END')";
    const std::string lines = "for l in io.lines() do print('['..l..']') end print('END')";
    const std::string all = "print('['..io.read('*a')..']') print('END')";
    struct {
        const char* input; // a file, or "pipe": "a\nb\n" through a pipe that then closes
        std::string code;
        const char* out;
    } cases[] = {
        {"lf.txt", read_loop, "[a]\n[b]\nEND\n"},
        {"crlf.txt", read_loop, "[a]\n[b]\nEND\n"},
        {"empty.txt", read_loop, "END\n"},
        {"pipe", read_loop, "[a]\n[b]\nEND\n"},
        {"crlf.txt", lines, "[a]\n[b]\nEND\n"},
        {"pipe", lines, "[a]\n[b]\nEND\n"},
        {"lf.txt", all, "[a\nb\n]\nEND\n"},
        {"empty.txt", all, "[]\nEND\n"},
    };
    const size_t count = sizeof cases / sizeof cases[0];
    // All at once: a program that never ends waits out the tests' limit only once.
    std::vector<started_run> runs(count);
    std::vector<std::unique_ptr<input_pipe>> pipes;
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        testing_support::write_file(dir.file("r" + n + ".lua"), cases[i].code + "\n");
        const std::string arguments = "-ini \"" + dir.file("s" + n + ".ini") + "\" -noauto \"" + dir.file("d.bin") +
                                      "\" \"" + dir.file("r" + n + ".lua") + "\"";
        if (std::string(cases[i].input) == "pipe") {
            pipes.emplace_back(new input_pipe);
            input_pipe& p = *pipes.back();
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(p.write, "a\nb\n", 4, &written, nullptr));
            ASSERT_TRUE(runs[i].start(arguments, dir.file("out" + n + ".txt"), p.read));
            p.close_read();
            p.close_write();
        } else {
            input_file in(dir.file(cases[i].input));
            ASSERT_NE(in.handle, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(runs[i].start(arguments, dir.file("out" + n + ".txt"), in.handle));
        }
    }
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string(cases[i].input) + ": " + cases[i].code);
        EXPECT_EQ(runs[i].finish(), 0);
        EXPECT_EQ(cases[i].out, without_detect(testing_support::read_file(runs[i].output_path)));
    }
    // A read of a pipe whose writer stays: the stop ends it. A stop that came before
    // the script got to its read (a busy machine starts it late) proves nothing: then
    // again, stopped later.
    const std::string code = "print('reading') print(io.read())";
    for (DWORD stop_ms = 300;; stop_ms *= 2) {
        ASSERT_LE(stop_ms, 16000u) << "the script never got to its read before the stop";
        input_pipe open_input;
        started_run run;
        ASSERT_TRUE(run.start("-ini \"" + dir.file("stop.ini") + "\" -noauto -stop " + std::to_string(stop_ms) + " \"" +
                                  dir.file("d.bin") + "\" -e \"" + code + "\"",
                              dir.file("stop.txt"), open_input.read));
        open_input.close_read();
        EXPECT_EQ(run.finish(), 0);
        const std::string out = without_detect(testing_support::read_file(run.output_path));
        if (out.rfind("reading\n", 0) != 0)
            continue;
        EXPECT_EQ("reading\n[string \"" + code + "\"]:1: interrupted!\n", out);
        break;
    }
}

namespace {

// The size of the file at path and its first and last bytes (at most count each),
// without reading it whole.
struct file_ends {
    long long size = -1;
    std::string head, tail;
    file_ends(const std::string& path, size_t count)
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return;
        LARGE_INTEGER length;
        if (GetFileSizeEx(f, &length)) {
            size = length.QuadPart;
            head = read_at(f, 0, count);
            tail = read_at(f, size > static_cast<long long>(count) ? size - count : 0, count);
        }
        CloseHandle(f);
    }
    static std::string read_at(HANDLE f, long long at, size_t count)
    {
        LARGE_INTEGER to;
        to.QuadPart = at;
        std::string bytes(count, '\0');
        DWORD got = 0;
        if (!SetFilePointerEx(f, to, nullptr, FILE_BEGIN) || !ReadFile(f, &bytes[0], static_cast<DWORD>(count), &got, nullptr))
            got = 0;
        bytes.resize(got);
        return bytes;
    }
};

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// What a run prints goes out as it comes, so that a run printing far more than the
// process could hold ends whole: every byte printed, exit code 0, -save written.
// And a run given up after its stop that writes on without end: what it writes
// while it stops is dropped beyond the console's stop bound and after it is given
// up, as the console drops it; the program ends with the given-up line, exit code
// 0 and -save written.
TEST(RunScript, OutputGoesOutAsItComes)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    {
        started_run run;
        ASSERT_TRUE(run.start("-ini \"" + dir.file("s.ini") + "\" -noauto -save \"" + dir.file("big.bin") + "\" \"" +
                                  dir.file("d.bin") +
                                  "\" -e \"local big = string.rep('z', 1024*1024) print('start') "
                                  "for i = 1, 400 do io.write(big) end print('end')\"",
                              dir.file("big.txt")));
        EXPECT_EQ(run.finish(), 0);
        file_ends out(dir.file("big.txt"), 64);
        const std::string detect = "detect BIN format.\n";
        const long long skip = out.head.compare(0, detect.size(), detect) == 0 ? detect.size() : 0;
        EXPECT_EQ(skip + 6 + 400ll * 1024 * 1024 + 4, out.size);
        EXPECT_EQ("start\nzzz", out.head.substr(skip, 9));
        EXPECT_EQ("zzzend\n", out.tail.substr(out.tail.size() >= 7 ? out.tail.size() - 7 : 0));
        EXPECT_EQ("data", testing_support::read_file(dir.file("big.bin")));
    }
    // The finalizer waits for the stop (the library refuses its calls from then
    // on), then writes without end; hooks are off there, so the stop never ends it.
    // A stop that came before the script got to its finalizer proves nothing: then
    // again, stopped later.
    testing_support::write_file(dir.file("flood.lua"),
                                "print('looping') setmetatable({}, {__gc=function() while pcall(dovra.get, 0) do end "
                                "while true do pcall(io.write, string.rep('z', 1024)) end end}) collectgarbage()\n");
    for (DWORD stop_ms = 300;; stop_ms *= 2) {
        ASSERT_LE(stop_ms, 16000u) << "the script never got to its finalizer before the stop";
        DeleteFileA(dir.file("flood.bin").c_str());
        started_run run;
        ASSERT_TRUE(run.start("-ini \"" + dir.file("f.ini") + "\" -noauto -stop " + std::to_string(stop_ms) +
                                  " -save \"" + dir.file("flood.bin") + "\" \"" + dir.file("d.bin") + "\" \"" +
                                  dir.file("flood.lua") + "\"",
                              dir.file("flood.txt")));
        EXPECT_EQ(run.finish(), 0);
        file_ends out(dir.file("flood.txt"), 128);
        if (ends_with(out.tail, "interrupted!\n"))
            continue;
        EXPECT_NE(out.head.find("looping\nzzz"), std::string::npos) << out.head;
        EXPECT_TRUE(ends_with(out.tail, "zzzthe script did not end after the stop: abandoned.\n")) << out.tail;
        // The stop bound (1 MiB), what the window side and the pipe hold, and a
        // last write or two.
        EXPECT_LT(out.size, 4ll << 20);
        EXPECT_EQ("data", testing_support::read_file(dir.file("flood.bin")));
        EXPECT_NE(testing_support::read_file(dir.file("f.ini")).find("WinWidth="), std::string::npos);
        break;
    }
}

// A save that fails after the run is told, after what the run printed.
TEST(RunScript, ASaveThatFailsIsTold)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    const std::string out_path = dir.file("no such folder\\out.bin");
    started_run run;
    ASSERT_TRUE(run.start("-ini \"" + dir.file("s.ini") + "\" -noauto -save \"" + out_path + "\" \"" +
                              dir.file("d.bin") + "\" -e \"print('printed')\"",
                          dir.file("out.txt")));
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ("printed\n" + out_path + ": not written\n", without_detect(testing_support::read_file(run.output_path)));
}

// A run given up after its stop goes on calling while the program ends: the
// program still ends cleanly (exit code 0, nothing but the script's output and
// the abandoned line, the settings written), whatever the loop does, and not
// only by luck: each kind ends several programs.
TEST(RunScript, AProgramWhoseRunWasGivenUpEndsCleanly)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("d.bin"), "data");
    const char* const loops[] = {
        "pcall(error, 'x')",
        "pcall(dovra.get, 1)",
        "pcall(dovra.set, 1, 0x41)",
        "pcall(wui.input, 'x')",
        "pcall(eui.execute, 'cmd /c rem')",
        "pcall(tcp.start, '127.0.0.1', 9, 0, 0)",
        "io.read()",
    };
    const size_t kinds = sizeof loops / sizeof loops[0];
    for (int round = 0; round < 3; ++round) {
        // Programs of all kinds at once: each ends in about the console's patience.
        // A stop that came before the script got to its loop (a busy machine starts
        // the script late) proves nothing: that program runs again, stopped later.
        std::vector<size_t> pending;
        for (size_t k = 0; k < kinds; ++k)
            pending.push_back(k);
        for (DWORD stop_ms = 1000; !pending.empty(); stop_ms *= 2) {
            ASSERT_LE(stop_ms, 16000u) << "the scripts never got to their loops before the stop";
            std::vector<started_run> runs(pending.size());
            for (size_t i = 0; i < pending.size(); ++i) {
                const std::string n = std::to_string(round) + "_" + std::to_string(pending[i]);
                testing_support::write_file(dir.file("loop" + n + ".lua"),
                                            "print('looping') setmetatable({}, {__gc=function() while true do " +
                                                std::string(loops[pending[i]]) + " end end}) collectgarbage()\n");
                ASSERT_TRUE(runs[i].start("-ini \"" + dir.file("s" + n + ".ini") + "\" -noauto -stop " +
                                              std::to_string(stop_ms) + " \"" + dir.file("d.bin") + "\" \"" +
                                              dir.file("loop" + n + ".lua") + "\"",
                                          dir.file("out" + n + ".txt")));
            }
            std::vector<size_t> early;
            for (size_t i = 0; i < pending.size(); ++i) {
                const size_t k = pending[i];
                SCOPED_TRACE(std::string(loops[k]) + ", round " + std::to_string(round));
                EXPECT_EQ(runs[i].finish(), 0);
                std::string out = testing_support::read_file(runs[i].output_path);
                const std::string detect = "detect BIN format.\n", interrupted = "interrupted!\n";
                if (out.compare(0, detect.size(), detect) == 0)
                    out.erase(0, detect.size());
                if (out.size() >= interrupted.size() &&
                    out.compare(out.size() - interrupted.size(), interrupted.size(), interrupted) == 0) {
                    early.push_back(k);
                    continue;
                }
                EXPECT_EQ("looping\nthe script did not end after the stop: abandoned.\n", out);
                const std::string n = std::to_string(round) + "_" + std::to_string(k);
                EXPECT_NE(testing_support::read_file(dir.file("s" + n + ".ini")).find("WinWidth="), std::string::npos);
            }
            pending = early;
        }
    }
}
