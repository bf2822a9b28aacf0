// The links of the README and the manual lead somewhere: a relative link names a
// file or folder that exists, and an anchor names a heading of its page.
#include "manual_text.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// The trailing slash is kept so the result can be joined to a relative path directly: "docs/a.md"
// gives "docs/", "README.md" gives "".
std::string folder_of(const std::string& relative)
{
    size_t slash = relative.find_last_of('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
}

// "a/b/../c" as "a/c"; false when it climbs out of the tree.
bool normalise(const std::string& path, std::string& out)
{
    // Empty parts and "." are dropped, so "docs//./a.md" becomes "docs/a.md"; a ".." with nothing
    // left to pop, as in "../outside.md" from README.md, returns false.
    std::vector<std::string> parts;
    for (const std::string& part : manual::split(path, '/')) {
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    out.clear();
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return true;
}

// What is wrong with one link of the file `from`; empty when it resolves.
std::string check_link(const std::string& from, const std::string& target)
{
    if (target.empty())
        return "empty link";
    // External schemes pass without any check.
    if (target.compare(0, 7, "http://") == 0 || target.compare(0, 8, "https://") == 0 ||
        target.compare(0, 7, "mailto:") == 0)
        return "";
    size_t hash = target.find('#');
    // When there is no '#', hash is npos and path is the whole target.
    std::string path = target.substr(0, hash);
    std::string anchor = hash == std::string::npos ? std::string() : target.substr(hash + 1);
    // file starts as the linking page, so a bare "#anchor" is checked against the page itself.
    std::string file = from;
    if (!path.empty() && !normalise(folder_of(from) + path, file))
        return "leaves the source tree";
    if (GetFileAttributesA(manual::source_path(file).c_str()) == INVALID_FILE_ATTRIBUTES)
        return "no file " + file;
    if (anchor.empty())
        return "";
    // Anchors are taken from the target file's own text, so a link to another page checks that
    // page's headings.
    std::vector<std::string> anchors =
        manual::heading_anchors(testing_support::read_file(manual::source_path(file)));
    if (std::find(anchors.begin(), anchors.end(), anchor) == anchors.end())
        return "no heading #" + anchor + " in " + file;
    return "";
}

} // namespace

TEST(ManualLinks, TheCheckSeesBrokenLinks)
{
    // The checker itself, on links whose fate is known.
    struct {
        const char* target;
        bool good;
    } cases[] = {
        {"README.md", true},
        {"docs/architecture.md#architecture", true},
        {"docs/architecture.md#no-such-heading", false},
        {"docs/no-such-page.md", false},
        {"../outside.md", false},
        {"#where-things-are-not", false},
        {"https://example.invalid/x", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(check_link("README.md", c.target).empty(), c.good) << c.target;
    std::string page = "# A `b` (c) 日本\n```\n# not a heading\n[x](nowhere)\n```\n## A b c 日本\nsee [y](#a-b-c-日本) and `[z](q)`\n";
    std::vector<std::string> anchors = manual::heading_anchors(page);
    EXPECT_EQ(anchors, (std::vector<std::string>{"a-b-c-日本", "a-b-c-日本-1"}));
    std::vector<manual::link> found = manual::links(page);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].target, "#a-b-c-日本");
    EXPECT_EQ(found[0].line, 7);
}

TEST(ManualLinks, EveryLinkOfTheReadmeAndTheManualResolves)
{
    std::vector<std::string> files = manual::markdown_files();
    ASSERT_FALSE(files.empty());
    int checked = 0;
    for (const std::string& file : files) {
        std::string text = testing_support::read_file(manual::source_path(file));
        for (const manual::link& l : manual::links(text)) {
            EXPECT_EQ(check_link(file, l.target), "") << file << ":" << l.line << ": " << l.target;
            ++checked;
        }
    }
    // Guards against a link reader that finds nothing, which would let every page pass.
    EXPECT_GT(checked, 0);
}
