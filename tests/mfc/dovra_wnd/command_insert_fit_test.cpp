#include "mfc/dovra_wnd/command_insert_fit.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

TEST(CommandInsertFit, Table)
{
    struct Case {
        unsigned used, capacity, position, length;
        bool fits;
    } cases[] = {
        {8, 10, 0, 2, true},            // fills the buffer exactly
        {8, 10, 0, 3, false},
        {8, 10, 8, 2, true},            // append
        {0, 10, 9, 1, true},            // past the used size: the gap is filled first
        {0, 10, 9, 2, false},
        {0, 10, 10, 1, false},
        {5, 10, 2, 0, false},           // nothing to insert
        {0, 0, 0, 1, false},            // no buffer
        {0xFFFFFFF0u, 0xFFFFFFFFu, 0, 0x20, false}, // no wrap-around
        {0, 0xFFFFFFFFu, 0xFFFFFFF0u, 0x10, false},
        {0, 0xFFFFFFFFu, 0xFFFFFFEFu, 0x10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command_insert_fits(c.used, c.capacity, c.position, c.length), c.fits)
            << c.used << " " << c.capacity << " " << c.position << " " << c.length;
}

TEST(CommandInsertFit, PasteOverTheSelection)
{
    struct Case {
        unsigned used, capacity;
        bool selection;
        unsigned first, last, cursor, length;
        bool fits;
        unsigned position;
    } cases[] = {
        {10, 10, false, 0, 0, 4, 1, false, 4},          // full buffer, no selection
        {10, 10, true, 2, 4, 9, 3, true, 2},            // three bytes replace three
        {10, 10, true, 4, 2, 9, 4, false, 2},           // reversed ends; one byte too many
        {10, 12, true, 8, 0xFFFFFFFFu, 0, 4, true, 8},  // selection end past the data
        {10, 10, true, 12, 14, 0, 1, false, 12},        // selection past the data removes nothing
        {0, 16, false, 0, 0, 3, 2, true, 3},            // cursor past the used size
    };
    for (const Case& c : cases) {
        unsigned position = 0xDEAD;
        EXPECT_EQ(command_paste_fits(c.used, c.capacity, c.selection, c.first, c.last, c.cursor, c.length, position),
                  c.fits)
            << c.used << " " << c.first << ".." << c.last;
        EXPECT_EQ(position, c.position);
    }
}
