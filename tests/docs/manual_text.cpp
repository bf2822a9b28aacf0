/*
 * Reads the manual's Markdown for the tests. It finds files under the source tree with Win32 calls
 * and splits text into lines with any trailing CR removed. It tracks ``` fences so that sections,
 * heading anchors and links ignore code. heading_anchors and links first pass through
 * without_code_blocks, which keeps every line, so their line numbers still match the page.
 */
#include "manual_text.h"

#include "test_support.h"

#include <windows.h>

#include <cctype>
#include <map>

namespace manual {

std::string source_path(const std::string& relative)
{
    return std::string(DOVRA_SOURCE_DIR) + "/" + relative;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= makes a trailing separator give a final empty part: "a,b," gives "a", "b", "".
    // Empty text gives one empty part.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        // After the last part, end equals size, so start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return parts;
}

namespace {

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void collect_markdown(const std::string& relative_folder, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA found;
    // A missing folder adds nothing. Subfolders are searched recursively, in the order
    // FindNextFileA returns them.
    HANDLE search = FindFirstFileA(source_path(relative_folder + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string relative = relative_folder + "/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            collect_markdown(relative, out);
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".md") == 0)
            out.push_back(relative);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

bool is_word_char(char c)
{
    // '+' counts as part of a word, so "Ctrl+A" is not matched inside "Ctrl+Shift+A".
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+';
}

// The heading level of a line ("## x" is 2), 0 for other lines.
int heading_level(const std::string& line)
{
    size_t n = 0;
    while (n < line.size() && line[n] == '#')
        ++n;
    // A space must follow the hashes, so "#x", "##" alone and "#######" all give 0.
    return n > 0 && n <= 6 && n < line.size() && line[n] == ' ' ? static_cast<int>(n) : 0;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines = split(text, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

bool is_fence(const std::string& line)
{
    // Only a fence that starts at column 0 is recognised.
    return line.compare(0, 3, "```") == 0;
}

} // namespace

std::string utf8_of_932(const char* text)
{
    // With a length of -1 both counts include the terminating null. For "ab", m is 3, and the
    // resize below trims it to 2.
    int n = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(932, 0, text, -1, &wide[0], n);
    int m = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], m, nullptr, nullptr);
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

std::string page(const std::string& name)
{
    std::string path = source_path("docs/manual/" + name);
    // A missing page reads as empty, so checks fail on its content rather than on reading it.
    return exists(path) ? testing_support::read_file(path) : std::string();
}

std::vector<std::string> markdown_files()
{
    std::vector<std::string> out;
    if (exists(source_path("README.md")))
        out.push_back("README.md");
    collect_markdown("docs", out);
    return out;
}

std::string section(const std::string& text, const std::string& title)
{
    std::string out;
    int level = 0;
    bool in_code = false;
    for (const std::string& line : split_lines(text)) {
        if (is_fence(line))
            in_code = !in_code;
        // Fence lines and the lines between them give 0, so a "# comment" inside a shell block is
        // not treated as a heading.
        int h = in_code || is_fence(line) ? 0 : heading_level(line);
        // Level 0 means the heading has not been found yet. Lines before it and the heading line
        // itself are skipped.
        if (level == 0) {
            // The title may appear anywhere on the heading line, even inside a longer word. The
            // first match wins.
            if (h > 0 && line.find(title) != std::string::npos)
                level = h;
            continue;
        }
        // Under "## Keys", a "###" heading is kept, but the next "##" or "#" ends the section.
        if (h > 0 && h <= level)
            break;
        out += line + "\n";
    }
    return out;
}

bool has_word(const std::string& text, const std::string& word)
{
    // Searching again from at + 1 also tests occurrences that overlap the last one.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool before = at > 0 && is_word_char(text[at - 1]);
        size_t end = at + word.size();
        bool after = end < text.size() && is_word_char(text[end]);
        if (!before && !after)
            return true;
    }
    return false;
}

std::string without_code_blocks(const std::string& text)
{
    std::string out;
    bool in_code = false;
    for (const std::string& line : split_lines(text)) {
        if (is_fence(line)) {
            in_code = !in_code;
            // The fence becomes an empty line, so the line count is unchanged.
            out += "\n";
            continue;
        }
        out += (in_code ? std::string() : line) + "\n";
    }
    return out;
}

std::vector<std::string> heading_anchors(const std::string& text)
{
    std::vector<std::string> anchors;
    std::map<std::string, int> seen;
    for (const std::string& line : split_lines(without_code_blocks(text))) {
        int level = heading_level(line);
        if (!level)
            continue;
        std::string anchor;
        // Reading starts after the hashes and their space. Bytes of 0x80 and above are kept, ASCII
        // is lower-cased, spaces become hyphens and other punctuation is dropped: "## Ctrl+A keys"
        // gives "ctrla-keys".
        for (size_t i = level + 1; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 0x80 || std::isalnum(c) || c == '_' || c == '-')
                anchor += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
            else if (c == ' ')
                anchor += '-';
        }
        // The counter holds earlier uses of the same anchor, so a second "Usage" heading gives
        // "usage-1".
        int repeat = seen[anchor]++;
        anchors.push_back(repeat ? anchor + "-" + std::to_string(repeat) : anchor);
    }
    return anchors;
}

std::vector<link> links(const std::string& text)
{
    std::vector<link> out;
    std::vector<std::string> lines = split_lines(without_code_blocks(text));
    for (size_t n = 0; n < lines.size(); ++n) {
        // Inline code is not a link: blank it out first.
        std::string line = lines[n];
        bool in_code = false;
        // Backticks toggle the state and stay in place while the text between them is blanked, so
        // positions in the line do not change.
        for (char& c : line) {
            if (c == '`')
                in_code = !in_code;
            else if (in_code)
                c = ' ';
        }
        // Each "](" takes the target up to the next ')'. An unclosed one ends the search on that
        // line, and line numbers start at 1.
        for (size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
            size_t end = line.find(')', at + 2);
            if (end == std::string::npos)
                break;
            out.push_back({line.substr(at + 2, end - at - 2), static_cast<int>(n + 1)});
        }
    }
    return out;
}

} // namespace manual
