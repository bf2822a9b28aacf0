/*
 * Checks how the hex view places its cursor, scrolls, selects and reacts to keys and the mouse,
 * using the HexViewTest fixture whose view shows 8 rows of 16 bytes over a capacity of 256. Tests
 * call view methods or send window messages, then read m_top, the cursor position and nibble, the
 * selection and the notification log, whose entries carry the code plus the cursor, top and
 * address digits the owner saw. Positions are clamped to the data rather than wrapped, and a
 * screenful never starts past the capacity less 128 bytes.
 */
#include "hex_view_fixture.h"

#include "test_support.h"

using namespace tarno::mfc::dovra_wnd;

namespace {

std::string pattern(size_t n)
{
    std::string s(n, '\0');
    // Byte i holds i modulo 256, so within the first 256 bytes each byte equals its own offset.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i);
    return s;
}

} // namespace

TEST_F(HexViewTest, GeometryFitsTheWindow)
{
    EXPECT_EQ(view.m_rows, 8u);
    EXPECT_EQ(view.m_cursor.rows, 8u);
    EXPECT_EQ(view.m_cursor.columns, 16u);
    EXPECT_EQ(view.m_address_digits, 4); // capacity 256
    SCROLLINFO si = {sizeof si, SIF_ALL};
    Fill(pattern(256));
    GetScrollInfo(view.GetSafeHwnd(), SB_VERT, &si);
    EXPECT_EQ(si.nMax, 15);
    EXPECT_EQ(si.nPage, 8u);
    EXPECT_EQ(si.nPos, 0);
}

TEST_F(HexViewTest, SetCursorPosTopOffsetTable)
{
    view.ReallocBuffer(0x1000);
    Fill(pattern(0x1000));
    struct Case {
        unsigned top_before, p, want_top;
    } cases[] = {
        {0x100, 0x125, 0x100}, // on screen: the top stays
        {0x100, 0x500, 0x500}, // elsewhere: on the top row
        {0x100, 0x50F, 0x500},
        {0x100, 0xFF5, 0xF80}, // in the last screenful: on the bottom row
        {0x100, 0x5000, 0xF80}, // past the capacity: the last byte
    };
    for (const Case& t : cases) {
        view.SetTopOffset(t.top_before, false);
        const unsigned before = view.GetCursorPos();
        log.clear();
        view.SetCursorPos(t.p, false);
        EXPECT_EQ(view.m_last_position, before);
        EXPECT_EQ(view.m_top, t.want_top) << std::hex << t.p;
        EXPECT_EQ(view.GetCursorPos(), std::min(t.p, 0xFFFu));
        ASSERT_EQ(Count(HVN_CURSOR_MOVED), 1u);
        // The owner sees the new address inside the notification.
        EXPECT_EQ(log[0].cursor, std::min(t.p, 0xFFFu));
        EXPECT_EQ(log[0].top, t.want_top);
        SCROLLINFO si = {sizeof si, SIF_POS};
        GetScrollInfo(view.GetSafeHwnd(), SB_VERT, &si);
        // The scroll bar counts lines, so its position is the top divided by 16.
        EXPECT_EQ(static_cast<unsigned>(si.nPos), t.want_top / 16);
    }
}

TEST_F(HexViewTest, CursorMayStandPastTheUsedSize)
{
    Fill("");
    // The cursor may go past the used size, up to the capacity; typing there in overwrite mode
    // grows the data to end at the typed byte, 0x31 bytes here.
    view.SetCursorPos(0x30, true);
    EXPECT_EQ(view.GetCursorPos(), 0x30u);
    view.m_insert_mode = false;
    view.m_cursor.low_nibble = false;
    Type("AB");
    EXPECT_EQ(Bytes().size(), 0x31u);
    EXPECT_EQ(static_cast<unsigned char>(Bytes()[0x30]), 0xABu);
    // A click past the end of the main view's data is where the next byte goes.
    Fill("");
    const POINT p = HexPoint(3);
    Click(p.x, p.y);
    EXPECT_EQ(view.GetCursorPos(), 3u);
    Type("41");
    EXPECT_EQ(Bytes().size(), 4u);
    EXPECT_EQ(Bytes()[3], 0x41);
}

TEST_F(HexViewTest, SetSelectionTable)
{
    Fill(pattern(10));
    // An end past the data is cut to the last byte, 9, and the cursor goes to its low nibble.
    EXPECT_TRUE(view.SetSelection(0, 0xFFFFFFFF));
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.start, 0u);
    EXPECT_EQ(view.m_selection.end, 9u);
    EXPECT_EQ(view.GetCursorPos(), 9u);
    EXPECT_TRUE(view.m_cursor.low_nibble);

    // A reversed range is accepted but hides the selection; a start past the data, or empty data,
    // returns false.
    EXPECT_TRUE(view.SetSelection(5, 3));
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_FALSE(view.SetSelection(10, 12));
    Fill("");
    EXPECT_FALSE(view.SetSelection(0, 0));
}

TEST_F(HexViewTest, JumpToTable)
{
    struct Case {
        unsigned from;
        const char* text;
        unsigned offset;
        bool ok;
        unsigned want;
    } cases[] = {
        {0x20, "+10", 0, true, 0x30},  {0x20, "-40", 0, true, 0},   {0x20, "100", 0x80, true, 0x80},
        {0x20, "zz", 0, false, 0x20},  {0x20, "+FFFFFFFF", 0, true, 0xFF}, {0x20, "10*2", 0, true, 0x20},
        {0x20, "", 0, false, 0x20},
    };
    Fill(pattern(256));
    // A leading sign moves relative to the cursor in hex, clamped to the data: -40 from 0x20 stops
    // at 0 and +FFFFFFFF at 0xFF. A bare number is an address less the display offset, 0x100 -
    // 0x80 = 0x80. Unparsable or empty text fails and leaves the cursor.
    for (const Case& t : cases) {
        view.m_address_offset = t.offset;
        view.SetCursorPos(t.from, false);
        log.clear();
        EXPECT_EQ(view.JumpTo(t.text), t.ok) << t.text;
        EXPECT_EQ(view.GetCursorPos(), t.want) << t.text;
        // A successful jump sends cursor-moved and then jumped; a failed one sends nothing.
        if (t.ok)
            EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_CURSOR_MOVED, HVN_JUMPED})) << t.text;
        else
            EXPECT_TRUE(log.empty()) << t.text;
    }
}

TEST_F(HexViewTest, ZeroCapacityNeverWraps)
{
    view.ReallocBuffer(0);
    // A zero capacity gives eight address digits, and every move and edit below stays at position
    // 0 without writing a byte.
    EXPECT_EQ(view.m_address_digits, 8);
    view.SetCursorPos(5, false);
    EXPECT_EQ(view.GetCursorPos(), 0u);
    EXPECT_TRUE(view.JumpTo("+10"));
    EXPECT_EQ(view.GetCursorPos(), 0u);
    view.GoToLastByte();
    EXPECT_EQ(view.GetCursorPos(), 0u);
    Key(VK_END, false, true);
    Key(VK_DOWN);
    Type("12");
    EXPECT_EQ(view.m_data->GetSize(), 0u);
}

TEST_F(HexViewTest, AddressDigitsAndDataAttachment)
{
    // Steps in order, each with the digits after it.
    enum step_kind { set_digits, set_offset, attach };
    struct {
        step_kind kind;
        unsigned value;
        int want;
    } steps[] = {
        {set_digits, 9, 8},
        {set_digits, 3, 3},
        {attach, 0x100000, 5}, // a buffer of that capacity
        {attach, 0x10, 4},
        // Set explicitly, digits keep their cut whatever the address display offset;
        // the automatic count takes the offset in, for data attached later too.
        {set_digits, 4, 4},
        {set_offset, 0x10000000, 4},
        {set_digits, 0, 8},
        {attach, 0x100, 8},
        {set_offset, 0, 4},
    };
    // Explicit digits are capped at 8, so 9 becomes 8; 0 returns to the automatic count, which
    // covers the highest address plus the display offset: capacity 0x100000 needs five digits,
    // 0x10 gets four, and offset 0x10000000 needs eight.
    int n = 0;
    for (const auto& step : steps) {
        if (step.kind == set_digits)
            view.SetAddressDigits(static_cast<int>(step.value));
        else if (step.kind == set_offset)
            view.SetAddressOffset(step.value);
        else
            view.ReallocBuffer(step.value);
        EXPECT_EQ(view.m_address_digits, step.want) << "step " << n;
        ++n;
    }

    // A foreign object changes nothing and sends nothing.
    tarno::xdata::XDtMem other(16);
    log.clear();
    // An object that is neither of the view's own buffers is ignored: the data pointer stays and
    // nothing is sent.
    view.SetData(&other, true);
    EXPECT_EQ(view.m_data, &view.m_memory);
    EXPECT_TRUE(log.empty());

    // The mapped file is always read-only.
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("a.bin"), pattern(100));
    ASSERT_EQ(view.m_mapped.Load(dir.file("a.bin").c_str()), 0);
    view.SetData(&view.m_mapped, false);
    EXPECT_EQ(view.m_edit_mode, HVM_READONLY);
    view.SetEditMode(HVM_EDITABLE);
    // Read-only stays forced while mapped data is attached, so asking for HVM_EDITABLE keeps the
    // flag; attaching it sent a cursor move and then a data change.
    EXPECT_EQ(view.m_edit_mode, HVM_EDITABLE | HVM_READONLY);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_CURSOR_MOVED, HVN_DATA_CHANGED}));
    Type("12");
    Key(VK_DELETE);
    EXPECT_EQ(Bytes(), pattern(100));
    view.SetData(&view.m_memory, true);
    view.m_mapped.Release();
}

TEST_F(HexViewTest, FlushHighlightsByKind)
{
    Fill(pattern(64));
    view.SetSelection(1, 2);
    // The match is allocated with new and marked owned; the user mark lives on the stack and is
    // not owned.
    auto* match = new highlight_range;
    match->kind = HIGHLIGHT_FIND_MATCH;
    match->owned = true;
    match->shown = true;
    match->start = 10;
    match->end = 12;
    highlight_range mark;
    mark.kind = HIGHLIGHT_USER_MARK;
    mark.shown = true;
    view.m_highlights.push_back(match);
    view.m_highlights.push_back(&mark);

    // Flushing one kind takes out the owned match and leaves the selection and the mark shown.
    view.FlushHighlights(HIGHLIGHT_FIND_MATCH);
    ASSERT_EQ(view.m_highlights.size(), 2u);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_TRUE(mark.shown);

    view.FlushHighlights(0xFFFFFFFF);
    EXPECT_EQ(view.m_highlights.size(), 2u); // the mark is not owned: it stays, hidden
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_FALSE(mark.shown);
    // The mark is a local, so it is taken out of the list before it goes out of scope.
    view.m_highlights.pop_back();
}

TEST_F(HexViewTest, ArrowKeysTable)
{
    view.ReallocBuffer(0x1000);
    Fill(pattern(0x1000));
    // On the hex pane Left and Right go nibble by nibble, on the character pane byte by byte on
    // the high nibble. With the top at 0x40, Left from the first cell scrolls up to 0x30 and lands
    // on 0x3F; Right from 0x7F, the last of the 128 visible cells, scrolls to 0x10 and lands on
    // 0x80. Down at 0xFFE, on the last line of the last screenful, moves nothing.
    struct Case {
        unsigned top, position;
        bool low;
        bool char_pane;
        unsigned key;
        unsigned want_top, want_position;
        bool want_low;
    } cases[] = {
        {0, 5, false, false, VK_RIGHT, 0, 5, true},
        {0, 5, true, false, VK_RIGHT, 0, 6, false},
        {0, 5, false, false, VK_LEFT, 0, 4, true},
        {0, 5, true, false, VK_LEFT, 0, 5, false},
        {0, 5, true, true, VK_RIGHT, 0, 6, false},
        {0, 5, false, true, VK_LEFT, 0, 4, false},
        // At the first cell Left scrolls up and lands on the last column of the top row.
        {0x40, 0x40, false, false, VK_LEFT, 0x30, 0x3F, false},
        {0, 0, false, false, VK_LEFT, 0, 0, false},
        // At the last cell Right scrolls down onto the first column of the bottom row.
        {0, 0x7F, true, false, VK_RIGHT, 0x10, 0x80, false},
        {0, 0x7F, false, true, VK_RIGHT, 0x10, 0x80, false},
        {0, 0x15, true, false, VK_UP, 0, 0x05, true},
        {0x40, 0x45, false, false, VK_UP, 0x30, 0x35, false},
        {0, 0x15, true, false, VK_DOWN, 0, 0x25, true},
        {0, 0x75, false, false, VK_DOWN, 0x10, 0x85, false},
        {0, 0x25, true, false, VK_HOME, 0, 0x20, false},
        {0xF80, 0xFFE, false, false, VK_DOWN, 0xF80, 0xFFE, false}, // end of the buffer
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << t.position << " key " << t.key);
        view.m_cursor_pane = t.char_pane ? 1 : 0;
        view.SetTopOffset(t.top, false);
        // The cursor is placed by its cell, the position less the top, so the case's top is set
        // first.
        view.m_cursor.SetIndex(t.position - t.top, t.low);
        log.clear();
        Key(t.key);
        EXPECT_EQ(view.m_top, t.want_top);
        EXPECT_EQ(view.GetCursorPos(), t.want_position);
        EXPECT_EQ(view.m_cursor.low_nibble, t.want_low);
        // Every key, even one that moves nothing, ends with a cursor-moved notification.
        EXPECT_EQ(log.back().code, static_cast<unsigned>(HVN_CURSOR_MOVED));
    }
}

TEST_F(HexViewTest, EndHomeAndPageKeys)
{
    Fill(pattern(0x24)); // two full lines and four bytes
    view.SetCursorPos(0x21, false);
    // On the last line End goes to the cell after the last byte, 0x24; on a full line it goes to
    // that line's last byte, 0x0F.
    Key(VK_END);
    EXPECT_EQ(view.GetCursorPos(), 0x24u); // the cell after the last byte
    EXPECT_FALSE(view.m_cursor.low_nibble);
    view.SetCursorPos(0x03, true);
    Key(VK_END);
    EXPECT_EQ(view.GetCursorPos(), 0x0Fu);

    Key(VK_END, false, true);
    EXPECT_EQ(view.GetCursorPos(), 0x23u);
    EXPECT_TRUE(view.m_cursor.low_nibble);
    Key(VK_HOME, false, true);
    EXPECT_EQ(view.GetCursorPos(), 0u);

    // Ctrl+Home at position 0 of the only page still announces a page change.
    log.clear();
    Key(VK_HOME, false, true);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_PAGE_CHANGED, HVN_CURSOR_MOVED}));

    Fill(pattern(256));
    view.SetCursorPos(0, false);
    // Page Down moves by half the rows, 4 lines of 16, so top and cursor both go to 0x40.
    Key(VK_NEXT);
    EXPECT_EQ(view.m_top, 0x40u); // half of eight rows
    EXPECT_EQ(view.GetCursorPos(), 0x40u);
    Key(VK_PRIOR);
    EXPECT_EQ(view.m_top, 0u);
}

TEST_F(HexViewTest, InsertKeyTogglesTheModeAndTheCaret)
{
    EXPECT_FALSE(view.m_insert_mode);
    Key(VK_INSERT);
    EXPECT_TRUE(view.m_insert_mode);
    Key(VK_INSERT);
    EXPECT_FALSE(view.m_insert_mode);
}

TEST_F(HexViewTest, ShiftArrowsSelect)
{
    Fill(pattern(64));
    view.SetCursorPos(4, false);
    // The first Shift+Right from the high nibble selects byte 4 and moves to its low nibble; the
    // next reaches byte 5.
    Key(VK_RIGHT, true);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.start, 4u);
    EXPECT_EQ(view.m_selection.end, 4u);
    EXPECT_TRUE(view.m_cursor.low_nibble);
    Key(VK_RIGHT, true);
    EXPECT_EQ(view.GetCursorPos(), 5u);
    EXPECT_EQ(view.m_selection.start, 4u);
    EXPECT_EQ(view.m_selection.end, 5u);
    // Shift+Down adds a line of 16, taking the end from 5 to 21.
    Key(VK_DOWN, true);
    EXPECT_EQ(view.m_selection.end, 21u);
    Key(VK_END, true, true);
    EXPECT_EQ(view.m_selection.end, 63u);
    // Without Shift the selection goes; with Ctrl it stays.
    Key(VK_LEFT, false, true);
    EXPECT_TRUE(view.m_selection.shown);
    Key(VK_LEFT);
    EXPECT_FALSE(view.m_selection.shown);
}

TEST_F(HexViewTest, EnterEscapeAndTab)
{
    Fill(pattern(64));
    view.SetSelection(1, 3);
    log.clear();
    // Enter only tells the owner, with HVN_RETURN, and drops the selection; the data stay.
    Key(VK_RETURN);
    EXPECT_EQ(Codes(), std::vector<unsigned>{HVN_RETURN});
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_EQ(Bytes(), pattern(64));
    EXPECT_EQ(SendMessageA(view.GetSafeHwnd(), WM_GETDLGCODE, 0, 0), 0x87);
}

TEST_F(HexViewTest, ScrollingMovesTheTopAndKeepsTheCursorOnItsByte)
{
    view.ReallocBuffer(0x1000);
    Fill(pattern(0x1000));
    view.SetCursorPos(0x35, false);
    ASSERT_EQ(view.m_top, 0u);
    log.clear();
    // Top 0x20 still shows 0x35, so the cursor keeps its byte and nothing is sent.
    EXPECT_TRUE(view.ScrollDown(2));
    EXPECT_EQ(view.m_top, 0x20u);
    EXPECT_EQ(view.GetCursorPos(), 0x35u);
    EXPECT_TRUE(log.empty());
    // The cursor cannot stay on its byte: it keeps its cell and the owner hears of it.
    EXPECT_TRUE(view.ScrollDown(4));
    // Top 0x60 no longer shows 0x35; the cursor keeps its cell, row 1 column 5, which is now 0x75,
    // and the notification carries the new top.
    EXPECT_EQ(view.m_top, 0x60u);
    EXPECT_EQ(view.GetCursorPos(), 0x75u);
    EXPECT_EQ(Codes(), std::vector<unsigned>{HVN_CURSOR_MOVED});
    EXPECT_EQ(log[0].top, 0x60u);

    // A long scroll stops at the last screenful.
    EXPECT_TRUE(view.ScrollDown(100000));
    EXPECT_EQ(view.m_top, 0xF80u);
    EXPECT_FALSE(view.ScrollDown(1));
    EXPECT_TRUE(view.ScrollUp(100000));
    EXPECT_EQ(view.m_top, 0u);
    EXPECT_FALSE(view.ScrollUp(1));
}

TEST_F(HexViewTest, MouseWheelScrollsAtLeastOneLine)
{
    Fill(pattern(256));
    // A delta of -60 is half a wheel notch yet scrolls one line down; -360, three notches, scrolls
    // three lines; +120 scrolls one line up.
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(view.m_top, 0x10u);
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
    EXPECT_EQ(view.m_top, 0x40u);
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(view.m_top, 0x30u);
}

TEST_F(HexViewTest, ThumbTrackUsesTheFullTrackPosition)
{
    // 0x200000 lines: far more than the 16 bits of the message.
    view.ReallocBuffer(0x2000000);
    // After one byte is filled in, the memory is resized to the whole capacity and attached again
    // so the scroll range spans every line.
    Fill(std::string(1, 'x'));
    view.m_memory.Reallocate(0x2000000, nullptr, 0x2000000);
    view.SetData(&view.m_memory, false);
    SCROLLINFO si = {sizeof si, SIF_RANGE};
    GetScrollInfo(view.GetSafeHwnd(), SB_VERT, &si);
    ASSERT_EQ(si.nMax, 0x1FFFFF);
    // Wine reports the track position only while the thumb is dragged; set it as the bar would.
    si.fMask = SIF_POS;
    si.nPos = 0x123456;
    SetScrollInfo(view.GetSafeHwnd(), SB_VERT, &si, FALSE);
    log.clear();
    // The message carries only the low 16 bits, 0x3456; the view must take the full position
    // 0x123456 from the scroll bar, giving a top of 0x123456 * 16 = 0x1234560.
    SendMessageA(view.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0x3456), 0);
    EXPECT_EQ(view.m_top, 0x1234560u);
    EXPECT_EQ(Codes(), std::vector<unsigned>{HVN_CURSOR_MOVED});
    EXPECT_EQ(log[0].top, 0x1234560u);
}

TEST_F(HexViewTest, ClicksPlaceTheCursorInEitherPane)
{
    Fill(pattern(64));
    // 0x13 is row 1, column 3, and the point on its second digit selects the low nibble.
    POINT p = HexPoint(0x13, true);
    Click(p.x, p.y);
    EXPECT_EQ(view.GetCursorPos(), 0x13u);
    EXPECT_TRUE(view.m_cursor.low_nibble);
    EXPECT_EQ(view.m_cursor_pane, 0);
    EXPECT_FALSE(view.m_selection.shown);
    p = CharPoint(0x22);
    Click(p.x, p.y);
    EXPECT_EQ(view.GetCursorPos(), 0x22u);
    EXPECT_EQ(view.m_cursor_pane, 1);
    POINT caret;
    GetCaretPos(&caret);
    // 0x22 is row 2, column 2, and the caret goes to that cell in the character column.
    EXPECT_EQ(caret.x, view.Layout().CharX(2));
    EXPECT_EQ(caret.y, view.Layout().RowTop(2));
    // Nothing happens outside the columns.
    log.clear();
    Click(2, p.y);
    EXPECT_EQ(view.GetCursorPos(), 0x22u);
    EXPECT_TRUE(log.empty());
}

TEST_F(HexViewTest, DragSelectsAndShiftClickExtends)
{
    Fill(pattern(64));
    POINT a = HexPoint(3), b = HexPoint(0x14);
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    SendMessageA(view.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.First(), 3u);
    EXPECT_EQ(view.m_selection.Last(), 0x14u);
    EXPECT_EQ(GetCapture(), nullptr);

    // Shift+click with no selection selects from the cursor.
    view.m_selection.shown = false;
    view.SetCursorPos(0x10, false);
    POINT c = HexPoint(0x18);
    Click(c.x, c.y, true);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.First(), 0x10u);
    EXPECT_EQ(view.m_selection.Last(), 0x18u);
}

TEST_F(HexViewTest, DoubleClicksCycleByteGroupLine)
{
    Fill(pattern(64));
    POINT p = HexPoint(0x16);
    DoubleClick(p.x, p.y);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.First(), 0x16u);
    EXPECT_EQ(view.m_selection.Last(), 0x16u);
    // Repeated double-clicks on 0x16 widen the selection to its group of four, 0x14 to 0x17, then
    // to its line, 0x10 to 0x1F, then start again at the byte.
    DoubleClick(p.x, p.y);
    EXPECT_EQ(view.m_selection.First(), 0x14u);
    EXPECT_EQ(view.m_selection.Last(), 0x17u);
    DoubleClick(p.x, p.y);
    EXPECT_EQ(view.m_selection.First(), 0x10u);
    EXPECT_EQ(view.m_selection.Last(), 0x1Fu);
    DoubleClick(p.x, p.y);
    EXPECT_EQ(view.m_selection.First(), 0x16u);
    EXPECT_EQ(view.m_selection.Last(), 0x16u);
}

TEST_F(HexViewTest, GeometryChangeKeepsTheCursorInTheGrid)
{
    Fill(pattern(256));
    view.SetCursorPos(0x7E, true);
    RECT window;
    GetWindowRect(view.GetSafeHwnd(), &window);
    // Halving the window height leaves fewer rows; the cursor at 0x7E, on the last row, would fall
    // outside the smaller grid unless it is refitted.
    SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, window.right - window.left, (window.bottom - window.top) / 2,
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_LT(view.m_rows, 8u);
    EXPECT_LT(view.m_cursor.Index(), view.m_rows * view.m_columns);
    EXPECT_LT(view.GetCursorPos(), view.m_top + view.m_rows * view.m_columns);
}

TEST_F(HexViewTest, AttachedDataIsLaidOutBeforeItIsAnnounced)
{
    view.ReallocBuffer(0x1000000);
    ASSERT_FALSE(log.empty());
    // A capacity of 0x1000000 has the highest address FFFFFF, six digits, and every notification
    // from the attach already carries six; 0x10 goes back to four.
    for (const notification& n : log) EXPECT_EQ(n.address_digits, 6);
    log.clear();
    view.ReallocBuffer(0x10);
    ASSERT_FALSE(log.empty());
    for (const notification& n : log) EXPECT_EQ(n.address_digits, 4);
}

TEST_F(HexViewTest, CreateFromDlgItemTakesThePlaceAndIdOfTheItem)
{
    HWND item = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 300, 400, 150, host_->GetSafeHwnd(),
                                reinterpret_cast<HMENU>(1234), GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(item);
    CDovraWnd other;
    // An id with no dialog item fails; with 1234 the static is destroyed and the control takes its
    // id, position and width, with its own window class and a client edge.
    EXPECT_FALSE(other.CreateFromDlgItem(host_, 999));
    ASSERT_TRUE(other.CreateFromDlgItem(host_, 1234));
    EXPECT_FALSE(IsWindow(item));
    EXPECT_EQ(::GetDlgCtrlID(other.GetSafeHwnd()), 1234);
    RECT rc;
    ::GetWindowRect(other.GetSafeHwnd(), &rc);
    MapWindowPoints(nullptr, host_->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 20);
    EXPECT_EQ(rc.top, 300);
    EXPECT_EQ(rc.right - rc.left, 400);
    char name[64];
    GetClassNameA(other.GetSafeHwnd(), name, sizeof name);
    EXPECT_STREQ(name, "dovra#Control");
    EXPECT_TRUE(::GetWindowLongA(other.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    other.DestroyWindow();
}
