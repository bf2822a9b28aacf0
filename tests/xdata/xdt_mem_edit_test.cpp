/*
 * Tests of XDtMem, a byte buffer of fixed capacity that can journal each edit into an undo
 * history. Most tests load starting bytes with fill_buffer, whose Assign records nothing and which
 * then turns journalling on, so the journal holds only the edits under test. They check the
 * resulting bytes, the kinds of records written and that refused edits leave both data and journal
 * untouched. The last test attaches a change_log observer to check how edits, undos and their
 * record numbers are reported.
 */
#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tarno::xdata;

namespace {

// Gives the record kinds in journal order, so a test can compare the whole sequence at once.
std::vector<undo_kind> kinds(const XDtMem& m)
{
    std::vector<undo_kind> k;
    for (const auto& r : m.GetUndoHistory().records())
        k.push_back(r.kind);
    return k;
}

} // namespace

TEST(XDtMem, ConstructionAndReallocate)
{
    XDtMem m(16);
    EXPECT_EQ(m.GetCapacity(), 16u);
    EXPECT_EQ(m.GetSize(), 0u);
    // A capacity of 16 gives one page of 16 bytes, and selecting page 0 is still refused.
    EXPECT_EQ(m.GetPageSize(), 16u);
    EXPECT_EQ(m.GetPageCount(), 1u);
    EXPECT_FALSE(m.undo_enabled);
    EXPECT_TRUE(m.IsEditable());
    EXPECT_FALSE(m.SelectPage(0));

    XDtMem none(0u);
    EXPECT_EQ(none.GetData(), nullptr);
    EXPECT_FALSE(none.Assign(reinterpret_cast<const unsigned char*>("a"), 1));

    m.fill_byte = 0xEE;
    // Asking for 20 bytes at capacity 8 keeps 8; with no source they take fill_byte.
    m.Reallocate(8, nullptr, 20);
    EXPECT_EQ(contents(m), bytes_t(8, 0xEE)); // size clipped to the capacity
    const unsigned char src[] = {1, 2, 3};
    m.Reallocate(4, src, 3);
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3}));
    // Bytes taken from the buffer being replaced survive.
    m.Reallocate(2, m.GetData() + 1, 2);
    EXPECT_EQ(contents(m), (bytes_t{2, 3}));
    // A capacity of zero drops the storage, and the requested size of 5 is ignored.
    m.Reallocate(0, nullptr, 5);
    EXPECT_EQ(m.GetData(), nullptr);
    EXPECT_EQ(m.GetSize(), 0u);
}

TEST(XDtMem, GetAtRaisesItsThreeCodes)
{
    XDtMem m(16);
    fill_buffer(m, bytes_t(8, 7));
    // Position 7 is the last used byte; 8 lies inside the capacity of 16 but past the used size of
    // 8, and 16 lies past the capacity, so each fails with its own code.
    EXPECT_EQ(get_at_error(m, 7), 0u);
    EXPECT_EQ(get_at_error(m, 8), xdt_error_size);
    EXPECT_EQ(get_at_error(m, 16), xdt_error_capacity);
    XDtMem none(0u);
    EXPECT_EQ(get_at_error(none, 0), xdt_error_no_data);
}

TEST(XDtMem, InsertByteBoundsAndGap)
{
    XDtMem m(8);
    m.fill_byte = 0xFF;
    fill_buffer(m, {1, 2});
    EXPECT_FALSE(m.InsertByte(8, 9, true)); // at the capacity
    // With size 2, positions 2 to 4 become a gap of fill bytes, journalled as one extend record
    // before the insert itself.
    EXPECT_TRUE(m.InsertByte(5, 9, true));  // three places past the end
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 0xFF, 0xFF, 0xFF, 9}));
    EXPECT_EQ(kinds(m), (std::vector<undo_kind>{undo_kind::extend, undo_kind::insert_byte}));
    EXPECT_EQ(m.GetUndoHistory().records()[0].position, 2u);
    EXPECT_EQ(m.GetUndoHistory().records()[0].count, 3u);

    EXPECT_TRUE(m.InsertByte(0, 0xA0, true));
    EXPECT_TRUE(m.AppendByte(0xA1, true));
    EXPECT_EQ(m.GetSize(), 8u);
    EXPECT_FALSE(m.InsertByte(0, 0, true)); // full
    EXPECT_FALSE(m.AppendByte(0, true));
    EXPECT_EQ(contents(m), (bytes_t{0xA0, 1, 2, 0xFF, 0xFF, 0xFF, 9, 0xA1}));
    // Two records from the gap insert plus one each for the insert at 0 and the append; the
    // refused calls add none.
    EXPECT_EQ(m.GetUndoHistory().records().size(), 4u);
}

TEST(XDtMem, JournalsOnlyWithRecordAndUndoSwitch)
{
    XDtMem m(8);
    // undo_enabled starts false, so nothing is journalled even with record true.
    m.InsertByte(0, 1, true); // switch off
    m.undo_enabled = true;
    m.InsertByte(0, 2, false); // record false
    EXPECT_EQ(m.GetUndoHistory().records().size(), 0u);
    // Only this call has both the switch and record on; its inserted byte is 0, the default
    // fill_byte.
    m.InsertFill(0, true);
    EXPECT_EQ(contents(m), (bytes_t{0, 2, 1}));
    EXPECT_EQ(m.GetUndoHistory().records().size(), 1u);
}

TEST(XDtMem, SetAtOverwritesAppendsOrRefuses)
{
    XDtMem m(4);
    fill_buffer(m, {1, 2});
    EXPECT_TRUE(m.SetAt(1, 2, true)); // equal byte still journalled
    EXPECT_TRUE(m.SetAt(2, 3, true)); // at the used size: insert
    // Position 4 equals the capacity, so there is no place to write.
    EXPECT_FALSE(m.SetAt(4, 3, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3}));
    EXPECT_EQ(kinds(m), (std::vector<undo_kind>{undo_kind::overwrite, undo_kind::insert_byte}));
    const undo_record& r = m.GetUndoHistory().records()[0];
    EXPECT_EQ(r.byte, 2);
    EXPECT_EQ(r.new_byte, 2);
}

TEST(XDtMem, InsertBlockBoundsWithoutWrapAround)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    XDtMem src(4);
    src.Assign(reinterpret_cast<const unsigned char*>("\x10\x20\x30"), 3);
    XDtMem empty(4);

    // An empty source and a zero length are both refused before any bounds check.
    EXPECT_FALSE(m.InsertBlock(0, empty, true));
    EXPECT_FALSE(m.InsertBlock(14, src, true));          // position + n passes the capacity
    EXPECT_FALSE(m.InsertBlock(0xFFFFFFFEu, src, true)); // would wrap in 32 bits
    EXPECT_FALSE(m.InsertBuffer(0xFFFFFFFFu, src.GetData(), 3, true));
    EXPECT_FALSE(m.InsertBuffer(0, src.GetData(), 0, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4}));
    EXPECT_TRUE(m.GetUndoHistory().records().empty());

    EXPECT_TRUE(m.InsertBlock(1, src, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 0x10, 0x20, 0x30, 2, 3, 4}));
    // Size is 7, so positions 7 and 8 get fill bytes and the block lands at 9, giving size 12.
    EXPECT_TRUE(m.InsertBlock(9, src, true)); // gap of two fill bytes first
    EXPECT_EQ(contents(m), (bytes_t{1, 0x10, 0x20, 0x30, 2, 3, 4, 0, 0, 0x10, 0x20, 0x30}));
    EXPECT_EQ(kinds(m), (std::vector<undo_kind>{undo_kind::insert_block, undo_kind::extend,
                                                 undo_kind::insert_block}));
    XDtMem one(1);
    one.AppendByte(0x77, false);
    // A one-byte source is journalled as insert_byte, not insert_block.
    EXPECT_TRUE(m.InsertBlock(0, one, true));
    EXPECT_EQ(kinds(m).back(), undo_kind::insert_byte);
    // Size 13 plus 3 bytes reaches the capacity of 16 exactly.
    EXPECT_TRUE(m.InsertBlock(0, src, true)); // exactly full
    EXPECT_FALSE(m.InsertBlock(0, one, true));
}

TEST(XDtMem, InsertBlockFillsExactlyToCapacity)
{
    XDtMem m(6);
    fill_buffer(m, {1, 2, 3});
    XDtMem src(3);
    src.Assign(reinterpret_cast<const unsigned char*>("\x07\x08\x09"), 3);
    // Size 3 plus 3 equals the capacity of 6, which is allowed; another 3 would make 9.
    EXPECT_TRUE(m.InsertBlock(3, src, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 7, 8, 9}));
    EXPECT_FALSE(m.InsertBlock(0, src, true));
}

TEST(XDtMem, InsertBlockOfItselfInsertsItsOldBytes)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3});
    // The source is read as it was before the insert: {1,2,3} placed at 1 gives 1,1,2,3,2,3.
    EXPECT_TRUE(m.InsertBlock(1, m, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 1, 2, 3, 2, 3}));
    // The pointer aims at the buffer's own bytes 4 and 5, which are {2,3}, and those values are
    // what gets inserted.
    EXPECT_TRUE(m.InsertBuffer(0, m.GetData() + 4, 2, true));
    EXPECT_EQ(contents(m), (bytes_t{2, 3, 1, 1, 2, 3, 2, 3}));
}

TEST(XDtMem, DeleteByteAndRange)
{
    XDtMem m(16);
    fill_buffer(m, {0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(m.DeleteByte(6, true));
    EXPECT_TRUE(m.DeleteByte(0, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4, 5}));

    // The range is inclusive: from 1 to 2 removes the two bytes 2 and 3.
    EXPECT_TRUE(m.DeleteRange(1, 2, true)); // block
    EXPECT_EQ(contents(m), (bytes_t{1, 4, 5}));
    // With size 3, the range is clipped to position 2 alone; a single byte is journalled as
    // delete_byte.
    EXPECT_TRUE(m.DeleteRange(2, 100, true)); // clipped to the end, one byte
    EXPECT_EQ(contents(m), (bytes_t{1, 4}));
    // An end before the start is accepted and journals a delete_block with zero length, but a
    // start at the used size is refused.
    EXPECT_TRUE(m.DeleteRange(1, 0, true)); // empty range: journals an empty block
    EXPECT_FALSE(m.DeleteRange(2, 0, true));
    EXPECT_TRUE(m.DeleteRange(0, 0xFFFFFFFFu, true)); // end wraps to 0: nothing deleted
    EXPECT_EQ(contents(m), (bytes_t{1, 4}));
    EXPECT_EQ(kinds(m), (std::vector<undo_kind>{undo_kind::delete_byte, undo_kind::delete_block,
                                                 undo_kind::delete_byte, undo_kind::delete_block,
                                                 undo_kind::delete_block}));
    EXPECT_EQ(m.GetUndoHistory().records()[3].payload.length, 0u);

    XDtMem empty(4);
    // An empty buffer has no byte to delete at any position.
    EXPECT_FALSE(empty.DeleteRange(0, 3, true));
    EXPECT_FALSE(empty.DeleteByte(0, true));
}

TEST(XDtMem, ReplaceRangeIsDeleteThenInsert)
{
    XDtMem m(8);
    fill_buffer(m, {1, 2, 3, 4});
    XDtMem src(2);
    src.Assign(reinterpret_cast<const unsigned char*>("\xAA\xBB"), 2);
    // The inclusive range 1 to 2 removes 2 and 3, and the two source bytes take their place.
    EXPECT_TRUE(m.ReplaceRange(1, 2, src, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 0xAA, 0xBB, 4}));
    EXPECT_EQ(kinds(m), (std::vector<undo_kind>{undo_kind::delete_block, undo_kind::insert_block}));
}

// A replacement that cannot be inserted must not delete the range either: the caller
// is told "refused" and the data and journal must say the same.
TEST(XDtMem, ReplaceRangeThatCannotInsertChangesNothing)
{
    // One refused replacement: capacity, inclusive range from and to, and the source bytes.
    struct refused_case {
        const char* what;
        unsigned capacity, from, to;
        bytes_t source;
    };
    // In the second case, removing two of four bytes leaves 2, so 4 places are free at capacity 6,
    // and 5 source bytes do not fit; in the last, 6 plus 3 bytes is 9, past 8.
    const refused_case cases[] = {
        {"empty source", 8, 1, 2, {}},
        {"more than the room left by the range", 6, 1, 2, {9, 9, 9, 9, 9}},
        {"from past the capacity", 8, 9, 9, {9}},
        {"from plus the source passes the capacity", 8, 6, 7, {9, 9, 9}},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.what);
        XDtMem m(c.capacity);
        fill_buffer(m, {1, 2, 3, 4});
        XDtMem src(8);
        src.Assign(c.source.data(), static_cast<unsigned>(c.source.size()));
        EXPECT_FALSE(m.ReplaceRange(c.from, c.to, src, true));
        EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4}));
        EXPECT_TRUE(m.GetUndoHistory().records().empty());
        // A refusal must also leave the modified flag unset.
        EXPECT_FALSE(m.IsModified());
    }

    // Room made by the deleted range counts: a full buffer can still swap equal lengths.
    XDtMem full(4);
    fill_buffer(full, {1, 2, 3, 4});
    XDtMem two(2);
    two.Assign(reinterpret_cast<const unsigned char*>("\xAA\xBB"), 2);
    // Removing 3 and 4 frees two places, which the two new bytes fill exactly.
    EXPECT_TRUE(full.ReplaceRange(2, 3, two, true));
    EXPECT_EQ(contents(full), (bytes_t{1, 2, 0xAA, 0xBB}));
}

TEST(XDtMem, ReplaceRangeWithItselfUsesItsBytesBeforeTheDelete)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    // Removing 2 and 3 leaves {1,4}; the old four bytes are then inserted at 1.
    EXPECT_TRUE(m.ReplaceRange(1, 2, m, true));
    EXPECT_EQ(contents(m), (bytes_t{1, 1, 2, 3, 4, 4}));
    EXPECT_TRUE(m.Undo()); // the delete and the insert are one step
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4}));
    // The bytes from fill_buffer were never journalled, so there is nothing left to undo.
    EXPECT_FALSE(m.Undo());
}

TEST(XDtMem, WholeBufferOperationsEmptyTheJournal)
{
    XDtMem m(8);
    m.fill_byte = 0x55;
    fill_buffer(m, {1, 2, 3});
    m.SetAt(0, 9, true);
    // Clear keeps the capacity and rewrites the storage with fill_byte, as the last byte shows.
    m.Clear();
    EXPECT_EQ(m.GetSize(), 0u);
    EXPECT_EQ(m.GetUndoHistory().records().size(), 0u);
    EXPECT_EQ(m.GetData()[7], 0x55);

    m.SetAt(0, 9, true);
    const unsigned char big[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(m.Assign(big, 10)); // clipped to the capacity
    EXPECT_EQ(m.GetSize(), 8u);
    // An index of -1 shows the journal was reset by Assign.
    EXPECT_EQ(m.GetUndoHistory().current_index(), -1);

    m.SetAt(0, 9, true);
    m.Release();
    EXPECT_EQ(m.GetCapacity(), 0u);
    // Release drops the storage and capacity but not the records written before.
    EXPECT_EQ(m.GetUndoHistory().records().size(), 1u); // Release keeps the journal
}

TEST(XDtBase, IsEqual)
{
    XDtMem a(8), b(4), none(0u);
    // Two empty buffers compare equal whatever their capacities, while one without storage does
    // not equal one with storage.
    EXPECT_TRUE(a.IsEqual(b)); // both empty with data
    EXPECT_FALSE(none.IsEqual(a));
    a.AppendByte(1, false);
    EXPECT_FALSE(a.IsEqual(b));
    b.AppendByte(1, false);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetAt(0, 2, false);
    EXPECT_FALSE(a.IsEqual(b));
}

namespace {

// What the buffer reports, as "edit|undo|redo position -removed +inserted [records]".
struct change_log : change_observer {
    std::vector<std::string> lines;
    void OnDataChanged(const data_change& c, change_cause cause) override
    {
        // Indexed by the cause's value, so the order must match change_cause: edit, undo, redo.
        static const char* const names[] = {"edit", "undo", "redo"};
        char text[96];
        std::snprintf(text, sizeof text, "%s %u -%u +%u", names[static_cast<int>(cause)], c.position, c.removed,
                      c.inserted);
        std::string line = text;
        // The record range is written only when the change names records; the undo and
        // unjournalled changes below do not.
        if (c.first_record)
            line += " [" + std::to_string(c.first_record) + "-" + std::to_string(c.last_record) + "]";
        lines.push_back(line);
    }
    void OnRecordApplied(change_cause cause, unsigned long long record) override
    {
        // Reports each record as it is applied during undo or redo.
        lines.push_back(std::string(cause == change_cause::undo ? "undone " : "redone ") + std::to_string(record));
    }
};

} // namespace

TEST(XDtMem, ReportsEveryMoveOnceWithItsRecords)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    change_log log;
    m.SetObserver(&log);
    const unsigned char two[] = {7, 8};
    XDtMem three(4);
    three.Assign(two, 2);
    three.AppendByte(9, false);

    // This is record 1; an overwrite changes no length, so no line is logged.
    m.SetAt(0, 5, true);                // an overwrite moves nothing
    m.InsertByte(1, 6, true);           // record 2
    // Size is 5, so fill bytes take positions 5 and 6; the report starts at 5 with 4 inserted.
    m.InsertBuffer(7, two, 2, true);    // a gap of two fill bytes first: records 3 and 4
    m.DeleteRange(0, 1, true);          // record 5
    m.ReplaceRange(1, 1, three, true);  // one change of two records: 6 and 7
    // Size is 9, so a three-byte gap at 9 to 11 comes before the three bytes at 12.
    m.ReplaceRange(12, 12, three, true); // past the end: a gap and the bytes, 8 to 9
    ASSERT_TRUE(m.Undo());              // the replacement past the end, as one step
    m.DeleteByte(0, false);             // not journalled
    // Undo reverses the two records newest first, each reported as a change followed by its record
    // number.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "edit 1 -0 +1 [2-2]",
                             "edit 5 -0 +4 [3-4]",
                             "edit 0 -2 +0 [5-5]",
                             "edit 1 -1 +3 [6-7]",
                             "edit 9 -0 +6 [8-9]",
                             "undo 12 -3 +0",
                             "undone 9",
                             "undo 9 -3 +0",
                             "undone 8",
                             "edit 0 -1 +0",
                         }));
}
