#include "xdata/byte_runs.h"
#include "xdata/undo_history.h"
#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace tarno::xdata;

namespace {

undo_record overwrite_at(unsigned position)
{
    undo_record r;
    r.kind = undo_kind::overwrite;
    r.position = position;
    return r;
}

} // namespace

TEST(UndoHistory, StepsAndRedoTail)
{
    undo_history h;
    undo_record out;
    EXPECT_FALSE(h.step_back(out));
    EXPECT_FALSE(h.step_forward(out));
    EXPECT_FALSE(h.can_redo());
    EXPECT_FALSE(h.is_modified());

    h.push(overwrite_at(0));
    EXPECT_FALSE(h.step_forward(out)); // right after a push
    h.push(overwrite_at(1));
    h.push(overwrite_at(2));
    EXPECT_EQ(h.current_index(), 2);
    EXPECT_TRUE(h.step_back(out));
    EXPECT_EQ(out.position, 2u);
    EXPECT_TRUE(h.can_redo());
    EXPECT_TRUE(h.step_forward(out));
    EXPECT_EQ(out.position, 2u);

    h.step_back(out);
    h.step_back(out);
    h.push(overwrite_at(7)); // drops records 1 and 2
    ASSERT_EQ(h.records().size(), 2u);
    EXPECT_EQ(h.records()[1].position, 7u);
    EXPECT_FALSE(h.can_redo());
}

// After three edits, a save, two undos and a new edit the saved state is gone: the data
// must stay modified, even after undoing everything that is left.
TEST(UndoHistory, UnreachableSavedStateStaysModified)
{
    undo_history h;
    for (unsigned i = 0; i < 3; ++i)
        h.push(overwrite_at(i));
    h.mark_saved();
    EXPECT_FALSE(h.is_modified());
    undo_record out;
    h.step_back(out);
    h.step_back(out);
    h.push(overwrite_at(9));
    EXPECT_EQ(h.records().size(), 2u);
    EXPECT_FALSE(h.can_redo());
    EXPECT_TRUE(h.is_modified());
    while (h.step_back(out))
        EXPECT_TRUE(h.is_modified());
    while (h.step_forward(out))
        EXPECT_TRUE(h.is_modified());

    // The same from a save of the untouched data followed by edit, undo, edit.
    undo_history g;
    g.push(overwrite_at(0));
    g.step_back(out);
    g.mark_saved(); // saved = current = -1
    g.push(overwrite_at(1));
    EXPECT_TRUE(g.is_modified());
    g.step_back(out);
    EXPECT_FALSE(g.is_modified()); // the saved state is reachable: it is this one
}

TEST(UndoHistory, SaveThenUndoAndRedo)
{
    undo_history h;
    h.push(overwrite_at(0));
    h.mark_saved();
    undo_record out;
    h.step_back(out);
    EXPECT_TRUE(h.is_modified());
    EXPECT_EQ(h.current_index(), -1);
    EXPECT_EQ(h.saved_index(), 0);
    h.step_forward(out);
    EXPECT_FALSE(h.is_modified());
}

TEST(UndoHistory, LengthLimitDropsTheOldest)
{
    struct Case {
        int saved_after; // saved index before the third push: -1 never saved, else index
        int want_saved;
    } cases[] = {
        {1, 0},
        {0, -1},
        {-1, undo_history::saved_unreachable}, // the state before the dropped record is gone
    };
    for (const Case& c : cases) {
        undo_history h;
        h.set_length_limit(2);
        undo_record out;
        h.push(overwrite_at(0));
        if (c.saved_after == 0)
            h.mark_saved();
        h.push(overwrite_at(1));
        if (c.saved_after == 1)
            h.mark_saved();
        h.push(overwrite_at(2));
        ASSERT_EQ(h.records().size(), 2u);
        EXPECT_EQ(h.records()[0].position, 1u);
        EXPECT_EQ(h.current_index(), 1);
        EXPECT_EQ(h.saved_index(), c.want_saved) << c.saved_after;
    }
}

TEST(UndoHistory, ClearEmptiesEverything)
{
    undo_history h;
    h.push(overwrite_at(0));
    h.mark_saved();
    h.push(overwrite_at(1));
    h.clear();
    EXPECT_TRUE(h.records().empty());
    EXPECT_EQ(h.current_index(), -1);
    EXPECT_EQ(h.saved_index(), -1);
    EXPECT_FALSE(h.is_modified());
}

TEST(UndoPayload, CompressExpandAndRawFallback)
{
    bytes_t data(100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i / 100);
    undo_payload p;
    EXPECT_TRUE(p.compress(data.data(), static_cast<unsigned>(data.size())));
    EXPECT_FALSE(p.raw);
    EXPECT_LT(p.bytes.size(), data.size() / 10);

    XDtMem small(4); // too small: re-allocated at the payload's length
    EXPECT_TRUE(p.expand_into(small));
    EXPECT_EQ(contents(small), data);

    undo_payload empty;
    EXPECT_TRUE(empty.compress(data.data(), 0));
    EXPECT_EQ(empty.length, 0u);
    XDtMem target(0u);
    EXPECT_TRUE(empty.expand_into(target));

    // A payload kept uncompressed expands to its bytes.
    undo_payload raw;
    raw.length = 3;
    raw.raw = true;
    raw.bytes = {7, 8, 9};
    XDtMem r(0u);
    EXPECT_TRUE(raw.expand_into(r));
    EXPECT_EQ(contents(r), (bytes_t{7, 8, 9}));

    // Damaged compressed bytes are reported.
    undo_payload bad = p;
    bad.bytes.resize(bad.bytes.size() / 2);
    XDtMem t(0u);
    EXPECT_FALSE(bad.expand_into(t));
}

// The length limit counts steps, and the oldest step goes as a whole; the saved index
// follows the records that move down.
TEST(UndoHistory, LengthLimitDropsWholeSteps)
{
    struct Case {
        const char* name;
        int saved_after_step; // -1: saved before any step; -2: never saved (the file is the
                              // state before the first step); else after that step
        int want_saved;
    } cases[] = {
        {"saved after the dropped step", 0, -1},
        {"saved after the second step", 1, 0},
        {"saved before the dropped step", -1, undo_history::saved_unreachable},
        {"never saved", -2, undo_history::saved_unreachable},
    };
    for (const Case& c : cases) {
        undo_history h;
        h.set_length_limit(2);
        if (c.saved_after_step == -1)
            h.mark_saved();
        // Steps of three, one and two records.
        const unsigned sizes[] = {3, 1, 2};
        unsigned position = 0;
        for (int step = 0; step < 3; ++step) {
            h.open_group();
            for (unsigned i = 0; i < sizes[step]; ++i)
                h.push(overwrite_at(position++));
            h.close_group();
            if (step == c.saved_after_step)
                h.mark_saved();
        }
        SCOPED_TRACE(c.name);
        ASSERT_EQ(h.records().size(), 3u);
        EXPECT_EQ(h.records()[0].position, 3u); // the first three records went together
        EXPECT_EQ(h.step_count(), 2u);
        EXPECT_EQ(h.current_index(), 2);
        EXPECT_EQ(h.saved_index(), c.want_saved);
        EXPECT_EQ(h.back_step_length(), 2);
        undo_record out;
        h.step_back(out);
        h.step_back(out);
        EXPECT_EQ(h.back_step_length(), 1);
        EXPECT_EQ(h.forward_step_length(), 2);
    }
}

namespace {

// Test data of the kinds the journal meets: random, erased runs with random bytes
// between them, zero fill, text-like (compressible but without runs).
bytes_t journal_sample(int kind, size_t n, std::mt19937& rng)
{
    bytes_t b(n);
    for (size_t i = 0; i < n;) {
        size_t run = 1 + rng() % 300;
        unsigned what = kind == 1 ? rng() % 10 : 9;
        for (size_t k = 0; k < run && i < n; ++k, ++i) {
            switch (kind) {
            case 0: b[i] = static_cast<unsigned char>(rng()); break;
            case 1: b[i] = what < 6 ? 0xFF : what < 8 ? 0x00 : static_cast<unsigned char>(rng()); break;
            case 2: b[i] = 0; break;
            default: b[i] = static_cast<unsigned char>("the quick brown fox "[rng() % 20]); break;
            }
        }
    }
    return b;
}

} // namespace

// Every encoding the payload chooses (raw, zlib, runs; one piece or many, encoded on
// several threads) gives back exactly the bytes, and keeps less memory than the
// bytes wherever they compress.
TEST(UndoPayload, EveryFormRoundTrips)
{
    std::mt19937 rng(31);
    const size_t piece = undo_payload::piece_length;
    const size_t sizes[] = {2, 31, 300, 4095, 4096, 70000, piece - 1, piece, piece + 1, 3 * piece + 7};
    for (int kind = 0; kind < 4; ++kind) {
        for (size_t n : sizes) {
            bytes_t data = journal_sample(kind, n, rng);
            undo_payload p;
            EXPECT_TRUE(p.compress(data.data(), static_cast<unsigned>(n)));
            EXPECT_EQ(p.length, n);
            bytes_t back(n + 1, 0xEE);
            ASSERT_TRUE(p.expand_to(back.data())) << "kind " << kind << " n " << n;
            EXPECT_EQ(back[n], 0xEE) << "kind " << kind << " n " << n; // nothing written past the run
            back.resize(n);
            ASSERT_EQ(back, data) << "kind " << kind << " n " << n;
            if (kind == 0) {
                EXPECT_LE(p.bytes.size(), n + 16) << n;
            } else if (n >= 4096) {
                EXPECT_LT(p.bytes.size(), n * 2 / 3) << "kind " << kind << " n " << n;
            }
        }
    }
}

// Damaged encodings of each form are refused, never read or written out of bounds.
TEST(UndoPayload, DamagedFormsAreRefused)
{
    std::mt19937 rng(32);
    for (int kind = 0; kind < 4; ++kind) {
        bytes_t data = journal_sample(kind, 2 * undo_payload::piece_length + 100, rng);
        undo_payload good;
        good.compress(data.data(), static_cast<unsigned>(data.size()));
        bytes_t back(data.size());
        undo_payload cut = good;
        cut.bytes.resize(cut.bytes.size() - 1);
        EXPECT_FALSE(cut.expand_to(back.data())) << kind;
        if (!good.pieces.empty()) {
            undo_payload table = good;
            table.pieces.pop_back();
            EXPECT_FALSE(table.expand_to(back.data())) << kind;
            undo_payload swapped = good;
            std::swap(swapped.pieces.front(), swapped.pieces.back());
            swapped.pieces.front() ^= undo_payload::runs_piece;
            EXPECT_FALSE(swapped.expand_to(back.data())) << kind;
        }
    }
}

// Runs are found wherever they lie relative to the 16-byte blocks the search steps
// through; shorter ones stay literal bytes.
TEST(ByteRuns, SplitFindsRunsAtEveryPlace)
{
    struct Case {
        size_t start, length;
        bool found;
    } cases[] = {
        {0, 32, true},   {0, 31, false},  {1, 32, true},   {15, 33, true}, {17, 31, false},
        {100, 47, true}, {5, 200, true},  {968, 32, true}, {969, 31, false}, {0, 1000, true},
    };
    for (const Case& c : cases) {
        bytes_t b(1000);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(i * 37 + 11); // no two neighbours equal
        std::fill(b.begin() + c.start, b.begin() + c.start + c.length, 0xFF);
        byte_run_split s;
        s.split(b.data(), b.size());
        EXPECT_EQ(s.run_bytes, c.found ? c.length : 0u) << c.start << "+" << c.length;
        bytes_t back(b.size());
        ASSERT_TRUE(byte_run_split::join(s.header.data(), s.header.size(), s.literals.data(), s.literals.size(),
                                         back.data(), back.size()));
        EXPECT_EQ(back, b) << c.start << "+" << c.length;
        // A size that does not match the description is refused.
        EXPECT_FALSE(byte_run_split::join(s.header.data(), s.header.size(), s.literals.data(), s.literals.size(),
                                          back.data(), back.size() - 1));
    }
}

// A large journalled delete of each kind is undone and redone exactly.
TEST(UndoPayload, LargeDeleteUndoesAndRedoes)
{
    std::mt19937 rng(33);
    for (int kind = 0; kind < 4; ++kind) {
        bytes_t data = journal_sample(kind, 5 * undo_payload::piece_length + 3, rng);
        XDtMem m(static_cast<unsigned>(data.size()));
        fill_buffer(m, data);
        ASSERT_TRUE(m.DeleteRange(5, static_cast<unsigned>(data.size()) - 9, true));
        bytes_t after = contents(m);
        ASSERT_TRUE(m.Undo());
        EXPECT_TRUE(contents(m) == data) << kind;
        ASSERT_TRUE(m.Redo());
        EXPECT_TRUE(contents(m) == after) << kind;
    }
}
