#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace tarno::xdata;

namespace {

std::unique_ptr<XDtMem> counting(unsigned n)
{
    std::unique_ptr<XDtMem> m(new XDtMem(n));
    for (unsigned i = 0; i < n; ++i)
        m->AppendByte(static_cast<unsigned char>(i), false);
    return m;
}

} // namespace

TEST(ToHexText, Table)
{
    struct Case {
        unsigned size, from, to, group, line;
        const char* want;
    } cases[] = {
        {5, 0, 4, 4, 16, "00010203 04"},
        {8, 0, 3, 4, 16, "00010203 "},                 // ends on a group boundary
        {8, 0, 7, 4, 8, "00010203 04050607\r\n"},       // ends on a line boundary
        {32, 2, 20, 4, 16, "    0203 04050607 08090A0B 0C0D0E0F\r\n10111213 14"},
        {32, 18, 20, 4, 16, "1213 14"},                 // within one line: starts at from
        {4, 9, 12, 2, 16, "0001 0203 "},               // from past the end: everything
        {4, 0, 0xFFFFFFFFu, 2, 16, "0001 0203 "},      // to at the very top: to the end
        {6, 0, 5, 4, 5, "00010203 04\r\n05"},           // groups count from index 0
        {0, 0, 3, 4, 16, ""},
    };
    for (const Case& c : cases) {
        auto m = counting(c.size == 0 ? 1 : c.size);
        if (c.size == 0)
            m->Clear();
        const char* text = m->ToHexText(c.from, c.to, c.group, c.line);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), c.want) << c.size << " " << c.from << ".." << c.to;
    }
    XDtMem none(0u);
    EXPECT_EQ(none.ToHexText(0, 3, 4, 16), nullptr);
    auto m = counting(4);
    EXPECT_EQ(m->ToHexText(0, 3, 0, 16), nullptr);
    EXPECT_EQ(m->ToHexText(0, 3, 4, 0), nullptr);
    EXPECT_EQ(std::string(m->ToHexText(0, 0, 1, 16)), "00 ");
}

TEST(AssignHexText, Table)
{
    struct Case {
        const char* text;
        bool ok;
        bytes_t want;
    } cases[] = {
        {"0x1234 AB", true, {0x12, 0x34, 0xAB}},
        {"123", true, {0x01, 0x23}},
        {"12-34", true, {0x12, 0x34}},
        {"0X5", true, {0x05}},
        {"0x", false, {}},
        {"", false, {}},
        {"zz, ++", false, {}},
        {"aBcD", true, {0xAB, 0xCD}},
        {"0", true, {0x00}},
        {"1x23", true, {0x23}},        // x after a lone digit starts a new byte
        {"12x4", true, {0x12, 0x04}},  // x further on ends the run
        {"0x0x12", true, {0x00, 0x12}}, // the second prefix is a new run: 0 then x12
        {"ff\r\n00 01", true, {0xFF, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        XDtMem m(16);
        m.SetAt(0, 1, false);
        EXPECT_EQ(m.AssignHexText(c.text), c.ok) << c.text;
        EXPECT_EQ(contents(m), c.want) << c.text;
        EXPECT_EQ(m.GetCapacity(), c.want.size()) << c.text;
        if (!c.ok) {
            EXPECT_EQ(m.GetData(), nullptr) << c.text;
        }
    }
    XDtMem m(4);
    EXPECT_FALSE(m.AssignHexText(nullptr));
    XDtMem from_text("de ad be ef");
    EXPECT_EQ(contents(from_text), (bytes_t{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_FALSE(from_text.undo_enabled);
}

TEST(AssignHexText, ReadsWhatToHexTextWrites)
{
    auto m = counting(200);
    std::string text = m->ToHexText(0, 199, 4, 16);
    XDtMem back(text.c_str());
    EXPECT_TRUE(back.IsEqual(*m));
}
