/*
 * Checks the tab-separated column helpers: split keeps empty fields so split then join returns the
 * input, and replace_column changes one field and pads short rows.
 */
#include "mfc/tree_control/column_text.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::tree_control;
using Parts = std::vector<std::string>;

TEST(ColumnText, SplitKeepsEmptyColumnsInPlace)
{
    struct {
        const char* text;
        Parts parts;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\tb\tc", {"a", "b", "c"}},
        {"\tvalue\tint", {"", "value", "int"}},
        {"name\t\tint", {"name", "", "int"}},
        {"a\t", {"a", ""}},
        {"\t\t", {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.parts, split_columns(c.text)) << c.text;
        EXPECT_EQ(c.text, join_columns(split_columns(c.text))) << c.text;
    }
}

TEST(ColumnText, ReplaceColumnKeepsTheOthersAndPadsShortRows)
{
    EXPECT_EQ("a\tX\tc", replace_column("a\tb\tc", 1, "X"));
    EXPECT_EQ("X\tb", replace_column("a\tb", 0, "X"));
    EXPECT_EQ("a\t\tc", replace_column("a\tb\tc", 1, ""));
    // Column 2 of "a" is reached by adding an empty column 1.
    EXPECT_EQ("a\t\tX", replace_column("a", 2, "X"));
    EXPECT_EQ("a\t\tc\td", replace_column("a\tb\tc\td", 1, ""));
}
