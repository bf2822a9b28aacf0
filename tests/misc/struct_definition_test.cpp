/*
 * Tests building struct definitions from CSV rows or files and using them on byte buffers. A row
 * "Name,+" starts a named definition, and other rows give type, name and an optional format; a
 * name with [n] becomes an array member whose elements sit in a nested definition. known collects
 * definitions built from rows, so later rows can use a definition's name as a type and get a copy
 * of it as a nested member. overlay walks the members over a buffer to read values into, or write
 * them from, the value column, filling offsets as it goes.
 */
#include "misc/struct_definition.h"
#include "misc/string_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace tarno::misc;
using testing_support::temp_dir;
using Rows = std::vector<std::vector<std::string>>;
using Known = std::vector<struct_definition>;

namespace {

// Rows as a definition file would give them: one per line, split at commas.
Rows rows_of(const std::string& text)
{
    // This copies file loading: split_char drops empty fields, so blank lines give no row and a
    // leading empty field vanishes.
    Rows rows;
    for (const std::string& line : split_char('\n', text.c_str())) {
        std::vector<std::string> fields = split_char(',', line.c_str());
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

// Only direct members are listed; nested element names are not.
std::vector<std::string> names_of(const struct_definition& d)
{
    std::vector<std::string> names;
    for (const struct_member& m : d.members)
        names.push_back(m.columns[struct_member::col_name]);
    return names;
}

const struct_member& member(const struct_definition& d, size_t i)
{
    // at() throws on a bad index, so a short member list fails the test instead of reading past
    // the vector.
    return d.members.at(i);
}

} // namespace

// --- loading files

TEST(StructDefinitionFile, RowsWithoutHeaderMakeOneDefinitionNamedByThePath)
{
    temp_dir dir;
    const std::string path = dir.file("head.csv");
    testing_support::write_file(path, "DWORD,magic\r\nWORD,count,hex:big\r\n");
    Known known;
    struct_definition d;
    ASSERT_EQ(d.load_file(known, path.c_str()), 0);
    EXPECT_EQ(d.get_name(), path);
    ASSERT_EQ(d.members.size(), 2u);
    // The columns are name, value, type, type word and offset. Value and offset stay empty until
    // an overlay, and the format field decides the type word.
    EXPECT_EQ(member(d, 0).columns, (std::vector<std::string>{"magic", "", "DWORD", "44000100", ""}));
    EXPECT_EQ(member(d, 1).columns, (std::vector<std::string>{"count", "", "WORD", "22000101", ""}));
    // 6 is the 4-byte DWORD plus the 2-byte WORD.
    EXPECT_EQ(d.size(), 6);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].get_name(), path);
    EXPECT_EQ(known[0].members.size(), 2u);
}

TEST(StructDefinitionFile, FailuresGiveTheirCodes)
{
    temp_dir dir;
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"DWORD,a\n,abc\n", struct_short_row}, // the empty first field vanishes
        {"DWORD\n", struct_short_row},
        {"DWORD,a\nBYTE,b[0xFFFFFFFF]\n", struct_too_large},
        {"BYTE,b[-1]\n", struct_too_large},
        {"BYTE,b[4294967296]\n", struct_too_large},
        {"BYTE,b[65537]\n", struct_too_large},
        {"BYTE,m[65536][65536]\n", struct_too_large},
        {"BYTE,m[2][2][2][2][2][2][2][2][2][2][2][2][2][2][2][2][2]\n", struct_too_large},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("bad.csv");
        testing_support::write_file(path, c.text);
        Known known;
        struct_definition d;
        EXPECT_EQ(d.load_file(known, path.c_str()), c.code) << c.text;
        // On any failure the definition keeps no name and nothing is added to known.
        EXPECT_EQ(d.get_name(), "") << c.text;
        EXPECT_TRUE(known.empty()) << c.text;
    }
    Known known;
    struct_definition d;
    EXPECT_EQ(d.load_file(known, dir.file("missing.csv").c_str()), struct_unreadable);
    EXPECT_TRUE(known.empty());
}

// --- header rows and nested definitions

TEST(StructDefinitionRows, HeaderRowsSplitTheFileIntoDefinitions)
{
    Known known;
    struct_definition d;
    // "Head,+" starts Head with member a, and "Body,+" starts Body. "Head,h" then uses Head as a
    // type, so h gets a nested copy of it. d ends as the last definition. Its size is 1 byte from
    // Head plus the 4-byte DWORD, which makes 5.
    ASSERT_EQ(d.build_from_rows(rows_of("Head,+\nBYTE,a\nBody,+\nHead,h\nDWORD,b"), known), 0);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].get_name(), "Head");
    EXPECT_EQ(names_of(known[0]), (std::vector<std::string>{"a"}));
    EXPECT_EQ(known[1].get_name(), "Body");
    EXPECT_EQ(d.get_name(), "Body");
    ASSERT_EQ(names_of(d), (std::vector<std::string>{"h", "b"}));
    ASSERT_TRUE(member(d, 0).nested);
    EXPECT_EQ(member(d, 0).nested->get_name(), "Head");
    EXPECT_EQ(names_of(*member(d, 0).nested), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(member(d, 1).nested);
    EXPECT_EQ(d.size(), 5);
}

TEST(StructDefinitionRows, OneHeaderRowNamesTheDefinition)
{
    Known known;
    struct_definition d;
    d.name = "file.csv";
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,a\nRec,+\nWORD,b"), known), 0);
    // With exactly one header row, that row names the whole definition, rows before it included,
    // and replaces the preset name.
    EXPECT_EQ(d.get_name(), "Rec");
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(known.size(), 1u);
}

TEST(StructDefinitionRows, RowsBeforeTheFirstHeaderFormADefinitionOfTheirOwn)
{
    Known known;
    struct_definition d;
    // With two header rows, x comes before the first one and forms an unnamed definition, so known
    // holds three. B's only member copies A, so B's size is A's 2 bytes.
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,x\nA,+\nWORD,a\nB,+\nA,inner"), known), 0);
    ASSERT_EQ(known.size(), 3u);
    EXPECT_EQ(known[0].get_name(), "");
    EXPECT_EQ(names_of(known[0]), (std::vector<std::string>{"x"}));
    EXPECT_EQ(known[1].get_name(), "A");
    EXPECT_EQ(d.get_name(), "B");
    EXPECT_EQ(d.size(), 2);
}

TEST(StructDefinitionRows, FailureInALaterGroupKeepsTheEarlierDefinitions)
{
    Known known;
    struct_definition d;
    // A is complete and stays in known. B fails, so d is left unnamed and B is not added.
    EXPECT_EQ(d.build_from_rows(rows_of("A,+\nBYTE,a\nB,+\nBYTE,b[99999]"), known), struct_too_large);
    EXPECT_EQ(d.get_name(), "");
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].get_name(), "A");
}

TEST(StructDefinitionRows, NestedCopiesCannotGrowWithoutBound)
{
    // Each definition doubles the one before: 2^20 members if nothing stopped it.
    std::string text = "D0,+\nDWORD,a\nDWORD,b\n";
    for (int i = 1; i <= 20; ++i)
        text += string_format("D%d,+\nD%d,x\nD%d,y\n", i, i - 1, i - 1);
    Known known;
    struct_definition d;
    EXPECT_EQ(d.build_from_rows(rows_of(text), known), struct_too_large);
    ASSERT_FALSE(known.empty());
    for (const struct_definition& k : known)
        EXPECT_LE(k.member_count(), max_struct_members);
}

// --- arrays

TEST(StructDefinitionRows, ArraysNestTheirElements)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,buf[4]\nBYTE,m[2][3]\nBYTE,x[0]\nWORD,h[0x2]\nWORD,o[010],big"), known), 0);
    // Brackets become angle brackets, and each count keeps its text as written.
    ASSERT_EQ(names_of(d), (std::vector<std::string>{"buf<4>", "m<2><3>", "x<0>", "h<0x2>", "o<010>"}));

    const struct_member& buf = member(d, 0);
    ASSERT_TRUE(buf.nested);
    // The array member itself has an empty type word. Its unnamed nested definition holds the
    // elements, each with the element type's word.
    EXPECT_EQ(buf.columns[struct_member::col_type_word], "");
    EXPECT_EQ(buf.nested->get_name(), "");
    EXPECT_EQ(names_of(*buf.nested), (std::vector<std::string>{"buf<0>", "buf<1>", "buf<2>", "buf<3>"}));
    EXPECT_EQ(buf.nested->members[3].columns[struct_member::col_type_word], "11000100");

    const struct_member& m = member(d, 1);
    ASSERT_TRUE(m.nested);
    // Outer elements keep the remaining dimension in their names, and each nests its own row of
    // elements.
    ASSERT_EQ(names_of(*m.nested), (std::vector<std::string>{"m<0><3>", "m<1><3>"}));
    for (int i = 0; i < 2; ++i) {
        const struct_member& row = m.nested->members[i];
        ASSERT_TRUE(row.nested);
        const std::string p = string_format("m<%d>", i);
        EXPECT_EQ(names_of(*row.nested), (std::vector<std::string>{p + "<0>", p + "<1>", p + "<2>"}));
    }

    EXPECT_FALSE(member(d, 2).nested); // a count of 0 is no array
    ASSERT_TRUE(member(d, 3).nested);
    EXPECT_EQ(member(d, 3).nested->members.size(), 2u);
    ASSERT_TRUE(member(d, 4).nested);
    EXPECT_EQ(member(d, 4).nested->members.size(), 8u);
    // The array's format column is carried into each element's type word.
    EXPECT_EQ(member(d, 4).nested->members[0].columns[struct_member::col_type_word], "22000101");
    // The sizes are buf 4, m 2*3 = 6, and x 1 as a plain BYTE. h[0x2] is 2 WORDs (4 bytes), and
    // o[010] is 8 WORDs (16 bytes), since 010 reads as octal 8.
    EXPECT_EQ(d.size(), 4 + 6 + 1 + 4 + 16);
}

TEST(StructDefinitionRows, ArraysOfDefinitionsCopyTheDefinitionIntoEachElement)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("P,+\nBYTE,x\nWORD,y\nQ,+\nP,pts[3]\nBYTE,end"), known), 0);
    const struct_member& pts = member(d, 0);
    ASSERT_TRUE(pts.nested);
    ASSERT_EQ(pts.nested->members.size(), 3u);
    for (const struct_member& e : pts.nested->members) {
        ASSERT_TRUE(e.nested);
        EXPECT_EQ(e.nested->get_name(), "P");
    }
    // P is 3 bytes (BYTE + WORD), so three elements are 9, plus 1 for end makes 10.
    EXPECT_EQ(d.size(), 3 * 3 + 1);
    // member_count counts every level: pts, then 3 elements each with P's 2 members, then end: 1 +
    // 3*3 + 1 = 11.
    EXPECT_EQ(d.member_count(), 1 + 3 * 3 + 1u);
}

TEST(StructDefinitionRows, LargestArrayIsAccepted)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,t[65535]"), known), 0);
    EXPECT_EQ(d.size(), 65535);
    // 65535 is the largest count accepted. Its elements are numbered 0 to 65534.
    EXPECT_EQ(d.members[0].nested->members.back().columns[struct_member::col_name], "t<65534>");
}

// --- members and assignment

TEST(StructDefinitionMembers, AddAndAssignReportTheFirstFailure)
{
    Known known;
    struct_definition d;
    // A null member gives struct_no_member, and a default member, whose name is empty, gives
    // struct_empty_name.
    EXPECT_EQ(d.add_member(nullptr, known), struct_no_member);
    struct_member empty;
    EXPECT_EQ(d.add_member(&empty, known), struct_empty_name);

    struct_member good({"WORD", "a[1]"}, struct_type_table);
    struct_member bad({"WORD", ""}, struct_type_table);
    struct_member list[] = {good, bad};
    d.name = "before";
    // The second entry fails, so the name is cleared. The member added before the failure stays.
    EXPECT_EQ(d.assign_members("named", list, 2, known), struct_empty_name);
    EXPECT_EQ(d.get_name(), "");
    EXPECT_EQ(d.members.size(), 1u);

    // A count of 1 uses only the first entry of the list.
    ASSERT_EQ(d.assign_members("named", list, 1, known), 0);
    EXPECT_EQ(d.get_name(), "named");
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"a<1>"}));
    EXPECT_TRUE(known.empty()); // only building from rows makes a definition known
}

TEST(StructMember, ColumnsTextAndFormats)
{
    struct_member m({"SHORT", "len", "dec:4", "ignored"}, struct_type_table);
    // The fourth field is ignored, and the format "dec:4" shapes the type word.
    EXPECT_EQ(m.columns, (std::vector<std::string>{"len", "", "SHORT", "24000206", ""}));
    m.columns[struct_member::col_value] = "7";
    m.columns[struct_member::col_offset] = "0 2";
    // joined_text joins the five columns with tabs.
    EXPECT_EQ(m.joined_text(), "len\t7\tSHORT\t24000206\t0 2");
    EXPECT_TRUE(m.allows_format(0x100));
    EXPECT_FALSE(m.allows_format(0x2000));
    EXPECT_TRUE(struct_member({"char", "c"}, struct_type_table).allows_format(0x2000));
    EXPECT_FALSE(struct_member({"float", "f"}, struct_type_table).allows_format(0x100));
    EXPECT_FALSE(struct_member({"Mine", "s"}, struct_type_table).allows_format(0x100));
}

TEST(StructMember, CopiesOwnTheirNestedDefinition)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,b[2]"), known), 0);
    struct_member copy(d.members[0]);
    ASSERT_TRUE(copy.nested);
    // Copying a member makes a separate nested definition, so edits to the copy's elements do not
    // reach the original.
    EXPECT_NE(copy.nested.get(), d.members[0].nested.get());
    copy.nested->members[0].columns[struct_member::col_value] = "changed";
    EXPECT_EQ(d.members[0].nested->members[0].columns[struct_member::col_value], "");
}

TEST(StructMember, ReformatParsesWithTheOldWordAndFormatsWithTheNew)
{
    struct Case {
        const char* type;
        const char* value;
        const char* new_word;
        bool ok;
        const char* want;
    } cases[] = {
        {"WORD", "1234", "22000200", true, "4660"},
        {"WORD", "1234", "22000201", true, "13330"},     // the same bytes read big-endian
        {"WORD", "FFFE", "22000402", true, "-2"},
        {"char", "65", "11002000", true, "A"},
        {"WORD", "12", "22002000", false, "12"},         // a character cannot show two bytes
        {"WORD", "zz", "22000200", false, "zz"},         // the value does not parse
        {"DWORD", "1", "44001000", true, "00000000-00000000-00000000-00000001"},
    };
    for (const auto& c : cases) {
        struct_member m({c.type, "v"}, struct_type_table);
        m.columns[struct_member::col_value] = c.value;
        const std::string old_word = m.columns[struct_member::col_type_word];
        struct_member other(m);
        other.columns[struct_member::col_type_word] = c.new_word;
        EXPECT_EQ(m.reformat_from(other, false), c.ok) << c.type << " " << c.value << " " << c.new_word;
        EXPECT_EQ(m.columns[struct_member::col_value], c.want) << c.type << " " << c.new_word;
        // On success the new type word is taken over. On failure both value and word are left
        // unchanged.
        EXPECT_EQ(m.columns[struct_member::col_type_word], c.ok ? c.new_word : old_word);
    }
}

TEST(StructMember, ReformatTakesTheEditedValueOrPlainColumns)
{
    struct_member m({"WORD", "v"}, struct_type_table);
    m.columns[struct_member::col_value] = "0001";
    struct_member edited(m);
    edited.columns[struct_member::col_value] = "ab";
    // With true, the edited member's value is parsed in place of this one's: "ab" comes back as
    // the four-digit "00AB".
    ASSERT_TRUE(m.reformat_from(edited, true));
    EXPECT_EQ(m.columns[struct_member::col_value], "00AB");

    struct_member unknown({"Mine", "v"}, struct_type_table);
    struct_member any(unknown);
    any.columns[struct_member::col_value] = "anything";
    // For an unknown type the edited text is copied as it is.
    ASSERT_TRUE(unknown.reformat_from(any, true));
    EXPECT_EQ(unknown.columns[struct_member::col_value], "anything");

    struct_member short_columns;
    short_columns.columns.resize(3);
    // An other member with fewer than five columns fails, and so does a member with no columns at
    // all.
    EXPECT_FALSE(m.reformat_from(short_columns, true));
    struct_member none;
    none.columns.clear();
    EXPECT_FALSE(none.reformat_from(none, true));
}

// --- overlay

TEST(StructOverlay, ReadsValuesAndOffsets)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("WORD,w,big\nBYTE,arr[2],dec\nDWORD,d\nchar,c,char"), known), 0);
    unsigned char data[] = {0x12, 0x34, 7, 200, 0x78, 0x56, 0x34, 0x12, 'Z', 0xEE};
    // The arguments are buffer, end, packed, start offset, and write. The result 9 is the offset
    // after the last member, so the trailing 0xEE is never read.
    EXPECT_EQ(d.overlay(data, sizeof data, true, 0, false), 9);
    const struct_member& w = d.members[0];
    EXPECT_EQ(w.columns[struct_member::col_value], "1234");
    // The offset column holds the start and size of the member, written in hex.
    EXPECT_EQ(w.columns[struct_member::col_offset], "0 2");
    const struct_member& arr = d.members[1];
    EXPECT_EQ(arr.columns[struct_member::col_offset], "2 2");
    EXPECT_EQ(arr.nested->members[1].columns[struct_member::col_value], "200");
    EXPECT_EQ(arr.nested->members[1].columns[struct_member::col_offset], "3 1");
    // The DWORD reads the bytes 78 56 34 12 little-endian, while the WORD marked big reads 12 34
    // in order.
    EXPECT_EQ(d.members[2].columns[struct_member::col_value], "12345678");
    EXPECT_EQ(d.members[2].columns[struct_member::col_offset], "4 4");
    EXPECT_EQ(d.members[3].columns[struct_member::col_value], "Z");

    d.clear_values();
    EXPECT_EQ(d.members[0].columns[struct_member::col_value], "");
    EXPECT_EQ(arr.nested->members[1].columns[struct_member::col_value], "");
    // clear_values empties values at every level but keeps offsets.
    EXPECT_EQ(d.members[0].columns[struct_member::col_offset], "0 2");
}

TEST(StructOverlay, StartsAndEndsOnlyWithWholeMembers)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,a\nDWORD,b\nBYTE,c"), known), 0);
    unsigned char data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    struct Case {
        unsigned end;
        int start;
        int want;
        const char* b_value;
    } cases[] = {
        {6, 0, 6, "05040302"},
        {5, 0, 5, "05040302"},  // c starts at the end: not reached
        {4, 0, 1, ""},          // b would end past the data: read neither b nor c
        {16, 3, 9, "08070605"},
        {16, 16, 16, ""},
        {16, -4, -4, ""},
    };
    for (const auto& c : cases) {
        d.clear_values();
        // The layout is a at 0, b at 1 to 5, and c at 5. End 5 stops before c, and end 4 stops
        // after a because b would end at 5. Start 3 moves b to 4, which gives 08070605 and a
        // return of 9. A start at or past the end, or a negative start, comes back unchanged.
        EXPECT_EQ(d.overlay(data, c.end, true, c.start, false), c.want) << c.end << " " << c.start;
        EXPECT_EQ(d.members[1].columns[struct_member::col_value], c.b_value) << c.end << " " << c.start;
    }
    // Null data returns 0, and an empty definition returns its start.
    EXPECT_EQ(d.overlay(nullptr, 16, true, 0, false), 0);
    struct_definition empty;
    EXPECT_EQ(empty.overlay(data, 16, true, 5, false), 5);
}

TEST(StructOverlay, WriteNeverTouchesBytesPastTheEnd)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("WORD,a\nQWORD,b"), known), 0);
    d.members[0].columns[struct_member::col_value] = "BEEF";
    d.members[1].columns[struct_member::col_value] = "1122334455667788";
    unsigned char data[12];
    std::fill(data, data + sizeof data, 0xCC);
    // The 8-byte QWORD would end at 10, past end 6, so only the WORD is written. EF BE is BEEF
    // little-endian.
    EXPECT_EQ(d.overlay(data, 6, true, 0, true), 2);
    EXPECT_EQ(data[0], 0xEF);
    EXPECT_EQ(data[1], 0xBE);
    for (unsigned i = 2; i < sizeof data; ++i)
        EXPECT_EQ(data[i], 0xCC) << i;

    // With end 10 the QWORD fits at bytes 2 to 9, in little-endian order, and byte 10 stays
    // untouched.
    EXPECT_EQ(d.overlay(data, 10, true, 0, true), 10);
    EXPECT_EQ(data[2], 0x88);
    EXPECT_EQ(data[9], 0x11);
    EXPECT_EQ(data[10], 0xCC);
}

TEST(StructOverlay, WriteConvertsValuesAndSkipsEmptyOnes)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("WORD,a,dec:big\nBYTE,b\nfloat,f"), known), 0);
    unsigned char data[7] = {0xAA, 0xAA, 0x55, 0, 0, 0, 0};
    d.members[0].columns[struct_member::col_value] = "258";
    d.members[2].columns[struct_member::col_value] = "1.5";
    // 258 is 0x0102, stored big-endian as 01 02. The float 1.5 is 0x3FC00000, stored little-endian
    // at bytes 3 to 6. b's empty value writes nothing, yet b still gets its offset.
    ASSERT_EQ(d.overlay(data, sizeof data, true, 0, true), 7);
    EXPECT_EQ(data[0], 0x01);
    EXPECT_EQ(data[1], 0x02);
    EXPECT_EQ(data[2], 0x55);
    EXPECT_EQ(data[5], 0xC0);
    EXPECT_EQ(data[6], 0x3F);
    EXPECT_EQ(d.members[1].columns[struct_member::col_offset], "2 1");

    d.members[1].columns[struct_member::col_value] = "xyz";
    // "xyz" does not parse for a BYTE, so the overlay returns this code and byte 2 is not written.
    EXPECT_EQ(d.overlay(data, sizeof data, true, 0, true), struct_empty_name);
    EXPECT_EQ(data[2], 0x55);
}

TEST(StructOverlay, AlignsUnlessPacked)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,a\nDWORD,b\nBYTE,c\nWORD,e"), known), 0);
    unsigned char data[16] = {};
    // Unpacked, b is aligned to 4 and e to 2, so e sits at 10 ("a" in hex) and the data ends at
    // 12.
    EXPECT_EQ(d.overlay(data, sizeof data, false, 0, false), 12);
    EXPECT_EQ(d.members[1].columns[struct_member::col_offset], "4 4");
    EXPECT_EQ(d.members[3].columns[struct_member::col_offset], "a 2");
    EXPECT_EQ(d.compute_size(false, 0), 12u);
    EXPECT_EQ(d.compute_size(true, 0), 8u);
    // Packed, the size is 1 + 4 + 1 + 2 = 8, and with 3 passed the result is 3 + 8 = 11.
    EXPECT_EQ(d.compute_size(true, 3), 11u);
}

TEST(StructOverlay, UnknownTypeFailsWhenReached)
{
    Known known;
    struct_definition d;
    ASSERT_EQ(d.build_from_rows(rows_of("BYTE,a\nNoSuch,b"), known), 0);
    // An unknown type is accepted while building but gives size -1, and compute_size throws an
    // int.
    EXPECT_EQ(d.size(), -1);
    EXPECT_THROW(d.compute_size(true, 0), int);
    unsigned char data[8] = {};
    // With end 1 the overlay stops after a and never reaches b. With the full buffer it reaches b
    // and returns struct_short_row.
    EXPECT_EQ(d.overlay(data, 1, true, 0, false), 1);
    EXPECT_EQ(d.overlay(data, sizeof data, true, 0, false), struct_short_row);
}
