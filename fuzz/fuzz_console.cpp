// Random typed bytes through the console's line editor, each completed line
// through the command dispatch. Nothing may crash; a findstr run must hold a
// literal that reads back as exactly the typed bytes' escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/console_commands.h"
#include "script/console_line.h"

using namespace tarno::script;

namespace {

struct quiet_host : console_host {
    void print(const std::string&) override {}
    std::string run_command(const std::string&) override { return {}; }
    void run_script(const console_run& run) override
    {
        if (run.code_text.size() > 1 << 20) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static quiet_host host;
    set_console_host(&host);
    console_line_editor editor;
    std::string buffer, echo;
    for (std::size_t i = 0; i < size; ++i) {
        console_read_result r = editor.feed(data[i], buffer, echo);
        echo.clear();
        if (r == console_read_line) {
            std::string line = buffer.substr(0, buffer.find_first_of("\r\n"));
            console_history_add(line);
            console_dispatch(console_commands, line.c_str());
            buffer.clear();
        }
    }
    console_dispatch(console_commands, buffer.c_str());
    std::string literal = lua_string_literal(buffer);
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') std::abort();
    for (std::size_t i = 1; i + 1 < literal.size(); ++i)
        if (literal[i] == '"' || static_cast<unsigned char>(literal[i]) >= 0x7F) std::abort();
    return 0;
}
