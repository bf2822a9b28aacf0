#include "xdata/undo_group.h"
#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <functional>
#include <new>

using namespace tarno::xdata;

namespace {

// Applies the edit to a journalled buffer, then checks that it journalled the given
// number of records and that undo gives the start back in the given number of steps
// and redo the edited data again.
void check_round_trip(const bytes_t& start, unsigned capacity, unsigned char fill,
                      const std::function<void(XDtMem&)>& edit, unsigned records, unsigned steps, const char* what)
{
    SCOPED_TRACE(what);
    XDtMem m(capacity);
    m.fill_byte = fill;
    fill_buffer(m, start);
    edit(m);
    bytes_t edited = contents(m);
    ASSERT_EQ(m.GetUndoHistory().records().size(), records);
    EXPECT_EQ(m.GetUndoHistory().step_count(), steps);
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
    EXPECT_EQ(m.GetUndoHistory().records().size(), records); // applying journals nothing
}

} // namespace

TEST(UndoApply, EveryRecordKindRoundTrips)
{
    const bytes_t start = {1, 2, 3, 4, 5, 6};
    const unsigned char block[] = {0xA, 0xB, 0xC};
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.SetAt(2, 0x99, true); }, 1, 1, "overwrite");
    check_round_trip(start, 32, 0xFF, [](XDtMem& m) { m.InsertByte(9, 0x42, true); }, 2, 1,
                     "insert past the end");
    check_round_trip(start, 32, 0xFF, [](XDtMem& m) { m.SetAt(8, 0x42, true); }, 2, 1, "set past the end");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.InsertByte(0, 0x42, true); }, 1, 1, "insert byte");
    check_round_trip(start, 32, 0, [&](XDtMem& m) { m.InsertBuffer(3, block, 3, true); }, 1, 1,
                     "insert block");
    check_round_trip(start, 32, 0x5A, [&](XDtMem& m) { m.InsertBuffer(10, block, 3, true); }, 2, 1,
                     "insert block past the end");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteByte(5, true); }, 1, 1, "delete byte");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteRange(1, 4, true); }, 1, 1, "delete block");
    check_round_trip(start, 32, 0, [](XDtMem& m) { m.DeleteRange(3, 2, true); }, 1, 1, "delete nothing");
    check_round_trip(start, 32, 0, [&](XDtMem& m) {
        XDtMem src(3);
        src.Assign(block, 3);
        m.ReplaceRange(0, 1, src, true);
    }, 2, 1, "replace");
}

TEST(UndoApply, LargeBlockOfIncompressibleBytes)
{
    bytes_t start(300000);
    unsigned x = 12345;
    for (auto& b : start) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    check_round_trip(start, 400000, 0, [](XDtMem& m) { m.DeleteRange(1000, 250000, true); }, 1, 1,
                     "delete");
    check_round_trip(start, 700000, 0, [&](XDtMem& m) { m.InsertBlock(7, m, true); }, 1, 1, "insert self");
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

// Edits made inside one group scope (nested scopes included) are one step; a scope
// that journals nothing adds no step; a scope that ends starts the next step anew.
TEST(UndoGroup, ScopesMakeOneStepEach)
{
    XDtMem m(32);
    fill_buffer(m, {1, 2, 3, 4, 5, 6});
    const unsigned char ab[] = {0xA, 0xB};
    {
        undo_group outer(m);
        m.DeleteRange(0, 1, true);
        {
            undo_group inner(m);
            m.SetAt(0, 0x30, true);
            m.InsertBuffer(2, ab, 2, true);
        }
        m.InsertByte(10, 0x77, true); // a gap and the byte
    }
    const bytes_t first = contents(m);
    EXPECT_EQ(first, (bytes_t{0x30, 4, 0xA, 0xB, 5, 6, 0, 0, 0, 0, 0x77}));
    { undo_group nothing(m); }
    { undo_group refused(m); m.DeleteByte(99, true); }
    m.SetAt(1, 0x40, true);
    {
        undo_group g(m);
        m.SetAt(2, 0x50, true);
    }
    m.SetAt(3, 0x60, true); // after the scope: a step of its own
    EXPECT_EQ(m.GetUndoHistory().records().size(), 8u);
    EXPECT_EQ(m.GetUndoHistory().step_count(), 4u);

    const bytes_t last = contents(m);
    EXPECT_TRUE(m.Undo());
    EXPECT_TRUE(m.Undo());
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(contents(m), first);
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(m.Undo());
    EXPECT_TRUE(m.Redo());
    EXPECT_EQ(contents(m), first);
    while (m.Redo()) {
    }
    EXPECT_EQ(contents(m), last);
}

// An undo inside an open scope ends the step being built: the next edit of the scope
// must not join a step that was undone under it.
TEST(UndoGroup, UndoInsideAScopeEndsItsStep)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3});
    m.SetAt(0, 9, true);
    undo_group g(m);
    m.SetAt(1, 8, true);
    m.SetAt(2, 7, true);
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3}));
    m.SetAt(2, 6, true);
    m.SetAt(1, 5, true);
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3}));
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3}));
}

// The modified flag follows whole steps: a save after a grouped step is reached again
// only by undoing or redoing whole steps.
TEST(UndoGroup, SavedStateAcrossGroupedSteps)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    auto two_edits = [&m](unsigned char b) {
        undo_group g(m);
        m.SetAt(0, b, true);
        m.DeleteByte(3, true);
    };
    two_edits(7);
    m.GetUndoHistory().mark_saved();
    two_edits(8);
    EXPECT_TRUE(m.IsModified());
    m.Undo();
    EXPECT_FALSE(m.IsModified());
    EXPECT_EQ(contents(m), (bytes_t{7, 2, 3}));
    m.Undo();
    EXPECT_TRUE(m.IsModified());
    m.Redo();
    EXPECT_FALSE(m.IsModified());
    m.Redo();
    EXPECT_TRUE(m.IsModified());
    // A new step after undoing past the save: the saved state is gone for good.
    m.Undo();
    m.Undo();
    two_edits(5);
    m.Undo();
    EXPECT_EQ(contents(m), (bytes_t{1, 2, 3, 4}));
    EXPECT_TRUE(m.IsModified());
}

// A grouped step whose second record cannot be applied is put back whole: data and
// journal stay at the state after the step, never half-way.
TEST(UndoGroup, StepThatCannotAllocateIsPutBackWhole)
{
    XDtMem m(16);
    fill_buffer(m, {1, 2, 3, 4});
    undo_record huge;
    huge.set_delete(0, m.GetData(), 2);
    huge.payload.length = 0xFFFFFFF0u;
    {
        undo_group g(m);
        m.GetUndoHistory().push(huge); // undone last, after the overwrite
        m.SetAt(0, 9, true);
    }
    EXPECT_THROW(m.Undo(), std::bad_alloc);
    EXPECT_EQ(m.GetUndoHistory().current_index(), 1);
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3, 4}));
    EXPECT_THROW(m.Undo(), std::bad_alloc); // and again, from the same place
    EXPECT_EQ(contents(m), (bytes_t{9, 2, 3, 4}));
}

// Inside one step, a delete followed by an insert of the same length at the same place
// is undone and redone as an overwrite; every other neighbour pairing goes record by
// record. Either way one undo gives the start and one redo the edited data.
TEST(UndoGroup, DeleteAndInsertPairsRoundTrip)
{
    const bytes_t start = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const unsigned char abc[] = {0xA, 0xB, 0xC};
    struct Case {
        const char* name;
        std::function<void(XDtMem&)> edits;
    } cases[] = {
        {"same-length blocks", [&](XDtMem& m) { m.DeleteRange(2, 4, true); m.InsertBuffer(2, abc, 3, true); }},
        {"same-length bytes", [](XDtMem& m) { m.DeleteByte(0, true); m.InsertByte(0, 0x77, true); }},
        {"longer insert", [&](XDtMem& m) { m.DeleteRange(2, 3, true); m.InsertBuffer(2, abc, 3, true); }},
        {"insert elsewhere", [&](XDtMem& m) { m.DeleteRange(2, 4, true); m.InsertBuffer(3, abc, 3, true); }},
        {"insert before delete", [&](XDtMem& m) { m.InsertBuffer(2, abc, 3, true); m.DeleteRange(3, 5, true); }},
        {"empty delete then byte", [](XDtMem& m) { m.DeleteRange(5, 4, true); m.InsertByte(5, 0x66, true); }},
        {"many replacements", [&](XDtMem& m) {
             for (unsigned p = 0; p + 3 <= 10; p += 3)
                 m.ReplaceRange(p, p + 2, XDtMem("A0 B0 C0"), true);
             m.ReplaceRange(9, 9, XDtMem("EE"), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XDtMem m(32);
        fill_buffer(m, start);
        {
            undo_group g(m);
            c.edits(m);
        }
        const bytes_t edited = contents(m);
        ASSERT_NE(edited, start);
        EXPECT_TRUE(m.Undo());
        EXPECT_EQ(contents(m), start);
        EXPECT_FALSE(m.Undo());
        EXPECT_TRUE(m.Redo());
        EXPECT_EQ(contents(m), edited);
        EXPECT_FALSE(m.Redo());
    }
}
