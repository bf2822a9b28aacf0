/*
 * Tests the conversions behind paste: hex text to bytes, typed text to bytes in each character
 * mode, the choice between the two by pane, and a quick probe for hex digits.
 */
#include "mfc/dovra_wnd/copy_paste.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

// Runs of hex digits become bytes. An odd-length run puts its lone digit first, so "abc" gives 0A
// BC and "4" gives 04. A 0x prefix adds no byte, and any other character only separates runs.
TEST(CopyPaste, HexTextRunsBecomeBytes)
{
    struct Case {
        const char* text;
        bytes_t bytes;
    } cases[] = {
        {"41 42 4", {0x41, 0x42, 0x04}},
        {"0x1234", {0x12, 0x34}},
        {"abc", {0x0A, 0xBC}},
        {"12\r\n34\r\n", {0x12, 0x34}},
        {"00010203 04050607\r\n1011", {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11}},
        {"zz-!", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(paste_hex_bytes(c.text), c.bytes) << c.text;
}

// Modes 0 to 6 follow the view menu order: ASCII, EBCDIC, Shift_JIS, EUC-JP, UTF-8, UCS-2 and
// gradation.
TEST(CopyPaste, TextToBytesInEachCharacterMode)
{
    struct Case {
        int mode;
        const char* text;
        bool ok;
        bytes_t bytes;
    } cases[] = {
        {0, "AB", true, {0x41, 0x42}},
        {1, "AB", true, {0xC1, 0xC2}},
        {2, "\x82\xA0" "A", true, {0x82, 0xA0, 0x41}},
        {3, "\x82\xA0" "A", true, {0xA4, 0xA2, 0x41}},
        {4, "AB", true, {0x41, 0x42}}, // no terminating zero byte
        {4, "\x82\xA0", true, {0xE3, 0x81, 0x82}},
        {5, "AB", true, {0x41, 0x00, 0x42, 0x00}},
        {5, "\x82\xA0", true, {0x42, 0x30}},
        {6, "AB", true, {0x41, 0x42}},
        {3, "\x82", false, {}}, // a lead byte alone does not convert
        {4, "A\x82", false, {}},
        {5, "\x82", false, {}},
        {0, "", false, {}},
    };
    for (const Case& c : cases) {
        // The output starts non-empty, so each case also shows that a failed conversion leaves it
        // empty.
        bytes_t bytes = {0xEE};
        EXPECT_EQ(text_to_bytes(c.mode, c.text, bytes), c.ok) << c.mode << " " << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.mode << " " << c.text;
    }
}

TEST(CopyPaste, PasteBytesByPane)
{
    // A false pane flag reads the text as hex; a true flag converts it as typed text in the given
    // mode.
    EXPECT_EQ(paste_bytes("41 42 4", false, 4), (bytes_t{0x41, 0x42, 0x04}));
    EXPECT_EQ(paste_bytes("AB", true, 4), (bytes_t{0x41, 0x42}));
    EXPECT_EQ(paste_bytes("AB", true, 5), (bytes_t{0x41, 0x00, 0x42, 0x00}));
    // Text that does not convert goes in as it is.
    EXPECT_EQ(paste_bytes("A\x82", true, 3), (bytes_t{0x41, 0x82}));
    EXPECT_TRUE(paste_bytes("xyz!", false, 0).empty());
    EXPECT_TRUE(paste_bytes("", true, 0).empty());
}

TEST(CopyPaste, ProbeLooksAtTheFirst1023CharactersOfLongText)
{
    EXPECT_TRUE(paste_probe("41"));
    EXPECT_FALSE(paste_probe("xyz"));
    EXPECT_FALSE(paste_probe(""));
    EXPECT_TRUE(paste_probe(std::string(1022, 'z') + "41"));       // 1024: read whole
    EXPECT_FALSE(paste_probe(std::string(1023, 'z') + "41"));      // 1025: the digits are cut off
    EXPECT_TRUE(paste_probe(std::string(1022, 'z') + "4" + "1z")); // the cut keeps one digit
}
