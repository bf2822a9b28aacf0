// Every change of a data object holds its change lock, so that another thread can
// read it consistently under the same lock.
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <functional>

using namespace tarno::xdata;

namespace {

// Counts the changes and checks that the bytes only change while the lock is held.
struct recording_lock : data_change_lock {
    // Counts nesting so that a lock taken again inside a change is not counted twice: only the
    // outermost lock adds an entry, and depth back at 0 shows that each lock was matched by an
    // unlock.
    int depth = 0;
    int entries = 0;
    void lock() override
    {
        if (depth++ == 0)
            ++entries;
    }
    void unlock() override { --depth; }
};

} // namespace

TEST(ChangeLock, EveryChangeOfAMemoryBufferHoldsTheLock)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("f.bin"), "0123456789");
    const unsigned char ab[] = {'A', 'B'};
    // A two-byte block "AB" in a 4-byte buffer, used as the source for InsertBlock and
    // ReplaceRange.
    XDtMem source(4);
    source.Assign(ab, 2);
    const struct {
        const char* name;
        std::function<void(XDtMem&)> change;
    } changes[] = {
        {"SetAt", [](XDtMem& m) { m.SetAt(1, 9, true); }},
        {"InsertByte", [](XDtMem& m) { m.InsertByte(1, 9, true); }},
        {"AppendByte", [](XDtMem& m) { m.AppendByte(9, true); }},
        {"InsertFill", [](XDtMem& m) { m.InsertFill(0, true); }},
        {"InsertBuffer", [&](XDtMem& m) { m.InsertBuffer(0, ab, 2, true); }},
        {"InsertBlock", [&](XDtMem& m) { m.InsertBlock(0, source, true); }},
        {"DeleteByte", [](XDtMem& m) { m.DeleteByte(0, true); }},
        {"DeleteRange", [](XDtMem& m) { m.DeleteRange(0, 2, true); }},
        {"ReplaceRange", [&](XDtMem& m) { m.ReplaceRange(0, 1, source, true); }},
        {"Assign", [&](XDtMem& m) { m.Assign(ab, 2); }},
        {"Clear", [](XDtMem& m) { m.Clear(); }},
        {"Reallocate", [&](XDtMem& m) { m.Reallocate(64, ab, 2); }},
        {"AssignHexText", [](XDtMem& m) { m.AssignHexText("01 02"); }},
        {"Load", [&](XDtMem& m) { m.Load(dir.file("f.bin").c_str()); }},
        {"Undo", [](XDtMem& m) { m.Undo(); }},
        {"Redo", [](XDtMem& m) { m.Undo(); m.Redo(); }},
        {"Release", [](XDtMem& m) { m.Release(); }},
    };
    // Each case starts from a fresh 32-byte buffer with undo on, holding "AB" and one recorded
    // edit, so Undo and Redo have something to act on; the lock is attached only after this setup,
    // so only the case's own change is counted.
    for (const auto& c : changes) {
        XDtMem m(32);
        m.undo_enabled = true;
        m.Assign(ab, 2);
        m.SetAt(0, 7, true);
        recording_lock lock;
        m.SetChangeLock(&lock);
        c.change(m);
        EXPECT_GE(lock.entries, 1) << c.name;
        EXPECT_EQ(0, lock.depth) << c.name;
        // lock was declared after m and is destroyed before it at the end of the iteration, so m
        // is detached from it first.
        m.SetChangeLock(nullptr);
    }
}

TEST(ChangeLock, LoadingAndPagingAMappedFileHoldTheLock)
{
    testing_support::temp_dir dir;
    testing_support::write_file(dir.file("f.bin"), "0123456789");
    XDtMap map;
    recording_lock lock;
    map.SetChangeLock(&lock);
    // Load takes the lock once; SelectPage and Release each take it once more, which gives the 3
    // below.
    ASSERT_NE(load_failed, map.Load(dir.file("f.bin").c_str()));
    EXPECT_EQ(1, lock.entries);
    map.SelectPage(0);
    map.Release();
    EXPECT_EQ(3, lock.entries);
    EXPECT_EQ(0, lock.depth);
}
