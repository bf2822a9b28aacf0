// The struct pane's window-free core: where an analysis starts, how stepping
// moves, the ranges shown and the bytes a value edit writes back.
#include "app/panes/struct_instance.h"

#include "test_support.h"

#include <gtest/gtest.h>

using dovra::offset_range;
using dovra::struct_instance;
using tarno::misc::struct_definition;

TEST(StructInstance, AnalysisStartsWhereTheStructFits)
{
    struct row {
        unsigned requested, size, data_size, expected;
    } rows[] = {
        {30, 16, 40, 24}, // moved back to end at the data's end
        {24, 16, 40, 24}, // fits exactly
        {0, 16, 10, 0},   // data shorter than the struct
        {5, 16, 16, 0},
        {0xFFFFFFF0u, 0x20, 0x40, 0x20}, // no wrap-around
    };
    for (const row& r : rows)
        EXPECT_EQ(dovra::fit_offset(r.requested, r.size, r.data_size), r.expected) << r.requested;

    struct step_row {
        dovra::struct_step step;
        unsigned offset;
        bool moves;
        unsigned next;
    } steps[] = {
        {dovra::step_next_block, 24, false, 0}, // 24 + 32 > 40
        {dovra::step_next_byte, 24, false, 0},  // 24 + 16 + 1 > 40
        {dovra::step_next_byte, 23, true, 24},
        {dovra::step_next_block, 8, true, 24},
        {dovra::step_back_block, 24, true, 8},
        {dovra::step_back_block, 15, false, 0},
        {dovra::step_back_byte, 0, false, 0},
        {dovra::step_back_byte, 1, true, 0},
    };
    for (const step_row& s : steps) {
        unsigned next = 0;
        EXPECT_EQ(dovra::step_offset(s.step, s.offset, 16, 40, next), s.moves) << s.step << " at " << s.offset;
        if (s.moves) {
            EXPECT_EQ(next, s.next) << s.step << " at " << s.offset;
        }
    }
}

TEST(StructInstance, ReadsOnlyTheBytesThereAreAndRangesStayInsideThem)
{
    std::vector<struct_definition> known;
    struct_instance instance;
    ASSERT_EQ(instance.build_from_rows("rec", {{"DWORD", "id"}, {"WORD", "count"}, {"WORD", "flags"},
                                               {"float", "ratio"}, {"DWORD", "size"}},
                                       known),
              0);
    EXPECT_EQ(instance.size, 16u);
    std::vector<unsigned char> data(10, 0xAB);
    EXPECT_EQ(instance.read({data.data(), 10, true}, 30), 0u);
    EXPECT_EQ(instance.used, 10u);
    EXPECT_EQ(instance.buffer[9], 0xAB);
    EXPECT_EQ(instance.buffer[10], 0); // the rest stays zero

    offset_range whole = dovra::struct_range(0, instance.used);
    EXPECT_EQ(whole.first, 0u);
    EXPECT_EQ(whole.last, 9u);
    struct row {
        const char* offset_text;
        unsigned first, last; // last < first: none
    } rows[] = {
        {"4 2", 104, 105},
        {"8 4", 108, 109}, // cut to the analysed bytes
        {"c 4", 1, 0},     // wholly past them
        {"a 1", 1, 0},
        {"", 1, 0},
        {"4,2", 1, 0},
    };
    for (const row& r : rows) {
        offset_range m = dovra::member_range(100, instance.used, r.offset_text);
        EXPECT_EQ(m.first, r.first) << r.offset_text;
        EXPECT_EQ(m.last, r.last) << r.offset_text;
    }
    EXPECT_TRUE(dovra::struct_range(7, 0).empty());
}

TEST(StructInstance, DefinitionsWithoutBytesAreRefused)
{
    std::vector<struct_definition> known;
    struct_instance unknown_type;
    // An unknown type makes the size -1: refused, never a buffer of 4 GiB.
    EXPECT_EQ(unknown_type.build_from_rows("bad", {{"nosuchtype", "x"}}, known), struct_instance::empty_rows);
    EXPECT_TRUE(unknown_type.buffer.empty());

    testing_support::temp_dir dir;
    std::string path = dir.file("bad.csv");
    testing_support::write_file(path, "nosuchtype,x\r\n");
    struct_instance from_file;
    EXPECT_EQ(from_file.load_file(known, path), struct_instance::empty_file);
    struct_instance missing;
    EXPECT_NE(missing.load_file(known, dir.file("missing.csv")), 0);
}

TEST(StructInstance, AValueEditWritesOnlyThatMembersBytes)
{
    std::vector<struct_definition> known;
    struct_instance instance;
    ASSERT_EQ(instance.build_from_rows("rec", {{"float", "ratio"}, {"WORD", "count"}, {"DWORD", "tail"}}, known), 0);
    // 1/3 as a float: its shown text does not give the same bytes back.
    const unsigned char data[10] = {0xAB, 0xAA, 0xAA, 0x3E, 0x34, 0x12, 0x01, 0x02, 0x03, 0x04};
    instance.read({data, sizeof data, true}, 0);
    ASSERT_GE(instance.definition.overlay(instance.buffer.data(), instance.used, true, 0, false), 0);
    tarno::misc::struct_member& count = instance.definition.members[1];
    count.columns[tarno::misc::struct_member::col_value] = "BEEF";

    std::vector<unsigned char> bytes;
    unsigned at = 0;
    ASSERT_TRUE(dovra::member_write_block(instance, count, 0x40, bytes, at));
    EXPECT_EQ(at, 0x44u);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0xEF, 0xBE}));

    // A member the analysed bytes do not wholly hold writes nothing, though its
    // offset is still shown from an earlier, longer analysis.
    tarno::misc::struct_member& tail = instance.definition.members[2];
    tail.columns[tarno::misc::struct_member::col_value] = "1";
    EXPECT_TRUE(dovra::member_write_block(instance, tail, 0, bytes, at));
    instance.read({data, 8, true}, 0);
    EXPECT_EQ(tail.columns[tarno::misc::struct_member::col_offset], "6 4");
    EXPECT_FALSE(dovra::member_write_block(instance, tail, 0, bytes, at));
    // Nor does a text that does not convert.
    count.columns[tarno::misc::struct_member::col_value] = "zz";
    EXPECT_FALSE(dovra::member_write_block(instance, count, 0, bytes, at));
}
