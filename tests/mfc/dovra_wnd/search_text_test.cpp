// Text typed into the search turns into the bytes of the current character mode;
// the data is then searched for those bytes in either direction.
#include "mfc/dovra_wnd/copy_paste.h"
#include "misc/charset.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

TEST(SearchText, FindsTheTextAsStoredInEachCharacterMode)
{
    // "xあ" stored in each mode, twice, with other bytes around.
    struct Case {
        int mode;
        bytes_t stored;
    } cases[] = {
        {0, {'x', 0x82, 0xA0}},
        {1, {0xA7, tarno::misc::ascii_to_ebcdic(0x82), tarno::misc::ascii_to_ebcdic(0xA0)}}, // byte by byte
        {2, {'x', 0x82, 0xA0}},
        {3, {'x', 0xA4, 0xA2}},
        {4, {'x', 0xE3, 0x81, 0x82}},
        {5, {'x', 0x00, 0x42, 0x30}},
    };
    for (const Case& c : cases) {
        bytes_t data = {0x11, 0x22};
        data.insert(data.end(), c.stored.begin(), c.stored.end());
        data.push_back(0x33);
        data.insert(data.end(), c.stored.begin(), c.stored.end());
        const unsigned second = 2 + static_cast<unsigned>(c.stored.size()) + 1;
        XDtMem d, pattern;
        load_bytes(d, data, 64);
        bytes_t bytes;
        ASSERT_TRUE(text_to_bytes(c.mode, "x\x82\xA0", bytes)) << c.mode;
        load_bytes(pattern, bytes, 16);

        unsigned p = 0;
        ASSERT_TRUE(d.Find(p, pattern, true, true)) << c.mode;
        EXPECT_EQ(p, 2u) << c.mode;
        p = 3;
        ASSERT_TRUE(d.Find(p, pattern, true, true)) << c.mode;
        EXPECT_EQ(p, second) << c.mode;
        p = second - 1; // backward from just before the second copy
        ASSERT_TRUE(d.Find(p, pattern, false, true)) << c.mode;
        EXPECT_EQ(p, 2u) << c.mode;
        p = 1;
        EXPECT_FALSE(d.Find(p, pattern, false, true)) << c.mode;
    }
}
