/*
 * Checks that each byte operator key maps one input byte to its expected output, and that ordinary
 * characters such as a letter or a space are not operators.
 */
#include "mfc/dovra_wnd/byte_operator.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

TEST(ByteOperator, Table)
{
    struct Case {
        char key;
        unsigned char in, out;
    } cases[] = {
        {')', 0x01, 0x80}, {'(', 0x80, 0x01}, {'>', 0x81, 0x40}, {'<', 0x81, 0x02}, {'/', 0x05, 0xF5},
        {'*', 0xF5, 0x05}, {'+', 0xFF, 0x00}, {'-', 0x00, 0xFF}, {'~', 0x5A, 0xA5}, {'(', 0x5A, 0xB4},
    };
    for (const Case& t : cases) {
        EXPECT_TRUE(is_byte_operator(static_cast<unsigned char>(t.key)));
        // The key is streamed on failure so the failing case is named.
        EXPECT_EQ(apply_byte_operator(static_cast<unsigned char>(t.key), t.in), t.out) << t.key;
    }
    EXPECT_FALSE(is_byte_operator('a'));
    EXPECT_FALSE(is_byte_operator(' '));
}
