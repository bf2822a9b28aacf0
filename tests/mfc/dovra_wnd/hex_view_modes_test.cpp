/*
 * Checks the hex view outside plain editing. It covers the notifications a file load sends when
 * the file fits, is truncated or cannot be read, and that the disabled mode ignores keys, mouse
 * and scrolling. It also covers horizontal scrolling that keeps the cursor visible, a drag above
 * the data that scrolls on a timer, typing through an open input method, and where the caret goes.
 * Each test starts from the fixture's eight-row view and reads the view's members directly.
 */
#include "hex_view_fixture.h"

#include "test_support.h"
#include "xdata/load_error.h"

#include <imm.h>

using namespace tarno::mfc::dovra_wnd;

TEST_F(HexViewTest, LoadFileNotifiesByResult)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("small.bin"), std::string(100, 'a'));
    testing_support::write_file(dir.file("large.bin"), std::string(300, 'b'));
    view.SetSelection(0, 0);
    view.LoadFile(dir.file("small.bin").c_str());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_DATA_CHANGED, HVN_CURSOR_MOVED}));
    EXPECT_EQ(Bytes(), std::string(100, 'a'));
    log.clear();
    // The 300-byte file yields only 256 bytes, and HVN_LOADED_TRUNCATED replaces HVN_DATA_CHANGED,
    // so the load stops at the buffer's capacity.
    view.LoadFile(dir.file("large.bin").c_str());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_LOADED_TRUNCATED, HVN_CURSOR_MOVED}));
    EXPECT_EQ(Bytes(), std::string(256, 'b'));
    // A failed load changes nothing and sends nothing.
    view.SetSelection(3, 5);
    view.SetCursorPos(7, false);
    log.clear();
    // The string is static so that the handler lambda can reach it without any capture.
    static std::string reported;
    reported.clear();
    auto previous = tarno::xdata::set_load_error_handler([](const char* message) { reported = message; });
    view.LoadFile(dir.file("missing.bin").c_str());
    // The previous handler is restored before any expectation runs, so a failed check cannot leave
    // this handler installed.
    tarno::xdata::set_load_error_handler(previous);
    EXPECT_FALSE(reported.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Bytes(), std::string(256, 'b'));
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 7u);
}

TEST_F(HexViewTest, DisabledViewIgnoresKeysMouseAndScrolling)
{
    Fill(std::string(200, 'x'));
    // Disabling empties the 200 bytes, as the size check below confirms, so the keys, wheel,
    // scroll and click that follow act on an empty view.
    view.SetEditMode(HVM_DISABLED);
    view.SetCursorPos(0, false);
    log.clear();
    Key(VK_RIGHT);
    Key(VK_NEXT);
    // A wheel delta of -120 is one notch toward the user, which would scroll down.
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    SendMessageA(view.GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    POINT p = HexPoint(3);
    Click(p.x, p.y);
    Type("12");
    EXPECT_EQ(view.GetCursorPos(), 0u);
    EXPECT_EQ(view.m_top, 0u);
    EXPECT_EQ(view.m_data->GetSize(), 0u);
    view.SetEditMode(HVM_EDITABLE);
    // Re-enabling restores the WS_TABSTOP style that disabling removes.
    EXPECT_TRUE(::GetWindowLongA(view.GetSafeHwnd(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(HexViewTest, HorizontalScrollFollowsTheCursor)
{
    // Narrowing the view to 200 pixels makes the total width exceed the client width, so a
    // horizontal scroll range exists.
    RECT window;
    ::GetWindowRect(view.GetSafeHwnd(), &window);
    ::SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, 200, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_LT(view.m_client_width, view.m_total_width);
    Fill(std::string(64, 'x'));
    view.SetCursorPos(0x0F, false);
    EXPECT_GT(view.m_horz_position, 0);
    const auto l = view.Layout();
    // The right edge of cell 15's two digits, shifted by the scroll, must lie inside the client
    // area.
    EXPECT_LE(l.CellX(15) + 2 * view.m_char_width - view.m_horz_position, view.m_client_width);
    SCROLLINFO si = {sizeof si, SIF_POS};
    ::GetScrollInfo(view.GetSafeHwnd(), SB_HORZ, &si);
    EXPECT_EQ(si.nPos, view.m_horz_position);

    // Characters in the character column come into view as well.
    view.m_cursor_pane = 1;
    // From 0x0F, Right moves to 0x10, the next row's first cell, whose character must now be
    // visible.
    Key(VK_RIGHT);
    EXPECT_LE(l.CharX(0) + view.m_char_width - view.m_horz_position, view.m_client_width);

    EXPECT_TRUE(view.ScrollLeft(1000));
    EXPECT_EQ(view.m_horz_position, 0);
    EXPECT_FALSE(view.ScrollLeft(1));
    EXPECT_TRUE(view.ScrollRight(1000));
    // The furthest scroll position is total width minus client width plus one; for example, 600
    // and 200 give 401.
    EXPECT_EQ(view.m_horz_position, view.m_total_width - view.m_client_width + 1);
    EXPECT_FALSE(view.ScrollRight(1));
}

TEST_F(HexViewTest, DragAboveTheDataScrollsWithTheTimer)
{
    view.ReallocBuffer(0x1000);
    std::string bytes(0x1000, 'y');
    Fill(bytes);
    // With the top at 0x100, the points taken for 0x20 and 0x12 land on bytes 0x120 and 0x112, and
    // the view sees exactly those bytes.
    view.SetTopOffset(0x100, false);
    POINT a = HexPoint(0x20), b = HexPoint(0x12);
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    // Dragging backward still gives First below Last.
    EXPECT_EQ(view.m_selection.First(), 0x112u);
    EXPECT_EQ(view.m_selection.Last(), 0x120u);
    // A y of 2 lies above the data rows. The move scrolls up one row (0x10 bytes) at once and
    // starts the timer with direction -1.
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(a.x, 2));
    EXPECT_EQ(view.m_top, 0xF0u);
    EXPECT_EQ(view.m_auto_scroll_direction, -1);
    // Each tick of the auto-scroll timer moves up one more row, from 0xF0 to 0xE0.
    SendMessageA(view.GetSafeHwnd(), WM_TIMER, CDovraWnd::auto_scroll_timer_id, 0);
    EXPECT_EQ(view.m_top, 0xE0u);
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(a.x, 2));
    EXPECT_EQ(view.m_auto_scroll_timer, 0u);
    EXPECT_FALSE(view.m_dragging);
    EXPECT_TRUE(view.m_selection.shown); // a drag keeps its selection
}

TEST_F(HexViewTest, OpenInputMethodTypesCharactersInTheHexPane)
{
    HIMC imc = ImmGetContext(view.GetSafeHwnd());
    // The test is skipped where no input-method context can be opened. The context is released
    // first if it was obtained.
    if (!imc || !ImmSetOpenStatus(imc, TRUE) || !ImmGetOpenStatus(imc)) {
        if (imc) ImmReleaseContext(view.GetSafeHwnd(), imc);
        GTEST_SKIP() << "no input method here";
    }
    Fill("xyz");
    view.SetCursorPos(0, false);
    Type("A");
    ImmSetOpenStatus(imc, FALSE);
    ImmReleaseContext(view.GetSafeHwnd(), imc);
    // With the input method open, "A" is written as the character byte, not read as the hex digit
    // A.
    EXPECT_EQ(Bytes(), "Ayz");
}

TEST_F(HexViewTest, CaretFollowsTheCursorAndInsertMode)
{
    Fill(std::string(64, 'x'));
    // The caret lands one character into cell 1, which shows that the second argument puts the
    // cursor on the low digit. 0x21 is row 2, column 1.
    view.SetCursorPos(0x21, true);
    POINT caret;
    ::GetCaretPos(&caret);
    const auto l = view.Layout();
    EXPECT_EQ(caret.x, l.CellX(1) + view.m_char_width);
    EXPECT_EQ(caret.y, l.RowTop(2));
    Key(VK_DOWN);
    ::GetCaretPos(&caret);
    EXPECT_EQ(caret.y, l.RowTop(3));
    // The view records the caret's y coordinate in m_caret_y as well as moving the system caret.
    EXPECT_EQ(view.m_caret_y, l.RowTop(3));
}
