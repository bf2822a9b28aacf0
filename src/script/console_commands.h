// The command console's command language: a table of commands, the dispatch of
// a line to its row, and the commands themselves. Most commands build a call of
// the dovra module and hand it to the console's host as a script run; the host
// (the console window) starts it on the UI thread.
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace script {

// A script run a command asks for.
struct console_run {
    // True: the shared request takes the path and argument string (the `lua`
    // command); false: the run gets the code with the shared request's argument
    // string, and the shared request keeps its path.
    bool set_request = false;
    std::string script_path;
    std::string argument;
    std::string code_text;
    bool print_end = false; // "script end." when it finishes
};

// What the commands need of the console around them.
class console_host {
public:
    virtual ~console_host() = default;
    virtual void print(const std::string& text);
    // Runs a command line and answers what it wrote to its standard output.
    virtual std::string run_command(const std::string& command_line) = 0;
    virtual void run_script(const console_run& run) = 0;
    // True while a run handed over by run_script (or any run of the console) has
    // not ended: the console then leaves standard input to the script.
    virtual bool busy() const { return false; }
    // A Win32 event signalled while not busy, for the console to wait on (none:
    // the console asks busy again after a while).
    virtual void* free_event() const { return nullptr; }
    // How many runs have started so far: a run that began and ended while the
    // console was not looking still gets the console's prompt after its end.
    virtual unsigned runs() const { return 0; }
};

// Queues text for the program's standard output without waiting (the console's
// own lines when no host takes them).
void console_post_output(const std::string& text);

// The host commands talk to; nullptr: printing goes to standard output and
// scripts do not run.
void set_console_host(console_host* host);
console_host* current_console_host();

using console_handler = int (*)(const std::vector<std::string>& args);

struct console_command {
    const char* name; // nullptr ends the table
    console_handler handler;
    const char* help; // nullptr: not listed by help
};

extern const console_command console_commands[];

// -10 without a line, -20 without a table, -30 for a line without words, -40
// (after "%s: Invalid command.") for an unknown first word; else the handler's result.
int console_dispatch(const console_command* table, const char* line);

// The whole line being dispatched (exe runs what follows its word).
const std::string& console_current_line();

// Lua text of a string literal that holds exactly these bytes.
std::string lua_string_literal(const std::string& bytes);

} // namespace script
} // namespace tarno
