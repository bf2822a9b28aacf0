// Marks in the hex view's highlight list follow the bytes of every edit, whoever
// makes it, and survive the control's own flushes of the highlights they share bits with.
#include "hex_view_fixture.h"

#include "mfc/dovra_wnd/highlight_range.h"

using namespace tarno::mfc::dovra_wnd;

namespace {

highlight_range* add_range(CDovraWnd& view, unsigned first, unsigned last, unsigned kind)
{
    auto* h = new highlight_range;
    h->start = first;
    h->end = h->previous_end = last;
    h->owned = true;
    h->shown = true;
    h->kind = kind;
    view.m_highlights.push_back(h);
    return h;
}

} // namespace

TEST_F(HexViewTest, RangesFollowEditsOfAnyCallerAndFlushesDropTheirNotes)
{
    Fill(std::string(0x40, 'x'));
    highlight_range* mark = add_range(view, 0x10, 0x1F, HIGHLIGHT_USER_MARK);
    const highlight_range* loaded = add_range(view, 0x11, 0x17, 0x10002); // carries the find-match bit too

    // An edit straight on the data, as a script or a tool makes it.
    ASSERT_TRUE(view.m_memory.InsertByte(0x12, 0x55, true));
    EXPECT_EQ(mark->Last(), 0x20u);
    EXPECT_EQ(loaded->Last(), 0x18u); // grown: undo needs its note
    ASSERT_TRUE(view.m_marks.Remembers(loaded));

    // Undo first flushes the find matches, and with them the loaded range: nothing
    // may still name the deleted record, and a record made in its place must not be
    // taken for it.
    view.FlushHighlights(HIGHLIGHT_FIND_MATCH);
    EXPECT_FALSE(view.m_marks.Remembers(loaded));
    highlight_range* later = add_range(view, 0x38, 0x39, HIGHLIGHT_USER_MARK);
    view.OnEditUndo();
    EXPECT_EQ(Bytes(), std::string(0x40, 'x'));
    EXPECT_EQ(mark->First(), 0x10u);
    EXPECT_EQ(mark->Last(), 0x1Fu);
    EXPECT_EQ(later->First(), 0x37u);
    EXPECT_EQ(later->Last(), 0x38u);
    view.OnEditRedo();
    EXPECT_EQ(mark->Last(), 0x20u);
    EXPECT_EQ(later->First(), 0x38u);
}
