/*
 * Tests the string class on code page 932 text and its basic operations. Searches, case change,
 * replace and trim must treat a lead byte and its trail byte as one character, even when the trail
 * equals an ASCII character. Substring bounds, Format, AppendFormat and buffer access are then
 * checked.
 */
#include "classlib/string.h"

#include <gtest/gtest.h>

TEST(CStringTest, SearchStepsOverDoubleByteCharacters)
{
    // "表" is 0x95 0x5C in code page 932: its trail byte is a backslash.
    const CString path("C:\\\x95\x5C\\x.bin");
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.Find('\\', 3), 5);
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    // The backslash here is only a trail byte, so there is no match.
    EXPECT_EQ(CString("\x95\x5C").Find('\\'), -1);
    EXPECT_EQ(CString("a\x95\x5C" "b").Find("\\b"), -1);
    EXPECT_EQ(CString("a\x95\x5C" "b").Find("b"), 3);

    CString mixed("\x82\x61" "ab");  // full-width "Ａ" (trail 0x61 = 'a'), then "ab"
    mixed.MakeUpper();
    EXPECT_EQ(mixed, "\x82\x61" "AB");
    CString replaced("\x95\x5C\\");
    EXPECT_EQ(replaced.Replace("\\", "/"), 1);
    EXPECT_EQ(replaced, "\x95\x5C/");
    CString trimmed("  \x81\x40 ");  // ideographic space is not trimmed
    EXPECT_EQ(trimmed.Trim(), "\x81\x40");
}

TEST(CStringTest, PartsFormatAndBuffers)
{
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {CString("abcdef").Left(2), "ab"},   {CString("abcdef").Left(-1), ""},
        {CString("abcdef").Left(99), "abcdef"}, {CString("abcdef").Mid(4), "ef"},
        {CString("abcdef").Mid(2, 2), "cd"}, {CString("abcdef").Mid(9), ""},
        {CString("abcdef").Right(2), "ef"},  {CString("abcdef").Right(9), "abcdef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);

    CString s;
    s.Format("%0*x|%s|%d", 4, 0x2a, "x", -3);
    EXPECT_EQ(s, "002a|x|-3");
    // A 2000-character result checks that Format is not held to a small fixed buffer.
    s.Format("%s", std::string(2000, 'q').c_str());
    EXPECT_EQ(s.GetLength(), 2000);
    s.AppendFormat("%c", '!');
    EXPECT_EQ(s.Right(2), "q!");

    CString b;
    char* p = b.GetBuffer(10);
    lstrcpyA(p, "abc");
    // With no length given, ReleaseBuffer counts up to the first NUL, giving 3.
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 3);
    EXPECT_EQ(b + "d" + CString("e"), "abcde");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
}
