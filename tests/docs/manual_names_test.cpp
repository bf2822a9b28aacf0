// Everything a user can name must be in the manual: the script libraries'
// functions, the console's commands, the command-line options, the settings keys
// and the keys of both programs. The names come from the programs' own tables,
// so a new entry that nobody documented fails here.
#include "manual_text.h"

#include "app/cmd_line_option.h"
#include "app/dovra_module.h"
#include "app/settings_keys.h"
#include "classic/calc_commands.h"
#include "mfc/lua_sub_control/wui_module.h"
#include "script/comm_libraries.h"
#include "script/console_commands.h"
#include "script/script_request.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <lua/lauxlib.h>
#include <windows.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "`name`" or a code span that starts with the name and a blank ("`jump ADDR`").
bool has_code(const std::string& text, const std::string& name)
{
    // The name must be followed by a backtick or a blank, so `jump ADDR` counts but `jumpx` does
    // not.
    return text.find("`" + name + "`") != std::string::npos || text.find("`" + name + " ") != std::string::npos;
}

class opened_options : public dovra::option::cmd_line_option {
public:
    // Parses an argument list holding only the program name, the same as a start with no options,
    // before option_table() is read.
    opened_options()
    {
        const char* argv[] = {"dovra2.exe"};
        parse(1, argv);
    }
};

// A key of an accelerator table as the manual writes it: "Ctrl+Shift+A", "F3".
std::string key_name(const ACCEL& accel)
{
    // Modifiers are always written in the order Ctrl, Shift, Alt, so the names match the manual's
    // spelling.
    std::string mods;
    if (accel.fVirt & FCONTROL)
        mods += "Ctrl+";
    if (accel.fVirt & FSHIFT)
        mods += "Shift+";
    if (accel.fVirt & FALT)
        mods += "Alt+";
    WORD k = accel.key;
    // Without FVIRTKEY the key is a character code and is used as it is.
    if (!(accel.fVirt & FVIRTKEY))
        return mods + static_cast<char>(k);
    if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z'))
        return mods + static_cast<char>(k);
    // VK_F1 to VK_F24 are consecutive codes, so VK_F5 gives "F5".
    if (k >= VK_F1 && k <= VK_F24)
        return mods + "F" + std::to_string(k - VK_F1 + 1);
    struct {
        WORD key;
        const char* name;
    } names[] = {{VK_INSERT, "Insert"}, {VK_DELETE, "Delete"}, {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},
                 {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},    {VK_SPACE, "Space"},    {VK_HOME, "Home"},
                 {VK_END, "End"},       {VK_PRIOR, "PageUp"},  {VK_NEXT, "PageDown"},  {VK_LEFT, "Left"},
                 {VK_RIGHT, "Right"},   {VK_UP, "Up"},         {VK_DOWN, "Down"}};
    for (auto& n : names)
        if (n.key == k)
            return mods + n.name;
    // A virtual key without a name comes out as its two hex digits, which the manual is not
    // expected to contain, so the missing name shows up as a failure.
    char code[32];
    snprintf(code, sizeof code, "%s(virtual key 0x%02X)", mods.c_str(), k);
    return code;
}

BOOL CALLBACK collect_table(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    // Only integer ids are kept; a string name is recorded as null and skipped in the loop below.
    reinterpret_cast<std::vector<LPCSTR>*>(param)->push_back(IS_INTRESOURCE(name) ? name : nullptr);
    return TRUE;
}

// Every key of every accelerator table in the program file.
std::set<std::string> program_keys(const char* program)
{
    std::set<std::string> keys;
    std::string path = testing_support::program_folder() + "\\" + program;
    // Loading the file as a data file gives access to its resources without running it; if the
    // program is missing, the set stays empty and the test reports that.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return keys;
    std::vector<LPCSTR> tables;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(9) /* RT_ACCELERATOR */, collect_table,
                       reinterpret_cast<LONG_PTR>(&tables));
    for (LPCSTR id : tables) {
        if (!id)
            continue;
        HACCEL table = LoadAcceleratorsA(module, id);
        // The first call with no buffer returns the entry count; the second call fills a vector of
        // that size.
        int n = CopyAcceleratorTableA(table, nullptr, 0);
        std::vector<ACCEL> entries(n);
        CopyAcceleratorTableA(table, entries.data(), n);
        for (const ACCEL& a : entries)
            keys.insert(key_name(a));
        DestroyAcceleratorTable(table);
    }
    FreeLibrary(module);
    return keys;
}

} // namespace

TEST(ManualNames, EveryScriptFunctionIsInItsLibrarysSection)
{
    std::string text = manual::page("scripting.md");
    ASSERT_FALSE(text.empty());
    std::vector<tarno::script::script_module> modules = {dovra::dovra_module(),
                                                          tarno::mfc::lua_sub_control::wui_module()};
    // The communication libraries are appended to the same list, so they are checked against
    // scripting.md as well.
    tarno::script::append_comm_modules(modules);
    for (const tarno::script::script_module& module : modules) {
        std::string name = module.name;
        std::string part = manual::section(text, "`" + name + "`");
        EXPECT_FALSE(part.empty()) << "no section on the library " << name;
        // The function list ends at the entry with a null name.
        for (const luaL_Reg* f = module.functions; f->name; ++f) {
            std::string call = std::string(f->name) + "(";
            // Either `name(` or the qualified `library.name(` counts as a description.
            EXPECT_TRUE(part.find("`" + call) != std::string::npos || part.find("`" + name + "." + call) != std::string::npos)
                << name << "." << f->name << " is not described";
        }
    }
}

TEST(ManualNames, EveryConsoleCommandIsListedWithItsHelpText)
{
    std::string part = manual::section(manual::page("scripting.md"), "Console commands");
    ASSERT_FALSE(part.empty());
    // The command table ends at the entry with a null name; commands without help text are only
    // checked for their name.
    for (const tarno::script::console_command* c = tarno::script::console_commands; c->name; ++c) {
        EXPECT_TRUE(has_code(part, c->name)) << "console command " << c->name;
        if (c->help) {
            // The help text is converted with utf8_of_932 before the page's text is searched for
            // it.
            EXPECT_NE(part.find(manual::utf8_of_932(c->help)), std::string::npos) << "help text of " << c->name;
        }
    }
}

TEST(ManualNames, EveryCommandLineOptionAndSettingsKeyIsDescribed)
{
    std::string text = manual::page("command-line-and-settings.md");
    std::string options = manual::section(text, "Command-line options");
    std::string settings = manual::section(text, "Settings keys");
    ASSERT_FALSE(options.empty());
    ASSERT_FALSE(settings.empty());
    opened_options parsed;
    ASSERT_FALSE(parsed.option_table().empty());
    for (const auto& option : parsed.option_table())
        EXPECT_TRUE(has_code(options, "-" + option.name)) << "option -" << option.name;
    // Keys from both programs' tables have to appear in the same Settings keys section.
    for (const auto* table : {&dovra::settings_key_table(), &dovra::classic_settings_key_table()})
        for (const dovra::setting_key& key : *table)
            EXPECT_TRUE(has_code(settings, key.name)) << "settings key " << key.name;
}

TEST(ManualNames, EveryKeyOfBothProgramsIsInItsTable)
{
    std::string text = manual::page("editing.md");
    struct {
        const char* program;
        const char* heading;
    } cases[] = {{"dovra2.exe", "Keys of dovra2"}, {"dovra.exe", "Keys of the older program"}};
    for (auto& c : cases) {
        std::string part = manual::section(text, c.heading);
        EXPECT_FALSE(part.empty()) << c.heading;
        std::set<std::string> keys = program_keys(c.program);
        EXPECT_FALSE(keys.empty()) << c.program;
        for (const std::string& key : keys)
            EXPECT_TRUE(manual::has_word(part, key)) << c.program << ": " << key;
    }
}

TEST(ManualNames, TheCalculatorBarTableNamesEveryCommandByItsWords)
{
    // The older program's calculator bar: every word the manual lists is one of the
    // bar's commands, and every command is reached by some listed word.
    std::string part = manual::section(manual::page("older-program.md"), "Calculator bar");
    ASSERT_FALSE(part.empty());
    std::set<int> reached;
    std::istringstream lines(part);
    for (std::string line; std::getline(lines, line);) {
        // Only table rows whose first cell starts with a code span are looked at; header and
        // separator rows are skipped.
        if (line.compare(0, 3, "| `") != 0)
            continue;
        // Takes the first cell, between "| " and the next " |": "| `a` `b` | x" gives "`a` `b`".
        std::string first = line.substr(2, line.find(" |", 2) - 2);
        for (size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
            size_t end = first.find('`', at + 1);
            std::string word = first.substr(at + 1, end - at - 1);
            int row = dovra::find_calc_command(word);
            EXPECT_GE(row, 0) << word;
            reached.insert(row);
            // Moving at to the closing backtick makes the next find start after it, so each pair
            // of backticks is read as one word.
            at = end;
        }
    }
    // Every command from calc_jump to calc_select must be reached by at least one listed word.
    for (int row = dovra::calc_jump; row <= dovra::calc_select; ++row)
        EXPECT_TRUE(reached.count(row)) << "calculator bar command " << row;
}
