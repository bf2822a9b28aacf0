/*
 * Turns one console line into a command. console_dispatch splits the line into words, finds the
 * row whose name matches the first word and calls its handler, keeping the whole line in g_line
 * for handlers that need the raw text. Most handlers check their word count and print a usage line
 * when it is wrong; otherwise they build a dovra call as text, and run hands it to the host set by
 * set_console_host. Without a host, print falls back to console_post_output and run does nothing.
 * Every handler returns 0, so only dispatch reports failures.
 */
#include "script/console_commands.h"

#include <cstdio>

#include "misc/calc.h"
#include "misc/string_util.h"

namespace tarno {
namespace script {

namespace {

// Read on each print and run, so a host set through set_console_host takes effect at the next
// command.
console_host* g_host = nullptr;
// Cleared at each dispatch and set only once a row matches, so a handler reads the exact line it
// was called for.
std::string g_line;

void print(const std::string& text)
{
    if (g_host)
        g_host->print(text);
    else
        console_post_output(text);
}

// Puts one long long into a short call text; 96 bytes leave room for the longest pattern here plus
// a 20-digit number.
std::string format(const char* fmt, long long a)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, fmt, a);
    return buffer;
}

long long address(const std::string& text)
{
    long long value = 0;
    // Text that calc_evaluate_hex rejects becomes 0, so a bad address still makes the call, with
    // 0.
    if (!misc::calc_evaluate_hex(text.c_str(), value)) value = 0;
    return value;
}

void run(const console_run& r)
{
    if (g_host) g_host->run_script(r);
}

// A call of the dovra module; the shared request keeps its path and arguments.
int module_call(const std::string& call)
{
    console_run r;
    r.code_text = "dovra." + call;
    run(r);
    return 0;
}

int cmd_help(const std::vector<std::string>&)
{
    std::string text = "cmd are:\n";
    // Walks console_commands, not the table passed to dispatch, and lists only rows with help
    // text, so aliases such as c and j stay hidden.
    for (const console_command* row = console_commands; row->name; ++row)
        if (row->help) text += std::string("\t") + row->name + "\t" + row->help + "\n";
    print(text);
    return 0;
}

int cmd_external(const std::vector<std::string>& args)
{
    // args[0] always exists here, because dispatch rejects a line without words.
    if (args.size() < 2) {
        print("usage : " + args[0] + " [command]\n");
        return 0;
    }
    std::string command;
    // Words are rejoined with single spaces and a trailing one: "!dir  /b" reaches the host as
    // "dir /b ".
    for (std::size_t i = 1; i < args.size(); ++i) command += args[i] + " ";
    // Without a host nothing runs and an empty string is printed.
    std::string out = g_host ? g_host->run_command(command) : std::string();
    print(out);
    return 0;
}

int cmd_calc(const std::vector<std::string>& args)
{
    std::string text;
    // Words are joined without spaces, so "1 + 2" is evaluated as "1+2".
    for (std::size_t i = 1; i < args.size(); ++i) text += args[i];
    if (text.empty()) {
        print("usage : calc [formula]\n");
        return 0;
    }
    long long value = 0;
    if (!misc::calc_evaluate(text, 16, value)) {
        print("Invalid formula.\n");
        return 0;
    }
    char buffer[160];
    // The unsigned casts show a negative result in two's complement: -1 prints as
    // 0xffffffffffffffff(H) -1(D).
    std::snprintf(buffer, sizeof buffer, "= 0x%llx(H) %lld(D) 0%llo(O)\n", static_cast<unsigned long long>(value),
                  value, static_cast<unsigned long long>(value));
    print(buffer);
    return 0;
}

int cmd_lua(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        print("usage : " + args[0] + " [script [argument]*]\n");
        return 0;
    }
    console_run r;
    // Only the lua command replaces the shared request's path and arguments; each extra word is
    // followed by one space.
    r.set_request = true;
    r.script_path = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) r.argument += args[i] + " ";
    r.print_end = true;
    run(r);
    return 0;
}

int cmd_exe(const std::vector<std::string>&)
{
    // The text after the command word and one separator, whatever precedes the word.
    const std::string& line = g_line;
    // For "exe print(1)" the word ends at 3 and the code starts at 4; "exe  x" keeps " x" because
    // only one separator is skipped; a bare "exe" runs empty code.
    std::size_t word = line.find_first_not_of(" \t");
    std::size_t end = word == std::string::npos ? line.size() : line.find_first_of(" \t", word);
    if (end == std::string::npos) end = line.size();
    if (end < line.size()) ++end;
    console_run r;
    r.code_text = line.substr(end);
    run(r);
    return 0;
}

int cmd_jump(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        print("usage : jump [address]\n");
        return 0;
    }
    return module_call(format("set_cur(%lld)", address(args[1])));
}

int cmd_jump_relative(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        print("usage : jump+ [address]\n");
        return 0;
    }
    // A negative offset gives "+-5", which is still valid Lua arithmetic.
    return module_call(format("set_cur(dovra.get_cur()+%lld)", address(args[1])));
}

// The words of a line, a double-quoted item (with backslash escapes) kept whole.
std::vector<std::string> lua_items(const std::string& line)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string item;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            // A quote toggles quoting even inside a word, so ab"c d" stays one item.
            if (!quoted && (c == ' ' || c == '\t')) break;
            item += c;
            // Inside quotes, the backslash and the byte after it are both kept as written, so \"
            // neither ends the item nor changes the text Lua sees.
            if (quoted && c == '\\' && i + 1 < line.size()) {
                item += line[++i];
                continue;
            }
            if (c == '"') quoted = !quoted;
        }
        items.push_back(item);
    }
    return items;
}

int cmd_find(const std::vector<std::string>& args)
{
    if (args.size() < 3) {
        print("usage : find [address [data]+]\n");
        return 0;
    }
    // The plain word split would break quoted data at its blanks, so the data comes from lua_items
    // on the raw line; its first two items are the command word and the address, as in args.
    std::vector<std::string> items = lua_items(g_line);
    std::string data;
    // "find 100 "a b" 41" becomes the call dovra.find(<address>, "a b", 41).
    for (std::size_t i = 2; i < items.size(); ++i) data += (i > 2 ? ", " : "") + items[i];
    return module_call(format("find(%lld, ", address(args[1])) + data + ")");
}

int cmd_findstr(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        print("usage : findstr [address string]\n");
        return 0;
    }
    // The string passes through lua_string_literal, so each byte is searched for as itself.
    return module_call(format("find(%lld, ", address(args[1])) + lua_string_literal(args[2]) + ")");
}

int cmd_select(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        print("usage : select [address length]\n");
        return 0;
    }
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "set_sel(%lld, %lld)", address(args[1]), address(args[2]));
    return module_call(buffer);
}

} // namespace

void console_host::print(const std::string& text) { console_post_output(text); }

void set_console_host(console_host* host) { g_host = host; }
console_host* current_console_host() { return g_host; }
const std::string& console_current_line() { return g_line; }

const console_command console_commands[] = {
    {"?", cmd_help, nullptr},
    {"!", cmd_external, "\x8AO\x95\x94\x83R\x83}\x83\x93\x83h\x82\xCC\x8E\xC0\x8Ds" /* 外部コマンドの実行 */},
    {"help", cmd_help, "\x82\xB1\x82\xCC\x83\x81\x83" "b\x83Z\x81[\x83W\x82\xF0\x95\x5C\x8E\xA6" /* このメッセージを表示 */},
    {"calc", cmd_calc, "\x88\xF8\x90\x94\x82\xF0\x8Cv\x8EZ\x82\xB7\x82\xE9" /* 引数を計算する */},
    {"c", cmd_calc, nullptr},
    {"lua", cmd_lua, "Lua\x83X\x83N\x83\x8A\x83v\x83g\x83t\x83@\x83" "C\x83\x8B\x82\xF0\x8E\xC0\x8Ds" /* Luaスクリプトファイルを実行 */},
    {"exe", cmd_exe, "\x88\xF8\x90\x94\x82\xF0Lua\x83X\x83N\x83\x8A\x83v\x83g\x82\xC6\x82\xB5\x82\xC4\x8E\xC0\x8Ds" /* 引数をLuaスクリプトとして実行 */},
    {"jump", cmd_jump, "\x90\xE2\x91\xCE\x83" "A\x83h\x83\x8C\x83X\x83W\x83\x83\x83\x93\x83v" /* 絶対アドレスジャンプ */},
    {"j", cmd_jump, nullptr},
    {">", cmd_jump, nullptr},
    {"jump+", cmd_jump_relative, "\x91\x8A\x91\xCE\x83" "A\x83h\x83\x8C\x83X\x83W\x83\x83\x83\x93\x83v" /* 相対アドレスジャンプ */},
    {"j+", cmd_jump_relative, nullptr},
    {"+", cmd_jump_relative, nullptr},
    {"find", cmd_find, "\x83" "f\x81[\x83^\x82\xF0\x8C\x9F\x8D\xF5" /* データを検索 */},
    {"f", cmd_find, nullptr},
    {"#", cmd_find, nullptr},
    {"findstr", cmd_findstr, "\x95\xB6\x8E\x9A\x97\xF1\x82\xF0\x8C\x9F\x8D\xF5" /* 文字列を検索 */},
    {"fs", cmd_findstr, nullptr},
    {"select", cmd_select, "\x91I\x91\xF0\x94\xCD\x88\xCD\x82\xF0\x8Ew\x92\xE8" /* 選択範囲を指定 */},
    {"sel", cmd_select, nullptr},
    {nullptr, nullptr, nullptr},
};

int console_dispatch(const console_command* table, const char* line)
{
    // Cleared first, so a failed or unknown line leaves no stale text for console_current_line.
    g_line.clear();
    if (!line) return -10;
    if (!table) return -20;
    std::vector<std::string> args = misc::split_tokens(" \t", line);
    if (args.empty()) return -30;
    // A command glued to the bang, as in "!dir /b", becomes "!", "dir", "/b", so cmd_external gets
    // the command as its own word.
    if (args[0].size() > 1 && args[0][0] == '!') {
        std::string rest = args[0].substr(1);
        args[0] = "!";
        args.insert(args.begin() + 1, rest);
    }
    for (const console_command* row = table; row->name; ++row) {
        // The match is exact and case-sensitive, and the first matching row wins.
        if (args[0] == row->name) {
            g_line = line;
            return row->handler(args);
        }
    }
    print(args[0] + ": Invalid command.\n");
    return -40;
}

std::string lua_string_literal(const std::string& bytes)
{
    // Decimal escapes for everything but plain ASCII, so that no byte (a quote, a
    // backslash, the 0x5C trail byte of a double-byte character) ends the literal
    // or starts an escape.
    std::string out = "\"";
    for (unsigned char b : bytes) {
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out += static_cast<char>(b);
        } else {
            char esc[8];
            // Always three digits: a byte 0x01 followed by '2' becomes \0012, which Lua reads as
            // \001 then 2, not as one longer escape.
            std::snprintf(esc, sizeof esc, "\\%03u", b);
            out += esc;
        }
    }
    return out + "\"";
}

} // namespace script
} // namespace tarno
