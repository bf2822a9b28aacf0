/*
 * Tests fill_custom_colors, which writes a list of colours into a fixed array of
 * custom_color_count slots. The first colour goes to slot 0, the remaining distinct colours follow
 * in ascending order, and slots past the end keep whatever they held.
 */
#include "mfc/list_control/custom_colors.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::list_control;

namespace {

const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);

// Every slot starts at the same fill value, so a test can tell which slots were written.
struct custom_slots {
    COLORREF slot[custom_color_count];
    explicit custom_slots(COLORREF fill)
    {
        for (COLORREF& c : slot)
            c = fill;
    }
};

} // namespace

TEST(CustomColors, InitialColourFirstThenTheOthersAscendingWithoutDuplicates)
{
    custom_slots s(0x777777);
    fill_custom_colors({red, blue, red}, s.slot);
    EXPECT_EQ(red, s.slot[0]);
    EXPECT_EQ(blue, s.slot[1]);
    EXPECT_EQ(0x777777u, s.slot[2]);
}

TEST(CustomColors, NoColourInUseIsDropped)
{
    // The initial colour sorts last here: every other colour must still be offered.
    custom_slots s(0);
    // Blue, 0xff0000, is the largest value; red (0xff) and green (0xff00) follow it in ascending
    // order, and the duplicate green takes only one slot.
    fill_custom_colors({blue, green, red, green}, s.slot);
    EXPECT_EQ(blue, s.slot[0]);
    EXPECT_EQ(red, s.slot[1]);
    EXPECT_EQ(green, s.slot[2]);
    EXPECT_EQ(0u, s.slot[3]);
}

TEST(CustomColors, SlotsPastTheColoursKeepEarlierContentsAndOverflowIsCut)
{
    custom_slots s(0x123456);
    fill_custom_colors({}, s.slot);
    EXPECT_EQ(0x123456u, s.slot[0]);

    std::vector<COLORREF> many;
    for (COLORREF c = 40; c > 0; --c)
        many.push_back(c);
    // Slot 0 takes 40, the first element; the rest sort up as 1, 2 and onward, and values that
    // find no slot are dropped.
    fill_custom_colors(many, s.slot);
    EXPECT_EQ(40u, s.slot[0]);
    for (size_t i = 1; i < custom_color_count; ++i)
        EXPECT_EQ(COLORREF(i), s.slot[i]);
}
