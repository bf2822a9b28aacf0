/*
 * Checks the status-bar template engine on its own, away from any window. Text is scanned for
 * "<tag>" words, the tags become palette rows (a kind plus a packed format word), the rows are
 * evaluated against a palette_source of data, cursor, selection and address digits, and the
 * template is expanded by putting each row's value in place of its tag. The helpers build byte
 * sources: a plain memory buffer, and a read-only page of a larger mapped file. split_status_text
 * then cuts the expanded text into the two panes at the first usable '@'.
 */
#include "app/app_resource.h"
#include "app/status_template.h"
#include "xdata/xdt_mem.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

using namespace dovra;

namespace {

std::vector<std::string> tags_of(const std::string& text)
{
    std::vector<std::string> tags;
    // The scan stops at the first misplaced bracket, so tags written after that point are never
    // returned.
    collect_template_tags(text, tags);
    return tags;
}

// A memory buffer of 0x100 bytes holding the given ones.
struct buffer_with : tarno::xdata::XDtMem {
    buffer_with(const std::vector<unsigned char>& bytes) : XDtMem(0x100)
    {
        // Copies the given bytes into a buffer of 0x100 capacity; the data's size is the number of
        // bytes given, so reads past them count as past the end.
        Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
};

// Byte data of a mapped file: one page of a larger file.
class paged_data : public tarno::xdata::XDtBase {
public:
    // Every byte of the page is 0xAB. The page number and the total size are what address tags
    // read, so large offsets can be tested without a large file.
    paged_data(unsigned long long page, unsigned page_size, unsigned long long total)
        : bytes_(page_size, 0xAB), page_size_(page_size), total_(total)
    {
        // Points the base class's fields at this object's own vector; the data stays valid only as
        // long as this object lives.
        data_ = bytes_.data();
        size_ = page_size;
        capacity_ = page_size;
        current_page_ = page;
    }
    void Release() override {}
    // Load, SelectPage and IsEditable all refuse, so the object can only be read where it stands.
    int Load(const char*) override { return tarno::xdata::load_failed; }
    unsigned GetPageSize() const override { return page_size_; }
    unsigned long long GetTotalSize() const override { return total_; }
    bool SelectPage(unsigned long long) override { return false; }
    bool IsEditable() const override { return false; }

private:
    std::vector<unsigned char> bytes_;
    unsigned page_size_;
    unsigned long long total_;
};

std::string expand(const std::string& text, const palette_source& source, const std::string& mode = "M")
{
    // The template is passed as the second template, so one text yields the whole row list and
    // both panes' tags share it.
    std::vector<palette_row> rows = compile_status_templates(std::string(), text);
    evaluate_palette_rows(rows, source);
    // mode fills the mode tag; the default "M" marks where it appears.
    return expand_status_template(text, mode, rows);
}

} // namespace

// Each case traces the scanner: "<a><>x<b>" skips the empty pair and goes on, while "<a><b<c>"
// meets a second '<' inside a tag and keeps only "a".
TEST(StatusTemplate, CollectsTagsUpToTheFirstBracketFault)
{
    struct {
        const char* text;
        std::vector<std::string> tags;
    } cases[] = {
        {"A<sel_start>B@C", {"sel_start"}},
        {"<a><b><a>", {"a", "b", "a"}},
        {"<a><>x<b>", {"a", "b"}},           // empty tags are skipped
        {"<a><b<c>", {"a"}},                 // second "<" inside a tag ends the scan
        {"x>y<a>", {}},                      // ">" before any "<" collects nothing
        {"<a>z>w<b>", {"a"}},                // ">" outside a tag ends the scan
        {"<open", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tags_of(c.text), c.tags) << c.text;
}

// Each modifier changes only its own part of the word. ":big" turns 0x40000104 into 0x40000105,
// and ":dec" turns it into 0x40000204. The typed "WORD" with "big" and "dec" sets all three fields
// at once, in any order.
TEST(StatusTemplate, CompilesViewTagsTypesAndModifiers)
{
    struct {
        const char* tag;
        int kind;
        unsigned word;
    } cases[] = {
        {"sel_start", palette_sel_start, 0x40000104},
        {"sel_end", palette_sel_end, 0x40000104},
        {"sel_size", palette_sel_size, 0x40000104},
        {"addr", palette_addr, 0x40000104},
        {"addr_offset", palette_addr_offset, 0x40000104},
        {"addr_page", palette_addr_page, 0x41000104},
        {"size", palette_size, 0x40000104},
        {"addr_page:1", palette_addr_page, 0x41000104},
        {"addr:4", palette_addr, 0x44000104},   // the width replaces the table's
        {"size:dec", palette_size, 0x40000204}, // the notation replaces hex
        {"sel_end:big", palette_sel_end, 0x40000105},
        {"hex", palette_typed, 0x100},
        {"bin", palette_typed, 0x1000},
        {"DWORD", palette_typed, 0x44000100},
        {"DWORD:big", palette_typed, 0x44000101},
        {"big:WORD:dec", palette_typed, 0x22000201},
    };
    for (const auto& c : cases) {
        std::vector<palette_row> rows;
        parse_palette_rows({c.tag}, rows);
        ASSERT_EQ(rows.size(), 1u) << c.tag;
        EXPECT_EQ(rows[0].text, c.tag);
        EXPECT_EQ(rows[0].kind, c.kind) << c.tag;
        EXPECT_EQ(rows[0].word, c.word) << c.tag;
        // Parsing only classifies tags; values stay empty until evaluate_palette_rows runs.
        EXPECT_EQ(rows[0].value, "");
    }
}

TEST(StatusTemplate, DropsTheModeTagAndUnknownWords)
{
    std::vector<palette_row> rows;
    parse_palette_rows({"md", "foo", "hex", "hex", "nonsense:big"}, rows);
    ASSERT_EQ(rows.size(), 3u); // duplicates stay; "nonsense:big" is a bare byte order
    EXPECT_EQ(rows[0].text, "hex");
    EXPECT_EQ(rows[1].text, "hex");
    // The unknown word is ignored but the known ":big" still sets its bit, so the row survives
    // with word 1.
    EXPECT_EQ(rows[2].word, 1u);
}

TEST(StatusTemplate, StatusRowsKeepTemplateOrderWithDuplicates)
{
    // Rows follow the first template and then the second, one per occurrence, so "hex" appears
    // twice.
    std::vector<palette_row> rows = compile_status_templates("<sel_start>-<sel_end>@<sel_size>", "<hex>@<size><hex>");
    std::vector<std::string> texts;
    for (const palette_row& r : rows)
        texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"sel_start", "sel_end", "sel_size", "hex", "size", "hex"}));
}

TEST(StatusTemplate, ExpandsTheDefaultCursorTemplate)
{
    buffer_with data({0x12, 0x34, 0x56, 0x78, 0x9A});
    // The fields are the data, the cursor, the two selection ends and the address digits. The
    // cursor is 1, so the byte read is 0x34: 52 decimal, 64 octal, 00110100 binary.
    palette_source source{&data, 1, 0, 0, 8};
    std::string text = load_string(IDS_STATUS_BAR2);
    ASSERT_FALSE(text.empty());
    auto panes = split_status_text(expand(text, source));
    EXPECT_EQ(panes.first, "0:00000001 : 34(H) 52(D) 64(O) 00110100(B)");
    // The size is five bytes, padded to the eight address digits.
    EXPECT_EQ(panes.second, sjis(u8"サイズ : 00000005"));
}

TEST(StatusTemplate, ExpandsTheDefaultSelectionTemplate)
{
    buffer_with data(std::vector<unsigned char>(0x40, 0));
    // The selection runs from 0x30 back to 0x10. It is shown low end first, with four digits, and
    // its size is 0x30 - 0x10 + 1 = 0x21.
    palette_source source{&data, 0x30, 0x30, 0x10, 4}; // selected backwards
    std::string text = load_string(IDS_STATUS_BAR1);
    std::vector<palette_row> rows = compile_status_templates(text, load_string(IDS_STATUS_BAR2));
    evaluate_palette_rows(rows, source);
    // The mode is empty because the default selection template has no mode tag.
    auto panes = split_status_text(expand_status_template(text, "", rows));
    EXPECT_EQ(panes.first, sjis(u8"選択範囲 : 0010 - 0030"));
    EXPECT_EQ(panes.second, sjis(u8"選択サイズ : 0021"));
}

TEST(StatusTemplate, TypedValuesAtTheCursor)
{
    // Nine bytes, so the last byte (0xFF) is at 8. A read needing more bytes than remain yields an
    // empty value.
    buffer_with data({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF});
    struct {
        const char* text;
        unsigned cursor;
        const char* expected;
    } cases[] = {
        {"<DWORD>", 0, "04030201"},
        {"<DWORD:big>", 0, "01020304"},
        {"<WORD:dec>", 1, "770"},
        {"<QWORD>", 1, "FF08070605040302"},
        {"<hex>", 8, "FF"},             // the last byte
        {"<char:int>", 8, "-1"},
        {"<hex>|<hex>", 2, "03|03"},    // one tag twice
        {"<DWORD>", 6, ""},             // three bytes left
        {"<WORD>", 8, ""},              // one byte left
        {"<hex>", 9, ""},               // past the end
        {"<nothing>", 0, "<nothing>"},  // not a tag: stays as written
    };
    for (const auto& c : cases) {
        palette_source source{&data, c.cursor, 0, 0, 8};
        EXPECT_EQ(expand(c.text, source), c.expected) << c.text << " at " << c.cursor;
    }
}

// Each evaluation sets every row's value again, so a read that no longer fits clears the earlier
// value instead of keeping it.
TEST(StatusTemplate, ValuePastTheDataShowsEmptyNotTheEarlierValue)
{
    buffer_with data({0x11, 0x22, 0x33, 0x44, 0x55});
    std::vector<palette_row> rows = compile_status_templates("", "<DWORD>");
    evaluate_palette_rows(rows, palette_source{&data, 0, 0, 0, 8});
    EXPECT_EQ(rows[0].value, "44332211");
    evaluate_palette_rows(rows, palette_source{&data, 3, 0, 0, 8});
    EXPECT_EQ(rows[0].value, "");

    // Another (empty) file after the first one.
    evaluate_palette_rows(rows, palette_source{&data, 0, 0, 0, 8});
    // Both an empty buffer and a null data pointer give an empty value, not a stale one.
    tarno::xdata::XDtMem empty(0x100);
    evaluate_palette_rows(rows, palette_source{&empty, 0, 0, 0, 8});
    EXPECT_EQ(rows[0].value, "");
    evaluate_palette_rows(rows, palette_source{nullptr, 0, 0, 0, 8});
    EXPECT_EQ(rows[0].value, "");
}

TEST(StatusTemplate, AddressesOfAPagedFile)
{
    // Page 3 of 0x10000-byte windows over a 5 GiB file.
    paged_data data(3, 0x10000, 0x140000000ull);
    palette_source source{&data, 0x20, 0, 0, 8};
    // The address is page 3 times 0x10000 plus cursor 0x20, which is 0x30020; the offset is the
    // cursor within the page.
    EXPECT_EQ(expand("<addr>|<addr_page>|<addr_offset>|<size>|<hex>", source), "00030020|3|00000020|140000000|AB");
    paged_data high_page(0x14000, 0x10000, 0x140000000ull);
    // Page 0x14000 times 0x10000 is 0x140000000, nine hex digits, so the eight-digit width is a
    // minimum and the address is not cut.
    EXPECT_EQ(expand("<addr>", palette_source{&high_page, 0, 0, 0, 8}), "140000000");
}

TEST(StatusTemplate, ModeWordAndRowReplacement)
{
    // Read-only wins over the insert flag; only an editable view tells insert from overwrite.
    EXPECT_EQ(edit_mode_word_id(true, true), unsigned(IDS_MODE_READ_ONLY));
    EXPECT_EQ(edit_mode_word_id(true, false), unsigned(IDS_MODE_READ_ONLY));
    EXPECT_EQ(edit_mode_word_id(false, true), unsigned(IDS_MODE_INSERT));
    EXPECT_EQ(edit_mode_word_id(false, false), unsigned(IDS_MODE_OVERWRITE));
    EXPECT_EQ(load_string(IDS_MODE_READ_ONLY), sjis(u8"編集禁止"));

    buffer_with data({0x41});
    std::vector<palette_row> rows = compile_status_templates("", "<md> <BYTE:char> <md>");
    evaluate_palette_rows(rows, palette_source{&data, 0, 0, 0, 8});
    // Every "<md>" gets the mode text; the mode tag is not a row, so it is filled from the
    // argument.
    EXPECT_EQ(expand_status_template("<md> <BYTE:char> <md>", load_string(IDS_MODE_INSERT), rows),
              sjis(u8"挿入 A 挿入"));
    // A row whose value looks like a tag is not expanded again.
    rows[0].value = "<md>";
    // Row values are put in as they stand, with no second pass over the result.
    EXPECT_EQ(expand_status_template("<BYTE:char>", "X", rows), "<md>");
}

// Only an '@' with text on both sides splits: one at the very start or end stays in the first
// pane, and after the first split any further '@' belongs to the second pane.
TEST(StatusTemplate, SplitsAtTheFirstAtSign)
{
    struct {
        std::string text, first, second;
    } cases[] = {
        {"A1B@C", "A1B", "C"},
        {"no split", "no split", ""},
        {"@leading", "@leading", ""},
        {"trailing@", "trailing@", ""},
        {"a@b@c", "a", "b@c"},
        {"a@@c", "a", "@c"},
        {"", "", ""},
        {sjis(u8"全\u3000角@右"), sjis(u8"全\u3000角"), sjis(u8"右")}, // 81 40 is no "@"
    };
    for (const auto& c : cases) {
        auto panes = split_status_text(c.text);
        EXPECT_EQ(panes.first, c.first) << c.text;
        EXPECT_EQ(panes.second, c.second) << c.text;
    }
}
