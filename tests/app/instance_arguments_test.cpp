/*
 * Tests how the command-line texts for new processes are built and how those processes are
 * started. The text-building functions are pure, so most checks compare their results with exact
 * strings. One test covers the whole path of `start_program` instead. It starts a recording
 * program, which writes its current folder and its arguments to a file named by an environment
 * variable. The test then reads that file back line by line and compares it with the arguments
 * that went in.
 */
#include "app/instance_arguments.h"
#include "app/start_new_instance.h"

#include "test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace dovra;
using testing_support::temp_dir;

namespace {

// Splits on '\n' with getline: a last line without a newline still counts, and empty text gives an
// empty vector.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Starts the recording tool with the argument text and returns what it saw: its
// current folder, then its arguments.
std::vector<std::string> run_recorder(const std::string& program, const std::string& arguments)
{
    temp_dir dir;
    std::string record = dir.file("record.txt");
    // The recorder learns where to write from this variable. It is cleared right after the start,
    // so it does not stay set in the test process.
    SetEnvironmentVariableA("RECORD_ARGUMENTS_TO", record.c_str());
    bool started = start_program(program, arguments);
    SetEnvironmentVariableA("RECORD_ARGUMENTS_TO", nullptr);
    EXPECT_TRUE(started);
    // Polls for the record file every 50 ms, at most 600 times, so about 30 seconds. If the start
    // failed, it does not wait at all.
    for (int i = 0; started && i < 600 && GetFileAttributesA(record.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    return lines_of(testing_support::read_file(record));
}

} // namespace

TEST(InstanceArguments, QuotesSoThatTheRuntimeReadsItBack)
{
    // Each argument text begins with its own blank, so several texts can be joined without adding
    // separators.
    EXPECT_EQ(quoted_argument("b"), " \"b\"");
    EXPECT_EQ(quoted_argument("C:\\my files\\a.bin"), " \"C:\\my files\\a.bin\"");
    // A trailing backslash is doubled so that the runtime does not read the closing quote as
    // escaped: `C:\dir\` becomes `"C:\dir\\"`.
    EXPECT_EQ(quoted_argument("C:\\dir\\"), " \"C:\\dir\\\\\"");
    // An empty ini path gives no `-ini` option at all, not an empty quoted one.
    EXPECT_EQ(ini_option_text(""), "");
    EXPECT_EQ(ini_option_text("C:\\cfg dir\\d.ini"), " -ini \"C:\\cfg dir\\d.ini\"");
}

TEST(InstanceArguments, TextsForEachKindOfNewProcess)
{
    EXPECT_EQ(further_files_arguments(" -noauto", {"b", "c"}), " -noauto \"b\" \"c\"");
    EXPECT_EQ(further_files_arguments("", {"b"}), " \"b\"");

    EXPECT_EQ(new_buffer_arguments(" -size 0x%x", 0x1000000, ""), " -size 0x1000000");
    EXPECT_EQ(new_buffer_arguments(" -size 0x%x", 0x100000, "C:\\s.ini"), " -size 0x100000 -ini \"C:\\s.ini\"");
    // `%s%x` does not match the expected single `%x`, so the output equals what the default `
    // -size 0x%x` gives for 0x100000.
    EXPECT_EQ(new_buffer_arguments("%s%x", 0x100000, ""), " -size 0x100000"); // a broken format is not used

    EXPECT_EQ(dropped_files_arguments({"a", "b"}, false, ""), " \"a\" \"b\"");
    // The `-noauto` flag comes after the files, and the ini option always comes last.
    EXPECT_EQ(dropped_files_arguments({"a"}, true, "C:\\s.ini"), " \"a\" -noauto -ini \"C:\\s.ini\"");
}

TEST(InstanceArguments, ChainOfProcessesOneFileEach)
{
    command_line_plan none = plan_command_line({"dovra2.exe"});
    EXPECT_EQ(none.first_file, "");
    EXPECT_TRUE(none.further.empty());

    // Only the first file stays in this process; all the rest go to one next process.
    command_line_plan three = plan_command_line({"dovra2.exe", "a", "b", "c"});
    EXPECT_EQ(three.first_file, "a");
    EXPECT_EQ(three.further, (std::vector<std::string>{"b", "c"}));
    // The next process receives b and c and in turn keeps b, handing c on.
    EXPECT_EQ(plan_command_line({"dovra2.exe", "b", "c"}).further, (std::vector<std::string>{"c"}));

    // Detection runs only when both flags are false. The read-only question is asked only in that
    // same case; either flag alone gives yes.
    EXPECT_TRUE(detect_first_file(false, false));
    EXPECT_FALSE(detect_first_file(true, false));
    EXPECT_FALSE(detect_first_file(false, true));
    EXPECT_EQ(first_file_read_only(false, false), read_only_ask);
    EXPECT_EQ(first_file_read_only(true, false), read_only_yes);
    EXPECT_EQ(first_file_read_only(false, true), read_only_yes);
}

TEST(StartNewInstance, TheNewProcessReadsBackEveryArgument)
{
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    std::string args = further_files_arguments(" -noauto" + ini_option_text("C:\\cfg dir\\d.ini"),
                                               {"C:\\my files\\b.bin", "c.mot"});
    std::string recorder = testing_support::program_folder() + "\\record_arguments.exe";
    // The recorder's first line is its current folder, so the child must start in this process's
    // current directory.
    std::vector<std::string> expected{folder, "-noauto", "-ini", "C:\\cfg dir\\d.ini", "C:\\my files\\b.bin", "c.mot"};
    EXPECT_EQ(run_recorder(recorder, args), expected);

    // A program in a folder with blanks hands no part of its own path on.
    temp_dir dir;
    // A program path with blanks must be quoted by `start_program`. Otherwise the child would see
    // the pieces of its own path after the first blank as leading arguments.
    std::string spaced = dir.path() + "\\program files";
    ASSERT_TRUE(CreateDirectoryA(spaced.c_str(), nullptr));
    std::string copy = spaced + "\\dovra copy.exe";
    ASSERT_TRUE(CopyFileA(recorder.c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(run_recorder(copy, args), expected);
    // The copy is deleted first because RemoveDirectoryA only removes an empty folder.
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(spaced.c_str());
}

TEST(StartNewInstance, ReportsAProcessThatCannotBeCreated)
{
    temp_dir dir;
    // A program that does not exist and an empty program path both report false rather than
    // throwing.
    EXPECT_FALSE(start_program(dir.file("no such program.exe"), " \"a\""));
    EXPECT_FALSE(start_program("", ""));
}
