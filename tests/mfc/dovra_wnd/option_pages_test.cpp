/*
 * Covers the plain helpers behind the option pages. A count field is checked for range, and a
 * newline-separated name list is split and paired with colours into text rows of a table. After
 * editing, those rows are read back into colours, with each cell parsed in automatic base. The
 * last test covers which gradation edits stay enabled.
 */
#include "mfc/dovra_wnd/option_color_table.h"
#include "mfc/dovra_wnd/option_field_check.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

TEST(OptionPages, CountFieldsRefuseZeroAndNegative)
{
    EXPECT_FALSE(option_count_valid(0));
    EXPECT_FALSE(option_count_valid(-1));
    // One past the 32-bit range is refused just like zero and negative values.
    EXPECT_FALSE(option_count_valid(0x100000000ll));
    EXPECT_TRUE(option_count_valid(1));
    EXPECT_TRUE(option_count_valid(16));
}

TEST(OptionPages, ColorRowsPairNamesWithColors)
{
    EXPECT_EQ(option_split_lines("項目\n色"), (std::vector<std::string>{"項目", "色"}));
    // A trailing newline yields a final empty name, while an empty string yields no lines at all.
    EXPECT_EQ(option_split_lines("a\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(option_split_lines("").empty());

    // More names than colours, and the reverse: as many rows as pairs.
    EXPECT_EQ(option_color_rows("Frame\nSplit\nGauge", {0xFF, 0x123456}),
              (option_table{{"Frame", "0xff"}, {"Split", "0x123456"}}));
    EXPECT_EQ(option_color_rows("Frame", {0, 1, 2}), (option_table{{"Frame", "0x0"}}));
}

TEST(OptionPages, ColorCellsReadWithAutomaticBase)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t color;
    } cases[] = {
        {"255", true, 0x0000FF}, {"0xff00", true, 0xFF00}, {"0X10", true, 0x10}, {"010", true, 8},
        {" 0x1 ", true, 1},      {"", false, 0},           {"red", false, 0},   {"12z", false, 0},
        {"-1", false, 0},        {"0x100000000", false, 0}, {"0xFFFFFFFF", true, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // The 0xDEAD start value shows that a successful parse really overwrote the colour. After
        // a failed parse the value is not checked.
        std::uint32_t color = 0xDEAD;
        EXPECT_EQ(option_parse_color(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
}

TEST(OptionPages, UnreadableCellKeepsItsRowsColor)
{
    // Worked through: Frame reads 255. The one-cell short row is skipped. Split's "oops" keeps the
    // colour at its position, 2, and Gauge reads 0x10. New has no old colour and unreadable text,
    // so it gets 0.
    const option_table rows = {{"Frame", "255"}, {"short row"}, {"Split", "oops"}, {"Gauge", "0x10"}, {"New", "x"}};
    EXPECT_EQ(option_colors_from_rows(rows, {1, 2, 3}), (std::vector<std::uint32_t>{255, 2, 0x10, 0}));
}

TEST(OptionPages, GradationComponentEditStaysClosed)
{
    // Only the edit whose channel equals the chosen gradation component is disabled.
    for (int component = 0; component < 3; ++component)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(option_gradation_edit_enabled(component, channel), channel != component);
}
