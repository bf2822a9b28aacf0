#include "mfc/dovra_wnd/mark_tracker.h"
#include "xdata/undo_group.h"
#include "xdata/xdt_mem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <string>
#include <vector>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::change_cause;
using tarno::xdata::data_change;

namespace {

data_change insert(unsigned at, unsigned n) { return {at, 0, n, 0, 0}; }
data_change erase(unsigned at, unsigned n) { return {at, n, 0, 0, 0}; }
data_change replace(unsigned at, unsigned n, unsigned r) { return {at, n, r, 0, 0}; }

// A buffer whose moves drive a tracker over a list of marks, as the hex view does.
struct tracked_buffer : tarno::xdata::change_observer {
    tarno::xdata::XDtMem data{0x100};
    mark_tracker tracker;
    std::vector<highlight_range*> list;
    highlight_range selection; // the control's own kinds stay where they are

    tracked_buffer()
    {
        data.undo_enabled = true;
        data.SetObserver(this);
        std::string bytes(0x40, 'x');
        data.Assign(reinterpret_cast<const unsigned char*>(bytes.data()), 0x40);
        selection.kind = HIGHLIGHT_SELECTION;
        selection.start = 0x10;
        selection.end = 0x12;
        list.push_back(&selection);
    }
    ~tracked_buffer() override
    {
        for (highlight_range* h : list)
            if (h->owned) delete h;
    }
    void mark(unsigned first, unsigned last, unsigned kind = HIGHLIGHT_USER_MARK)
    {
        auto* h = new highlight_range;
        h->start = first;
        h->end = h->previous_end = last;
        h->owned = true;
        h->kind = kind;
        list.push_back(h);
    }
    void OnDataChanged(const data_change& change, change_cause cause) override
    {
        tracker.Follow(list, change, cause, data.GetUndoHistory());
    }
    void OnRecordApplied(change_cause cause, unsigned long long record) override
    {
        tracker.Applied(list, cause, record);
    }
    // "first-last" of every record in list order.
    std::string ranges() const
    {
        std::string s;
        char text[32];
        for (const highlight_range* h : list) {
            std::snprintf(text, sizeof text, "%s%X-%X", s.empty() ? "" : " ", h->start, h->end);
            s += text;
        }
        return s;
    }
};

} // namespace

TEST(MarkTracker, RangesAfterInsertsDeletesAndReplacements)
{
    struct Case {
        const char* what;
        unsigned first, last;
        data_change change;
        bool typed;
        bool kept;
        unsigned new_first, new_last;
    } cases[] = {
        {"insert before", 0x10, 0x1F, insert(0x08, 2), false, true, 0x12, 0x21},
        {"insert at the first byte", 0x10, 0x1F, insert(0x10, 2), false, true, 0x12, 0x21},
        {"typed at the first byte", 0x10, 0x1F, insert(0x10, 2), true, true, 0x10, 0x21},
        {"insert inside", 0x10, 0x1F, insert(0x11, 1), false, true, 0x10, 0x20},
        {"insert before the last byte", 0x10, 0x1F, insert(0x1F, 1), false, true, 0x10, 0x20},
        {"insert right after", 0x10, 0x1F, insert(0x20, 1), false, true, 0x10, 0x1F},
        {"typed right after", 0x10, 0x1F, insert(0x20, 1), true, true, 0x10, 0x20},
        {"typed further after", 0x10, 0x1F, insert(0x21, 1), true, true, 0x10, 0x1F},
        {"one-byte mark, insert inside is at its edge", 0x10, 0x10, insert(0x10, 1), false, true, 0x11, 0x11},
        {"delete before", 0x10, 0x1F, erase(0x00, 4), false, true, 0x0C, 0x1B},
        {"delete right before", 0x10, 0x1F, erase(0x0C, 4), false, true, 0x0C, 0x1B},
        {"delete after", 0x10, 0x1F, erase(0x20, 4), false, true, 0x10, 0x1F},
        {"delete inside", 0x10, 0x1F, erase(0x12, 4), false, true, 0x10, 0x1B},
        {"delete its head", 0x10, 0x1F, erase(0x0E, 4), false, true, 0x0E, 0x1B},
        {"delete its tail", 0x10, 0x1F, erase(0x1E, 4), false, true, 0x10, 0x1D},
        {"delete all of it", 0x10, 0x1F, erase(0x10, 0x10), false, false, 0, 0},
        {"delete more than all of it", 0x10, 0x1F, erase(0x08, 0x20), false, false, 0, 0},
        {"replace before, longer", 0x10, 0x1F, replace(0x00, 2, 5), false, true, 0x13, 0x22},
        {"replace inside, longer", 0x10, 0x1F, replace(0x14, 2, 5), false, true, 0x10, 0x22},
        {"replace at its start, shorter", 0x10, 0x1F, replace(0x10, 4, 1), false, true, 0x10, 0x1C},
        {"replace all of it, same length", 0x10, 0x1F, replace(0x10, 0x10, 0x10), false, true, 0x10, 0x1F},
        {"replace over its head, shorter", 0x10, 0x1F, replace(0x0C, 8, 2), false, true, 0x0D, 0x19},
        {"replace over its tail, shorter", 0x10, 0x1F, replace(0x1C, 8, 2), false, true, 0x10, 0x1D},
        {"replace more than all of it", 0x10, 0x1F, replace(0x08, 0x20, 4), false, true, 0x0B, 0x0B},
        {"replace after", 0x10, 0x1F, replace(0x20, 2, 9), false, true, 0x10, 0x1F},
    };
    for (const Case& c : cases) {
        unsigned first = c.first, last = c.last;
        bool kept = span_after_change(first, last, c.change, c.typed);
        EXPECT_EQ(kept, c.kept) << c.what;
        if (kept && c.kept) {
            EXPECT_EQ(first, c.new_first) << c.what;
            EXPECT_EQ(last, c.new_last) << c.what;
        }
    }
}

// Every step of a session of edits is undone back to the ranges it began from and
// redone to the ranges it made, marks that lost all their bytes included.
TEST(MarkTracker, UndoAndRedoPutMarksBackExactly)
{
    tracked_buffer b;
    b.mark(0x10, 0x1F);
    b.mark(0x20, 0x21);                          // touching the first
    b.mark(0x30, 0x33, 0x10002);                 // a loaded range
    b.mark(0x08, 0x08, HIGHLIGHT_FIND_MATCH);    // find matches keep their place
    const unsigned char two[] = {0xAA, 0xBB};
    tarno::xdata::XDtMem block(reinterpret_cast<const char*>("01 02 03"));

    std::vector<std::string> states{b.ranges()};
    std::vector<std::function<void()>> edits = {
        [&] { b.data.InsertBuffer(0x12, two, 2, true); },      // inside: grows
        [&] { b.data.DeleteRange(0x0E, 0x11, true); },          // its head
        [&] { b.data.DeleteRange(0x1E, 0x1F, true); },          // all of the touching mark
        [&] { b.data.ReplaceRange(0x10, 0x13, block, true); },  // at its start, shorter
        [&] { b.data.InsertByte(0x00, 0x55, true); },           // before everything
        [&] {
            tarno::xdata::undo_group step(b.data);               // one step of two edits
            b.data.DeleteRange(0x2F, 0x3F, true);
            b.data.InsertByte(0x2F, 0x66, true);
        },
        [&] {
            mark_tracker::typing typed(b.tracker);               // typed right after a mark
            b.data.InsertByte(0x1E, 0x77, true);
        },
        [&] {
            mark_tracker::typing typed(b.tracker);               // typed over a whole mark
            tarno::xdata::undo_group step(b.data);
            b.data.DeleteRange(0x2D, 0x2F, true);
            b.data.InsertBuffer(0x2D, two, 2, true);
        },
    };
    for (auto& edit : edits) {
        edit();
        states.push_back(b.ranges());
    }
    EXPECT_EQ(states[1], "10-12 10-21 22-23 32-35 8-8"); // grown, the others moved along
    EXPECT_EQ(states[2], "10-12 E-1D 1E-1F 2E-31 8-8");  // its head went: shorter, earlier
    EXPECT_EQ(states[3], "10-12 E-1D 2C-2F 8-8");        // the touching mark's bytes are all gone
    EXPECT_EQ(states[4], "10-12 E-1C 2B-2E 8-8");        // the replacement stays in the mark
    EXPECT_EQ(states[6], "10-12 F-1D 2C-2E 8-8");        // an insert right after a mark is not its own
    EXPECT_EQ(states[7], "10-12 F-1E 2D-2F 8-8");        // unless typed there
    EXPECT_EQ(states[8], "10-12 F-1E 2D-2E 8-8");        // what is typed over it takes its place
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(b.data.Undo());
        EXPECT_EQ(b.ranges(), states[k - 1]) << "undo of edit " << k;
    }
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(b.data.Redo());
        EXPECT_EQ(b.ranges(), states[k]) << "redo of edit " << k;
    }
    // A new edit after undo drops what redo would have done; the marks follow it.
    ASSERT_TRUE(b.data.Undo());
    b.data.DeleteByte(0, true);
    EXPECT_EQ(b.ranges(), "10-12 E-1D 2C-2E 8-8");
    ASSERT_TRUE(b.data.Undo());
    EXPECT_EQ(b.ranges(), states[7]);
}
