/*
 * Checks how cmd_line_option parses the command line: the -noauto, -read and -edit flags, -size
 * numbers in hex, octal or decimal, and an -ini path made absolute. It also checks the option
 * string passed on to further instances, and how plan_command_line and further_files_arguments
 * split the files among instances.
 */
#include "app/cmd_line_option.h"
#include "app/instance_arguments.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dovra::option::cmd_line_option;

namespace {

// This is the base against which a relative -ini path is expected to be made absolute.
std::string current_folder()
{
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

bool parse(cmd_line_option& options, std::vector<const char*> args)
{
    // A program name goes in as argv[0]; arguments() keeps it, which is why the file lists skip
    // its first entry.
    args.insert(args.begin(), "dovra2.exe");
    return options.parse(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(CmdLineOption, OptionsAndTheirHandOn)
{
    // Bad -size values (trailing letters, an empty value, more than 32 bits) are still consumed:
    // size stays 0 and is left out of the option string, and parse returns true. The option string
    // follows a fixed order and shows sizes in decimal, while misspelled or case-changed options
    // become file names.
    struct {
        std::vector<const char*> args;
        unsigned size;
        bool noauto, read, edit;
        std::vector<std::string> files;
        std::string option_string;
    } cases[] = {
        {{}, 0, false, false, false, {}, ""},
        {{"a", "b", "c", "-noauto"}, 0, true, false, false, {"a", "b", "c"}, " -noauto"},
        {{"-size", "0x1000000", "a"}, 0x1000000, false, false, false, {"a"}, " -size 16777216"},
        {{"-size", "5000"}, 5000, false, false, false, {}, " -size 5000"},
        {{"-size", "010"}, 8, false, false, false, {}, " -size 8"},
        {{"-size", "12ab"}, 0, false, false, false, {}, ""},
        {{"-size", ""}, 0, false, false, false, {}, ""},
        {{"-size", "0x100000000"}, 0, false, false, false, {}, ""}, // beyond 32 bits
        {{"-edit", "-read", "x"}, 0, false, true, true, {"x"}, " -read -edit"},
        {{"-Read", "--size", "-size=1"}, 0, false, false, false, {"-Read", "--size", "-size=1"}, ""},
    };
    for (const auto& c : cases) {
        cmd_line_option options;
        EXPECT_TRUE(parse(options, c.args));
        EXPECT_EQ(options.size(), c.size);
        EXPECT_EQ(options.noauto(), c.noauto);
        EXPECT_EQ(options.read(), c.read);
        EXPECT_EQ(options.edit(), c.edit);
        std::vector<std::string> files(options.arguments().begin() + 1, options.arguments().end());
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(options.build_option_string(), c.option_string);
    }
}

TEST(CmdLineOption, ParseErrorsLeaveTheRestUsable)
{
    cmd_line_option options;
    // -ini without a value fails the parse but keeps the program name and "a" as arguments.
    EXPECT_FALSE(parse(options, {"a", "-ini"}));
    EXPECT_EQ(options.ini_path(), "");
    EXPECT_EQ(options.arguments().size(), 2u);
}

TEST(CmdLineOption, IniPathIsAbsoluteAndQuotedWhenPassedOn)
{
    cmd_line_option relative;
    ASSERT_TRUE(parse(relative, {"-ini", "cfg dir\\my.ini", "a"}));
    std::string absolute = current_folder() + "\\cfg dir\\my.ini";
    EXPECT_EQ(relative.ini_path(), absolute);
    // The absolute path is quoted because it may contain spaces.
    EXPECT_EQ(relative.build_option_string(), " -ini \"" + absolute + "\"");

    cmd_line_option full;
    ASSERT_TRUE(parse(full, {"-noauto", "-ini", "C:\\s.ini", "a", "b", "c"}));
    EXPECT_EQ(full.ini_path(), "C:\\s.ini");
    dovra::command_line_plan plan = dovra::plan_command_line(full.arguments());
    EXPECT_EQ(plan.first_file, "a");
    // The first file stays with this instance; the rest follow the options, each quoted.
    EXPECT_EQ(dovra::further_files_arguments(full.build_option_string(), plan.further),
              " -noauto -ini \"C:\\s.ini\" \"b\" \"c\"");
}
