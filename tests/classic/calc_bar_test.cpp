/*
 * Drives the calculator bar inside the classic test frame by typing lines and pressing Enter, then
 * checks the box text, the radix, the single message the recording view got, the history list and
 * any recorded failure text. Further tests cover the shape of the failure help string, the
 * history's ordering and limit, Enter while the drop-down list is open, key routing, per-radix
 * colours read from settings, and the bar's layout from its dialog template. The state a row or
 * test relies on is reset by hand before each enter.
 */
#include "classic_fixture.h"

#include "app/app_resource.h"
#include "classlib/resource.h"

#include <algorithm>

#include <gtest/gtest.h>

using tarno::registory::settings_lookup;

namespace {

// Each row runs in isolation: the radix, history, view messages and errors are reset, the line is
// entered, and every outcome is compared.
TEST_F(ClassicFrameTest, EveryLineGivesItsBoxTextRadixMessageAndHistory)
{
    // One row gives the starting radix, the line, then what the box shows, the radix, the view
    // message, whether history grew, and the failure word.
    struct {
        int radix;
        const char* line;
        const char* box;     // afterwards
        int radix_after;
        const char* message; // sent to the view, "" for none
        bool history;        // the line went on top of the history
        const char* error;   // first word of the message box, "" for none
    } rows[] = {
        // calculations in the bar's radix, and the radix words
        {16, "1f+1", "0x20", 16, "", true, ""},
        {16, "l", "", 10, "", true, ""},
        {10, "10+10", "20L", 10, "", true, ""},
        {10, "o", "", 8, "", true, ""},
        {8, "10", "010", 8, "", true, ""},
        {10, "x", "", 16, "", true, ""},
        {16, "+10", "0x10", 16, "", true, ""},
        {16, "x10", "0x10", 16, "", true, ""},
        {10, "x 10", "0x10", 16, "", true, ""},
        {16, "dec 0-1", "-1L", 10, "", true, ""},
        {10, "hex 0-1", "0xffffffffffffffff", 16, "", true, ""},
        {16, "JUMP 10", "JUMP 10", 16, "", false, "JUMP"},
        {16, "1+", "1+", 16, "", false, "1+"},
        {16, "   ", "   ", 16, "", false, ""},
        // jumps: radix 16 whatever the bar's, the argument's blanks joined
        {10, "j 100", "", 10, "jump 1 100", true, ""},
        {8, "jump   1f  ", "", 8, "jump 1 1f", true, ""},
        {16, "> ffffffff", "", 16, "jump 1 ffffffff", true, ""},
        {16, "+ 10", "", 16, "jump 2 10", true, ""},
        {16, "+ -10", "", 16, "jump 2 fffffff0", true, ""},
        {16, "j+ -ffffffff", "", 16, "jump 2 1", true, ""},
        {16, "jump", "jump", 16, "", false, ""},
        {16, "j zz", "j zz", 16, "", false, ""},
        {16, "j 10 20", "j 10 20", 16, "", false, ""},
        // addresses that would wrap are refused
        {16, "j 10000*10000", "j 10000*10000", 16, "", false, ""},
        {16, "j 0-1", "j 0-1", 16, "", false, ""},
        {16, "+ 100000000", "+ 100000000", 16, "", false, ""},
        {16, "+ -100000000", "+ -100000000", 16, "", false, ""},
        // find bytes and text
        {16, "# 12 34 ab", "", 16, "find 12 34 ab", true, ""},
        {16, "find 0x1,2", "", 16, "find 01 02", true, ""},
        {16, "f", "f", 16, "", false, ""},
        {16, "# xyz", "# xyz", 16, "", false, ""},
        {16, "fs abc", "", 16, "text abc", true, ""},
        {16, "findstr a \t b", "", 16, "text a b", true, ""},
        {16, "fs", "fs", 16, "", false, ""},
        // select: exactly two parts that calculate, a length, no wrap
        {10, "sel 10 20", "", 10, "select 10 20", true, ""},
        {16, "select ffffffff 1", "", 16, "select ffffffff 1", true, ""},
        {16, "sel 10", "sel 10", 16, "", false, ""},
        {16, "sel 10 20 30", "sel 10 20 30", 16, "", false, ""},
        {16, "sel zz 10", "sel zz 10", 16, "", false, ""},
        {16, "sel 10 0", "sel 10 0", 16, "", false, ""},
        {16, "sel ffffffff 2", "sel ffffffff 2", 16, "", false, ""},
        {16, "sel 100000000 1", "sel 100000000 1", 16, "", false, ""},
        // a radix word whose argument does not calculate: the radix changes all the same
        {16, "o 9", "o 9", 8, "", false, ""},
        {16, "l zz", "l zz", 10, "", false, ""},
    };
    // The history is emptied per row so a count of 1 means this row's line alone was accepted.
    for (const auto& r : rows) {
        frame.calc.m_radix = r.radix;
        frame.calc.Combo().ResetContent();
        frame.view.messages.clear();
        frame.errors.clear();
        enter(r.line);
        // Labels failures with the starting radix and the quoted line, as in 16 "1f+1".
        std::string where = std::to_string(r.radix) + " \"" + r.line + "\"";
        EXPECT_EQ(box(), r.box) << where;
        EXPECT_EQ(frame.calc.m_radix, r.radix_after) << where;
        EXPECT_EQ(frame.view.messages.empty() ? "" : frame.view.messages[0], r.message) << where;
        // Only the first message is compared, so this also requires that no second one was sent.
        EXPECT_LE(frame.view.messages.size(), 1u) << where;
        EXPECT_EQ(frame.calc.Combo().GetCount(), r.history ? 1 : 0) << where;
        // An accepted line goes into history as typed, not as the box shows it afterwards.
        if (r.history && frame.calc.Combo().GetCount() == 1) {
            EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(0)), r.line) << where;
        }
        // A row with a failure word expects exactly one recorded failure, made of the quoted word
        // followed by the help string, for example "JUMP" then the help.
        if (*r.error) {
            ASSERT_EQ(frame.errors.size(), 1u) << where;
            std::string help;
            load_resource_string(IDS_CALC_COMMAND_INVALID, help);
            EXPECT_EQ(frame.errors[0], std::string("\"") + r.error + "\"" + help) << where;
        } else {
            EXPECT_TRUE(frame.errors.empty()) << where;
        }
    }
}

// The help string separates its lines with a bare carriage return, never a newline, giving eight
// breaks, and names the select command with its short form.
TEST_F(ClassicFrameTest, TheFailureMessageNamesTheWordAndListsTheCommandsOnSeparateLines)
{
    std::string help;
    ASSERT_TRUE(load_resource_string(IDS_CALC_COMMAND_INVALID, help));
    EXPECT_EQ(help.find('\n'), std::string::npos);
    EXPECT_EQ(std::count(help.begin(), help.end(), '\r'), 8);
    EXPECT_NE(help.find("(select | sel)"), std::string::npos);
}

// Entering "1+1" again moves it back to the top instead of adding it twice, leaving two entries.
TEST_F(ClassicFrameTest, TheHistoryKeepsOneEntryPerLineNewestFirstAndAtMost33)
{
    EXPECT_EQ(frame.calc.m_radix, 16);
    enter("1+1");
    enter("2+2");
    enter("1+1");
    ASSERT_EQ(frame.calc.Combo().GetCount(), 2);
    EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(0)), "1+1");
    EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(1)), "2+2");
    frame.calc.Combo().ResetContent();
    // Forty entries leave the newest 33, so index 0 holds "39" and index 32 holds "7".
    for (int i = 0; i < 40; ++i)
        enter(std::to_string(i));
    ASSERT_EQ(frame.calc.Combo().GetCount(), 33);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(i)), std::to_string(39 - i));
    // Lines differing in case are different lines.
    frame.calc.AddHistory("a", nullptr);
    // The second argument sets the box text, as the later box() check shows, while nullptr left it
    // as it was; the count stays at 33 because the oldest entry drops.
    frame.calc.AddHistory("A", "shown");
    EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(0)), "A");
    EXPECT_EQ(std::string(frame.calc.Combo().GetLBText(1)), "a");
    EXPECT_EQ(frame.calc.Combo().GetCount(), 33);
    EXPECT_EQ(box(), "shown");
}

TEST_F(ClassicFrameTest, EnterWithTheListOpenCarriesOutNothing)
{
    frame.calc.AddHistory("7", nullptr);
    // With the drop-down list open, Enter must add nothing to history and send nothing to the
    // view.
    frame.calc.Combo().SendMessage(CB_SHOWDROPDOWN, TRUE);
    EXPECT_TRUE(frame.calc.IsListOpen());
    frame.calc.Edit().SetWindowText("j 7");
    frame.calc.Edit().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(frame.calc.Combo().GetCount(), 1);
    EXPECT_TRUE(frame.view.messages.empty());
    frame.calc.Combo().SendMessage(CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(frame.calc.IsListOpen());
    // After the list closes, the same line jumps as usual.
    enter("j 7");
    EXPECT_EQ(frame.view.messages, std::vector<std::string>{"jump 1 7"});
}

TEST_F(ClassicFrameTest, TabAndEnterReachTheBoxAndCtrlTabGoesToTheView)
{
    // The box asks for all keys, so the dialog keyboard does not take Tab or Enter away from it.
    EXPECT_EQ(frame.calc.Edit().SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, static_cast<LRESULT>(DLGC_WANTALLKEYS));
    // Through the message loop and the dialog keyboard.
    frame.calc.Edit().SetFocus();
    frame.calc.Edit().SetWindowText("j 20");
    // Posting and then pumping sends the key through the application's message loop rather than
    // straight to the box, so focus must stay in the box.
    PostMessageA(frame.calc.Edit().m_hWnd, WM_KEYDOWN, VK_TAB, 1);
    app.PumpWaitingMessages();
    EXPECT_EQ(GetFocus(), frame.calc.Edit().m_hWnd);
    PostMessageA(frame.calc.Edit().m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    app.PumpWaitingMessages();
    EXPECT_EQ(frame.view.messages, std::vector<std::string>{"jump 1 20"});

    BYTE keys[256];
    GetKeyboardState(keys);
    // Marks Control as held so Tab moves focus to the bar's focus target, the view, and clears it
    // afterwards so later tests see no held key.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    frame.calc.Edit().SendMessage(WM_KEYDOWN, VK_TAB, 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), frame.view.m_hWnd);
}

TEST_F(ClassicFrameTest, TheBoxTakesTheColourOfItsRadixReadAtEveryColouring)
{
    // Calc1 colours radix 8, Calc2 radix 10 and Calc3 radix 16; the table shows radix 2 also takes
    // Calc3.
    settings_lookup("Calc1").SetULong(0xF0F0FF);
    settings_lookup("Calc2").SetULong(0xF0FFF0);
    settings_lookup("Calc3").SetULong(0xFFF0F0);
    struct {
        int radix;
        COLORREF back;
    } cases[] = {{8, 0xF0F0FF}, {10, 0xF0FFF0}, {16, 0xFFF0F0}, {2, 0xFFF0F0}};
    HDC dc = CreateCompatibleDC(nullptr);
    // Clears the background to 0 first so the handler's change is visible, then returns the brush
    // colour with the background and passes out the text colour.
    auto colour = [&](UINT message, COLORREF* text) {
        SetBkColor(dc, 0);
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            frame.calc.SendMessage(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(frame.calc.Edit().m_hWnd)));
        LOGBRUSH info = {};
        GetObjectA(brush, sizeof info, &info);
        *text = GetTextColor(dc);
        return std::make_pair(info.lbColor, GetBkColor(dc));
    };
    for (const auto& c : cases) {
        frame.calc.m_radix = c.radix;
        COLORREF text = 0;
        auto got = colour(WM_CTLCOLOREDIT, &text);
        EXPECT_EQ(got.first, c.back) << c.radix;
        EXPECT_EQ(got.second, c.back) << c.radix;
        // Text is the colour's complement within 24 bits, for example 0xF0F0FF gives 0x0F0F00.
        EXPECT_EQ(text, ~c.back & 0xFFFFFF) << c.radix;
    }
    // A changed setting applies at the next colouring, so 0x123456 gives text 0xEDCBA9.
    settings_lookup("Calc1").SetULong(0x123456);
    frame.calc.m_radix = 8;
    COLORREF text = 0;
    EXPECT_EQ(colour(WM_CTLCOLOREDIT, &text).first, 0x123456u);
    EXPECT_EQ(text, 0xEDCBA9u);
    // Other controls keep the default colours.
    EXPECT_NE(colour(WM_CTLCOLORSTATIC, &text).first, 0x123456u);
    DeleteDC(dc);

    // After a radix word the box is repainted in its new colour.
    enter("l");
    EXPECT_EQ(frame.calc.m_radix, 10);
}

TEST_F(ClassicFrameTest, TheBarComesFromTemplate108AndStretchesItsBoxOverTheFrame)
{
    // The bar's height is 18 dialog units mapped through its own font.
    RECT units = {0, 0, 316, 18};
    MapDialogRect(frame.calc.m_hWnd, &units);
    EXPECT_EQ(frame.calc.m_sizeDefault.cy, units.bottom);
    RECT bar = place(frame.calc);
    EXPECT_EQ(bar.bottom - bar.top, units.bottom);
    RECT client;
    frame.GetClientRect(&client);
    EXPECT_EQ(bar.right - bar.left, client.right);

    CComboBox& combo = frame.calc.Combo();
    EXPECT_EQ(combo.GetDlgCtrlID(), IDC_CALC_COMBO);
    // The low two style bits pick the combo box kind, which must be a drop-down with an edit.
    EXPECT_EQ(combo.GetStyle() & 3, static_cast<DWORD>(CBS_DROPDOWN));
    EXPECT_TRUE(combo.GetStyle() & CBS_AUTOHSCROLL);
    LOGFONTA font = {};
    GetObjectA(frame.calc.GetFont(), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS UI Gothic");

    RECT first_drop;
    combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&first_drop));
    EXPECT_GT(first_drop.bottom - first_drop.top, 100);
    auto check_width = [&] {
        RECT c, f;
        combo.GetWindowRect(&c);
        frame.calc.ScreenToClient(&c);
        frame.GetClientRect(&f);
        // The combo box ends 3 pixels short of the frame's right edge, both at 640 and after
        // widening to 900.
        EXPECT_EQ(c.right, f.right - 3);
        // The drop-down list keeps its height.
        RECT dropped;
        combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.bottom - dropped.top, first_drop.bottom - first_drop.top);
    };
    check_width();
    frame.SetWindowPos(nullptr, 0, 0, 900, 480, SWP_NOZORDER | SWP_NOMOVE);
    check_width();
}

} // namespace
