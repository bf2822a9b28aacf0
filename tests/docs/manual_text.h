// Reading the manual's Markdown from the tests: pages, sections under a heading,
// code blocks, links and heading anchors as a Markdown viewer makes them.
#pragma once
#include <string>
#include <vector>

namespace manual {

// The source tree's folder (through Wine's drive for the root), with "/" ends.
std::string source_path(const std::string& relative);
// The parts of the text between the separators (empty ones included).
std::vector<std::string> split(const std::string& text, char separator);
// Code page 932 text (the programs' own) as the manual's UTF-8.
std::string utf8_of_932(const char* text);

// A page of docs/manual; empty when it is missing.
std::string page(const std::string& name);
// Every Markdown file the checks cover: README.md and docs/**/*.md, relative to
// the source tree, with "/" between folders.
std::vector<std::string> markdown_files();

// The text under the first heading line that contains `title` (any level), up
// to the next heading of the same or a higher level; empty when there is none.
std::string section(const std::string& text, const std::string& title);

// True when `word` stands in the text with no letter, digit or "+" right before
// or after it ("Ctrl+A" is not found inside "Ctrl+Shift+A").
bool has_word(const std::string& text, const std::string& word);

// The text with fenced code blocks blanked out (lines kept, so nothing joins).
std::string without_code_blocks(const std::string& text);

// The anchors a viewer gives the headings of a page: lower case, punctuation
// dropped, blanks as hyphens, repeats numbered -1, -2, ...
std::vector<std::string> heading_anchors(const std::string& text);

struct link {
    std::string target; // as written between the parentheses
    int line;
};
// Links and images outside code: [text](target) and ![text](target).
std::vector<link> links(const std::string& text);

} // namespace manual
