// The manual's Lua examples run as printed and print what the manual shows.
// An example is a ```lua block after a line
//   <!-- example: [OPTION...] FILE [ARG...] -->
// and the ```text block after it holds its output. FILE is a file of
// docs/manual/files/, copied to a fresh folder and opened by run_script.exe
// (the real frame) with the options; the arguments go to the script's `arg`.
// Words KEY=VALUE before FILE are settings, written to the run's ini file.
#include "manual_text.h"

#include "misc/win32_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct example {
    std::string page;
    int line = 0;
    std::vector<std::string> words; // of the marker
    std::string code;
    std::string output;
    bool has_output = false;
};

std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<example> examples_of(const std::string& page, const std::string& text)
{
    std::vector<example> found;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // 0 outside, 1 marker seen, 2 in its code, 3 code done, 4 in its output
    int state = 0;
    example current;
    const std::string marker = "<!-- example:";
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool fence = line.compare(0, 3, "```") == 0;
        switch (state) {
        case 0:
            if (line.compare(0, marker.size(), marker) == 0) {
                current = example();
                current.page = page;
                current.line = n;
                size_t end = line.find("-->");
                current.words = words_of(line.substr(marker.size(), end - marker.size()));
                state = 1;
            }
            break;
        case 1:
            if (fence)
                state = line == "```lua" ? 2 : 0;
            if (!state)
                ADD_FAILURE() << page << ":" << n << ": an example's code must be a ```lua block";
            break;
        case 2:
            if (fence)
                state = 3;
            else
                current.code += line + "\n";
            break;
        case 3:
            if (fence) {
                current.has_output = line == "```text";
                state = current.has_output ? 4 : 0;
                if (!current.has_output) {
                    ADD_FAILURE() << page << ":" << current.line << ": the output must be a ```text block";
                    found.push_back(current);
                }
            }
            break;
        case 4:
            if (fence) {
                found.push_back(current);
                state = 0;
            } else {
                current.output += line + "\n";
            }
            break;
        }
    }
    if (state != 0)
        ADD_FAILURE() << page << ":" << current.line << ": an example without its code and output";
    return found;
}

bool manual_file(const std::string& name)
{
    return GetFileAttributesA(manual::source_path("docs/manual/files/" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What run_script.exe prints for the example; its folder holds copies of the files.
std::string run(const example& e, const testing_support::temp_dir& dir)
{
    testing_support::write_file(dir.file("example.lua"), e.code);
    std::string arguments;
    std::string settings = "[dovra\\Option]\r\n";
    bool file_seen = false;
    for (const std::string& w : e.words) {
        if (!file_seen && w[0] != '-' && w.find('=') != std::string::npos) {
            settings += w + "\r\n";
        } else if (!file_seen && w[0] != '-' && manual_file(w)) {
            std::string copy = dir.file(w);
            CopyFileA(manual::source_path("docs/manual/files/" + w).c_str(), copy.c_str(), FALSE);
            arguments += " \"" + copy + "\" \"" + dir.file("example.lua") + "\"";
            file_seen = true;
        } else {
            arguments += " " + w;
        }
    }
    if (!file_seen)
        return "(the marker names no file of docs/manual/files)";
    testing_support::write_file(dir.file("dovra2.ini"), settings);
    std::string command = "\"" + testing_support::program_folder() + "\\run_script.exe\" -ini \"" +
                          dir.file("dovra2.ini") + "\"" + arguments;
    std::string out = tarno::misc::run_capture_stdout(command.c_str());
    std::string clean;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The loader's own note on the format it detected is not the script's.
        if (line.compare(0, 7, "detect ") == 0 && line.size() > 8 && line.compare(line.size() - 8, 8, " format.") == 0)
            continue;
        clean += line + "\n";
    }
    return clean;
}

} // namespace

TEST(ManualExamples, TheExtractorFindsCodeAndOutput)
{
    std::vector<example> found = examples_of(
        "t.md", "text\n<!-- example: a.bin -read -- x -->\n```lua\nprint(1)\n```\nprints\n\n```text\n1\n```\n"
                "```lua\nprint(2)\n```\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].words, (std::vector<std::string>{"a.bin", "-read", "--", "x"}));
    EXPECT_EQ(found[0].code, "print(1)\n");
    EXPECT_EQ(found[0].output, "1\n");
}

TEST(ManualExamples, EveryExamplePrintsWhatTheManualShows)
{
    std::vector<example> all;
    for (const std::string& file : manual::markdown_files()) {
        std::vector<example> found = examples_of(file, testing_support::read_file(manual::source_path(file)));
        all.insert(all.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(all.empty());
    for (const example& e : all) {
        testing_support::temp_dir dir;
        EXPECT_EQ(run(e, dir), e.output) << e.page << ":" << e.line;
    }
}
