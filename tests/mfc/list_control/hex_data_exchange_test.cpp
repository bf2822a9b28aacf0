/*
 * Tests the hex data-exchange helpers on one edit control placed in the shared host window.
 * Loading, with CDataExchange given FALSE, writes a value as lowercase "0x" text padded to a digit
 * count. Saving parses the edit text as an arithmetic expression whose bare numbers are hex,
 * wrapping modulo 2^32. A failed parse shows a message box, leaves the variable unchanged, moves
 * focus to the control and marks the exchange failed, after which further exchanges on it do
 * nothing.
 */
#include "../control_host.h"
#include "classlib/data_exchange.h"
#include "mfc/list_control/hex_data_exchange.h"

using namespace tarno::mfc::list_control;

namespace {

const int field_id = 200;

// An edit field in the shared host, exchanged as a dialog's control.
struct field {
    CTestHost& host = list_test::shared_host();
    HWND edit;
    field()
    {
        // The control id field_id is how DDX_HexInt and the other helpers find this edit through
        // the host.
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 20, host.GetSafeHwnd(),
                               reinterpret_cast<HMENU>(field_id), nullptr, nullptr);
    }
    ~field() { DestroyWindow(edit); }
    std::string text()
    {
        char buffer[64] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
    void set(const char* text) { SetWindowTextA(edit, text); }
};

} // namespace

TEST(HexDataExchange, LoadsHexWithTheDigitCount)
{
    field f;
    CDataExchange load(&f.host, FALSE);
    unsigned int value = 0x2A;
    DDX_HexInt(&load, field_id, value, 4);
    EXPECT_EQ("0x002a", f.text());
    // A digit count of 0 writes only the digits the value needs.
    DDX_HexInt(&load, field_id, value, 0);
    EXPECT_EQ("0x2a", f.text());
    unsigned long wide = 0xDEADBEEF;
    DDX_HexLong(&load, field_id, wide, 8);
    EXPECT_EQ("0xdeadbeef", f.text());
    BYTE byte = 5;
    // Seven digits requested for a byte still produce two.
    DDX_HexByte(&load, field_id, byte, 7);
    EXPECT_EQ("0x05", f.text());
    // The string exchange passes text through unchanged, byte for byte.
    std::string name = "\x96\xBC\x91\x4F";
    DDX_StdString(&load, field_id, name);
    EXPECT_EQ("\x96\xBC\x91\x4F", f.text());
}

TEST(HexDataExchange, SavesExpressionsWithHexNumbers)
{
    field f;
    // Bare numbers are read as hex, so "10" is 16 and " 1000 * 2 " is 0x2000; "-1" wraps to
    // 0xFFFFFFFF, and 0xfffffff0 + 0x20 = 0x100000010 wraps to 0x10.
    struct {
        const char* text;
        unsigned int value;
    } cases[] = {
        {"1f", 31}, {"0x1f", 31}, {"10", 16}, {"0x10+4", 20}, {" 1000 * 2 ", 0x2000}, {"-1", 0xFFFFFFFF}, {"fffffff0+0x20", 0x10},
    };
    for (const auto& c : cases) {
        f.set(c.text);
        CDataExchange save(&f.host, TRUE);
        // The start value 12345 would survive if nothing were stored.
        unsigned int value = 12345;
        DDX_HexInt(&save, field_id, value, 0);
        EXPECT_FALSE(save.failed()) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    f.set("1ff");
    CDataExchange save(&f.host, TRUE);
    BYTE byte = 0;
    // 0x1ff does not fit in a byte, and the byte receives 0xFF.
    DDX_HexByte(&save, field_id, byte, 2);
    EXPECT_EQ(0xFF, byte);
    f.set("0x12345678");
    unsigned long wide = 0;
    DDX_HexLong(&save, field_id, wide, 8);
    EXPECT_EQ(0x12345678ul, wide);
    f.set("any text");
    std::string text;
    DDX_StdString(&save, field_id, text);
    EXPECT_EQ("any text", text);
}

TEST(HexDataExchange, TextThatIsNoExpressionFailsTheExchange)
{
    field f;
    // The bad inputs are unknown digits, empty text, a dangling operator, a bare prefix, two
    // numbers with no operator, and a nine-digit literal above 32 bits; that literal fails even
    // though a sum that overflows wraps.
    for (const char* bad : {"zz", "", "1+", "0x", "12 34", "100000000"}) {
        f.set(bad);
        std::string box_text;
        // The message box is modal inside DDX_HexInt, so its answer is queued first; the handler
        // copies the box's text before pressing OK.
        list_test::answer_next_dialog([&](HWND box) {
            char text[256] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            box_text = text;
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        });
        CDataExchange save(&f.host, TRUE);
        unsigned int value = 77;
        DDX_HexInt(&save, field_id, value, 0);
        EXPECT_TRUE(save.failed()) << bad;
        EXPECT_EQ(77u, value) << bad;
        EXPECT_FALSE(box_text.empty()) << bad;
        EXPECT_EQ(f.edit, GetFocus()) << bad;

        // Later exchanges of a failed one do nothing.
        BYTE byte = 9;
        f.set("1");
        DDX_HexByte(&save, field_id, byte, 2);
        EXPECT_EQ(9, byte);
    }
}
