#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <functional>
#include <new>

using namespace tarno::xdata;

namespace {

// Applies the edit to a journalled buffer, then checks that undo gives the start back
// in the expected number of steps and redo the edited data again.
void check_round_trip(const bytes_t& start, unsigned capacity, unsigned char fill,
                      const std::function<void(XDtMem&)>& edit, unsigned steps, const char* what)
{
    SCOPED_TRACE(what);
    XDtMem m(capacity);
    m.fill_byte = fill;
    fill_buffer(m, start);
    edit(m);
    bytes_t edited = contents(m);
    ASSERT_EQ(m.GetUndoHistory().records().size(), steps);
    EXPECT_TRUE(m.IsModified());
    for (unsigned i = 0; i < steps; ++i)
        EXPECT_TRUE(m.Undo());
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(contents(m), start);
    EXPECT_FALSE(m.IsModified());
    // Redo must not depend on the fill byte of the moment.
    m.fill_byte = static_cast<unsigned char>(~fill);
    for (unsigned i = 0; i < steps; ++i)
        EXPECT_TRUE(m.Redo());
    EXPECT_FALSE(m.Redo());
    EXPECT_EQ(contents(m), edited);
    EXPECT_EQ(m.GetUndoHistory().records().size(), steps); // applying journals nothing
}

} // namespace

TEST(UndoApply, EveryRecordKindRoundTrips)
{
    const bytes_t start = {1, 2, 3, 4, 5, 6};
    const unsigned char block[] = {0xA, 0xB, 0xC};
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.SetAt(2, 0x99, true); }, 1, "overwrite");
    check_round_trip(start, 32, 0xFF, [](XDtMem& m) { m.InsertByte(9, 0x42, true); }, 2,
                     "insert past the end");
    check_round_trip(start, 32, 0xFF, [](XDtMem& m) { m.SetAt(8, 0x42, true); }, 2, "set past the end");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.InsertByte(0, 0x42, true); }, 1, "insert byte");
    check_round_trip(start, 32, 0, [&](XDtMem& m) { m.InsertBuffer(3, block, 3, true); }, 1,
                     "insert block");
    check_round_trip(start, 32, 0x5A, [&](XDtMem& m) { m.InsertBuffer(10, block, 3, true); }, 2,
                     "insert block past the end");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteByte(5, true); }, 1, "delete byte");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteRange(1, 4, true); }, 1, "delete block");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteRange(3, 2, true); }, 1, "delete nothing");
    check_round_trip(start, 32, 0, [&](XDtMem& m) {
        XDtMem src(3);
        src.Assign(block, 3);
        m.ReplaceRange(0, 1, src, true);
    }, 2, "replace");
}

TEST(UndoApply, LargeBlockOfIncompressibleBytes)
{
    bytes_t start(300000);
    unsigned x = 12345;
    for (auto& b : start) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    check_round_trip(start, 400000, 0, [](XDtMem& m) { m.DeleteRange(1000, 250000, true); }, 1,
                     "delete");
    check_round_trip(start, 700000, 0, [&](XDtMem& m) { m.InsertBlock(7, m, true); }, 1, "insert self");
}

TEST(UndoApply, SaveAfterEditThenUndoIsModifiedAgain)
{
    XDtMem m(8);
    fill_buffer(m, {1});
    m.SetAt(0, 2, true);
    m.GetUndoHistory().mark_saved();
    EXPECT_FALSE(m.IsModified());
    m.Undo();
    EXPECT_TRUE(m.IsModified());
    m.Redo();
    EXPECT_FALSE(m.IsModified());
}

// A step that runs out of memory half-way must leave the journal where the data is:
// otherwise the next step would apply a record to data it does not describe.
TEST(UndoApply, StepThatCannotAllocateLeavesTheJournalInStep)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    m.SetAt(0, 9, true);
    // A deleted block far larger than any 32-bit process can hold at once.
    undo_record huge;
    huge.set_delete(0, m.GetData(), 2);
    huge.payload.length = 0xFFFFFFF0u;
    m.GetUndoHistory().push(huge);
    EXPECT_THROW(m.Undo(), std::bad_alloc);
    EXPECT_EQ(m.GetUndoHistory().current_index(), 1);
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3, 4}));

    // The same going forward.
    undo_record insert = huge;
    insert.kind = undo_kind::insert_block;
    m.GetUndoHistory().push(insert);
    while (m.GetUndoHistory().current_index() > 1)
        m.GetUndoHistory().take_back();
    EXPECT_THROW(m.Redo(), std::bad_alloc);
    EXPECT_EQ(m.GetUndoHistory().current_index(), 1);
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3, 4}));
}
