// The private messages between views: searches that carry pointers (this thread
// only), selection, jumps and synchronised scrolling.
#include "app/child_view.h"
#include "xdata/xdt_mem.h"

#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::write_file;

TEST_F(MainFrameTest, PointerMessagesAreHonouredOnlyWhenSentFromThisThread)
{
    std::string path = dir.file("data.bin");
    write_file(path, "xxxxNEEDLExxxxNEEDLE");
    answers = {dovra::answer_no};
    open({"-noauto", path});
    ASSERT_EQ(view().GetCursorPos(), 0u);
    static const char needle[] = "NEEDLE";
    // Posted (as another process would): the pointer is never read.
    view().PostMessage(WM_VIEW_FIND_TEXT, 0, reinterpret_cast<LPARAM>(needle));
    app.PumpWaitingMessages();
    EXPECT_EQ(view().GetCursorPos(), 0u);
    EXPECT_FALSE(view().m_selection.shown);

    // Sent: the control's text search selects the match.
    view().SendMessage(WM_VIEW_FIND_TEXT, 0, reinterpret_cast<LPARAM>(needle));
    EXPECT_EQ(view().GetCursorPos(), 4u);
    EXPECT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 4u);
    EXPECT_EQ(view().m_selection.Last(), 9u);

    // A data pattern goes to the control's data search, from the cursor on.
    tarno::xdata::XDtMem pattern("4E 45 45 44 4C 45");
    view().SetCursorPos(5, false);
    view().PostMessage(WM_VIEW_FIND_DATA, 0, reinterpret_cast<LPARAM>(&pattern));
    app.PumpWaitingMessages();
    EXPECT_EQ(view().GetCursorPos(), 5u);
    view().SendMessage(WM_VIEW_FIND_DATA, 0, reinterpret_cast<LPARAM>(&pattern));
    EXPECT_EQ(view().GetCursorPos(), 14u);
    EXPECT_EQ(view().m_selection.First(), 14u);
    EXPECT_TRUE(prompt->shown.empty());

    // Nothing found: the frame says so once (through the view's message seam).
    tarno::xdata::XDtMem absent("AA BB");
    view().SendMessage(WM_VIEW_FIND_DATA, 0, reinterpret_cast<LPARAM>(&absent));
    EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_NOT_FOUND}));
    EXPECT_EQ(view().GetCursorPos(), 14u);
    // A null pointer is ignored.
    view().SendMessage(WM_VIEW_FIND_TEXT, 0, 0);
    view().SendMessage(WM_VIEW_FIND_DATA, 0, 0);
    EXPECT_EQ(prompt->shown.size(), 1u);

    // Plain values are fine from anywhere.
    view().PostMessage(WM_VIEW_SELECT, 2, 3);
    app.PumpWaitingMessages();
    EXPECT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 2u);
    EXPECT_EQ(view().m_selection.Last(), 4u);
    view().SetCursorPos(4, false);
    view().PostMessage(WM_VIEW_JUMP, 2, 3);
    app.PumpWaitingMessages();
    EXPECT_EQ(view().GetCursorPos(), 7u);
    // Each reported move records where it started: the finds at 0 and 5, the jump at 4.
    EXPECT_EQ(view().m_jump_history, (std::vector<unsigned>{0u, 5u, 4u}));
}

TEST_F(MainFrameTest, ScrollToFollowsThePeerAndKeepsTheCursorOnTheFirstVisibleCell)
{
    open({});
    CChildView& v = view();
    ASSERT_EQ(v.m_columns, 16u);
    ASSERT_EQ(v.Capacity(), 0x100000u);
    struct {
        LPARAM peer_top;
        unsigned top;
    } cases[] = {
        {0x40, 0x40},
        {0x35, 0x40},          // rounded up to a row
        {0x1000, 0x1000},
        {0xFFFF5, 0xFFFF0},    // rounding up stops at the last row
        {0x7FFFFFFF, 0xFFFF0}, // beyond the capacity: the last row
        {0, 0},
    };
    for (const auto& c : cases) {
        v.SetCursorPos(0x23, true);
        unsigned before = v.GetCursorPos();
        v.SendMessage(WM_VIEW_SCROLL_TO, 0, c.peer_top);
        EXPECT_EQ(v.m_top, c.top) << std::hex << c.peer_top;
        EXPECT_EQ(v.m_cursor.Index(), 0u) << std::hex << c.peer_top;
        EXPECT_FALSE(v.m_cursor.low_nibble);
        EXPECT_EQ(v.GetCursorPos(), c.top);
        EXPECT_EQ(v.m_last_position, before);
    }
}
