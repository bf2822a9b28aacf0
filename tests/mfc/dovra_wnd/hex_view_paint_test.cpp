/*
 * Paints the hex view through the painted helper and checks pixels. The tests cover background and
 * selection colours, gradation colours, what the disabled mode draws, rows past the data, and
 * address columns with and without a display offset. The helper's at returns one pixel's colour,
 * and ink is compared with zero to tell whether anything besides a given background was drawn in a
 * rectangle. A disabled test saves one bitmap per character mode, and a last test checks the
 * default font and colour names loaded from resources.
 */
#include "hex_view_fixture.h"
#include "painted_view.h"

#include "misc/charset.h"
#include "test_support.h"

#include "classlib/resource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace tarno::mfc::dovra_wnd;
using testing_support::painted;
using testing_support::shows_text;

namespace {

std::string sample_bytes()
{
    std::string s =
        "Hello, dovra! \x82\xA0\x82\xA2\x93\xFA\x96\x7B \xB1\xB2 "  // Shift_JIS
        "\xE3\x81\x82\xE3\x81\x84 caf\xC3\xA9 "                     // UTF-8
        "\xB0\xA1\xC6\xFC\x8E\xB1 ";                                 // EUC-JP
    // The explicit length of 8 keeps the embedded zero bytes, which a plain literal would cut at
    // the first one.
    s += std::string("A\0B\0\x42\x30\x44\x30", 8);                  // UCS-2
    s += "\xC8\x85\x93\x93\x96\x40\xE6\x96\x99\x93\x84";            // EBCDIC "Hello World"
    // The values step by 4, from 0 through 252.
    for (int i = 0; i < 64; ++i) s.push_back(static_cast<char>(i * 4));
    return s;
}

} // namespace

TEST_F(HexViewTest, PaintsHighlightsOverTheBackground)
{
    Fill(std::string(64, '\0'));
    // Selecting 0x12 through 0x14 covers row 1, columns 2 to 4. Column 3 is inside the selection
    // and column 5 is outside it, in both the hex and the character pane.
    view.SetSelection(0x12, 0x14);
    painted p(view);
    const auto l = view.Layout();
    const COLORREF back = view.m_colors[CDovraWnd::color_back1];
    EXPECT_EQ(p.at(1, 1), back);
    EXPECT_EQ(p.at(l.CellX(3) + 1, l.RowTop(1) + 1), view.m_selection.back_color);
    EXPECT_EQ(p.at(l.CharX(3) + 1, l.RowTop(1) + 1), view.m_selection.back_color);
    EXPECT_EQ(p.at(l.CellX(5) + 1, l.RowTop(1) + 1), back);
    // Digits are drawn in every visible cell, nothing past the data.
    RECT cell = {l.CellX(0), l.RowTop(0), l.CellX(1), l.RowTop(0) + view.m_line_height};
    // Even a zero byte draws its two digits.
    EXPECT_GT(p.ink(cell, back), 0);
    // 64 bytes fill rows 0 to 3 of 16 cells, so row 4 must stay blank.
    RECT beyond = {l.CellX(0), l.RowTop(4), l.CellX(16), l.RowTop(5)};
    EXPECT_EQ(p.ink(beyond, back), 0);
}

TEST_F(HexViewTest, PaintsGradationFromTheBaseColour)
{
    view.m_char_mode = tarno::misc::char_mode_gradation;
    view.m_gradation_base[0] = 0x10;
    view.m_gradation_base[1] = 0x20;
    view.m_gradation_base[2] = 0x30;
    view.m_gradation_component = 1;
    Fill(std::string(1, '\x7F'));
    view.SetCursorPos(5, false); // the second cursor would cover cell 0
    painted p(view);
    const auto l = view.Layout();
    // Component 1 (green) takes the byte value 0x7F, and the other components come from the base:
    // RGB(0x10, 0x7F, 0x30).
    EXPECT_EQ(p.at(l.CharX(0) + 2, l.RowTop(0) + 2), RGB(0x10, 0x7F, 0x30));
    EXPECT_EQ(p.at(l.CharX(0), l.RowTop(0)), view.m_colors[CDovraWnd::color_back1]); // one-pixel margin
}

TEST_F(HexViewTest, DisabledPaintsOnlyBackgroundAndText)
{
    Fill("abc");
    view.SetEditMode(HVM_DISABLED);
    EXPECT_EQ(view.m_data->GetSize(), 0u); // disabling empties editable data
    EXPECT_FALSE(::GetWindowLongA(view.GetSafeHwnd(), GWL_STYLE) & WS_TABSTOP);
    painted p(view);
    const auto l = view.Layout();
    // A disabled view is checked against color_back2, not color_back1.
    const COLORREF back = view.m_colors[CDovraWnd::color_back2];
    // The ruler band runs from the top margin down to the first data row and holds no ink when
    // disabled.
    RECT ruler = {l.CellX(0), view.m_top_margin, l.CellX(16), l.DataTop()};
    EXPECT_EQ(p.ink(ruler, back), 0);
    view.SetEditMode(HVM_EDITABLE);
}

TEST_F(HexViewTest, TopPastTheDataPaintsAddressesOnly)
{
    Fill(std::string(16, 'x'));
    // A top offset of 0x40 lies past the 16 bytes, so no row has data.
    view.SetTopOffset(0x40, false);
    painted p(view);
    const auto l = view.Layout();
    const COLORREF back = view.m_colors[CDovraWnd::color_back1];
    RECT hex = {l.CellX(0), l.DataTop(), l.CellX(16), l.DataBottom()};
    EXPECT_EQ(p.ink(hex, back), 0);
    RECT addresses = {view.m_left_margin, l.DataTop(), l.HexLeft(), l.DataBottom()};
    EXPECT_GT(p.ink(addresses, back), 0);
}


// With an address display offset every row shows its whole address: the automatic
// digits are those of the highest address shown, so an image linked at 0x08000000
// over a 1 MiB buffer reads 8000000 on its first row, not a cut 80000.
TEST_F(HexViewTest, AddressesWithADisplayOffsetAreShownWhole)
{
    view.ReallocBuffer(0x100000);
    Fill(std::string(64, '\x5A'));
    // A capacity of 0x100000 makes the highest address 0xFFFFF, which needs 5 digits.
    ASSERT_EQ(view.m_address_digits, 5);
    view.SetAddressOffset(0x08000000);
    // With the offset, the highest address shown is 0x80FFFFF, which has 7 digits.
    EXPECT_EQ(view.m_address_digits, 7);
    const auto l = view.Layout();
    // The hex pane starts after the left margin, half a group gap, and one character width per
    // address digit.
    EXPECT_EQ(l.HexLeft(), view.m_left_margin + view.m_group_gap / 2 + 7 * view.m_char_width);
    painted p(view);
    const int x = view.m_left_margin, y = l.RowTop(0);
    const RECT first_address = {x, y, x + 7 * view.m_char_width, y + view.m_line_height};
    // shows_text checks that the text is drawn at (x, y) inside the rectangle in the address
    // colour.
    EXPECT_TRUE(shows_text(p, view, first_address, x, y, "8000000", view.m_colors[CDovraWnd::color_address1]));
    const RECT second_address = {x, l.RowTop(1), x + 7 * view.m_char_width, l.RowTop(1) + view.m_line_height};
    EXPECT_TRUE(shows_text(p, view, second_address, x, l.RowTop(1), "8000010", view.m_colors[CDovraWnd::color_address1]));

    // Back to no offset: back to the capacity's digits.
    view.SetAddressOffset(0);
    EXPECT_EQ(view.m_address_digits, 5);
    EXPECT_EQ(view.Layout().HexLeft(), view.m_left_margin + view.m_group_gap / 2 + 5 * view.m_char_width);
}

// Writes one picture per character mode into the folder named by HEXVIEW_SHOTS; run with
// --gtest_also_run_disabled_tests to look at them.
TEST_F(HexViewTest, DISABLED_ScreenshotsOfEveryMode)
{
    // The test stops at once if the environment variable naming the output folder is unset.
    const char* folder = std::getenv("HEXVIEW_SHOTS");
    ASSERT_TRUE(folder);
    RECT window;
    ::GetWindowRect(view.GetSafeHwnd(), &window);
    ::SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, 760, 360, SWP_NOMOVE | SWP_NOZORDER);
    view.ReallocBuffer(0x10000);
    Fill(sample_bytes());
    view.SetSelection(0x20, 0x26);
    view.SetGridLines(true, 2);
    auto* match = new highlight_range;
    match->kind = HIGHLIGHT_FIND_MATCH;
    match->owned = true;
    match->shown = true;
    match->start = 0x30;
    match->end = 0x33;
    match->text_color = view.m_colors[CDovraWnd::color_find_text];
    match->back_color = view.m_colors[CDovraWnd::color_find_back];
    view.m_highlights.push_back(match);
    const char* names[] = {"ascii", "ebcdic", "sjis", "eucjp", "utf8", "ucs2", "gradation"};
    // The mode numbers 0 through 6 index names, so each file is named after its mode.
    for (int mode = 0; mode <= 6; ++mode) {
        view.m_char_mode = mode;
        // Gradation mode draws with component 0; every other mode is set to component 2.
        view.m_gradation_component = mode == 6 ? 0 : 2;
        painted p(view);
        p.save_bmp(std::string(folder) + "\\" + std::to_string(mode) + "_" + names[mode] + ".bmp");
    }
    // One more picture is taken of the disabled view after the mode loop.
    view.SetEditMode(HVM_DISABLED);
    painted p(view);
    p.save_bmp(std::string(folder) + "\\disabled.bmp");
}

TEST_F(HexViewTest, DefaultFontAndTextsComeFromTheResources)
{
    EXPECT_EQ(view.m_font_face, "FixedSys");
    EXPECT_EQ(view.m_font_size, 140);
    std::string names;
    ASSERT_TRUE(load_resource_string(1966, names));
    // The resource string holds one colour name per line, so it has one newline fewer than
    // color_count; three colours would give two newlines.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), CDovraWnd::color_count - 1);
    // Positive metrics show that the resource font was created and measured.
    EXPECT_GT(view.m_char_width, 0);
    EXPECT_GT(view.m_line_height, 0);
}
