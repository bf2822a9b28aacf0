#include "xdata/byte_search.h"
#include "xdata/xdt_mem.h"
#include "code_paths.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>

using namespace tarno::xdata;

namespace {

std::unique_ptr<XDtMem> make(const bytes_t& b)
{
    std::unique_ptr<XDtMem> m(new XDtMem(static_cast<unsigned>(b.size()) + 4));
    m->Assign(b.data(), static_cast<unsigned>(b.size()));
    return m;
}

} // namespace

TEST(Find, Table)
{
    const bytes_t data = {1, 2, 3, 1, 2, 3, 9, 1, 2};
    struct Case {
        bytes_t pattern;
        unsigned start;
        bool forward, equal, found;
        unsigned at;
    } cases[] = {
        {{1, 2}, 0, true, true, true, 0},
        {{1, 2}, 1, true, true, true, 3},
        {{1, 2}, 4, true, true, true, 7},
        {{1, 2}, 8, true, true, false, 0},   // 8 + 2 passes the end
        {{1, 2, 3}, 100, true, true, false, 0},
        {{1, 2}, 100, false, true, true, 7}, // lowered to size - n first
        {{2, 3}, 6, false, true, true, 4},
        {{3, 1}, 1, false, true, false, 0},
        {{9}, 0, true, true, true, 6},
        {{1, 5}, 0, true, false, true, 1},   // every byte differs
    };
    for (const Case& c : cases) {
        auto d = make(c.pattern == bytes_t{1, 5} ? bytes_t{1, 2, 3} : data);
        auto p = make(c.pattern);
        unsigned pos = c.start;
        EXPECT_EQ(d->Find(pos, *p, c.forward, c.equal), c.found) << c.start << c.forward;
        EXPECT_EQ(pos, c.found ? c.at : c.start) << c.start << c.forward;
    }
}

TEST(Find, RefusesAtOnce)
{
    auto d = make({1, 2});
    auto longer = make({1, 2, 3});
    XDtMem empty(4), none(0u);
    unsigned pos = 0;
    EXPECT_FALSE(d->Find(pos, *longer, true, true));
    EXPECT_FALSE(d->Find(pos, *longer, false, true));
    EXPECT_FALSE(d->Find(pos, empty, true, true));
    EXPECT_FALSE(none.Find(pos, *d, true, true));
}

TEST(Find, MismatchBackward)
{
    auto d = make({7, 7, 1, 2, 7, 7});
    auto p = make({7, 7});
    unsigned pos = 5;
    EXPECT_TRUE(d->Find(pos, *p, false, false));
    EXPECT_EQ(pos, 2u);
}

namespace {

// The search as defined, one candidate after another.
size_t plain_search(const unsigned char* d, size_t size, size_t from, const bytes_t& pat, bool forward, bool equal)
{
    size_t n = pat.size();
    if (n == 0 || size < n)
        return search_none;
    auto matches = [&](size_t c) {
        for (size_t i = 0; i < n; ++i)
            if ((d[c + i] == pat[i]) != equal)
                return false;
        return true;
    };
    if (forward) {
        for (size_t c = from; c + n <= size; ++c)
            if (matches(c))
                return c;
        return search_none;
    }
    for (size_t c = std::min(from, size - n) + 1; c-- > 0;)
        if (matches(c))
            return c;
    return search_none;
}

size_t fast_search(const unsigned char* d, size_t size, size_t from, const bytes_t& pat, bool forward, bool equal)
{
    byte_pattern p{pat.data(), pat.size(), equal};
    return forward ? search_forward(d, size, from, p) : search_backward(d, size, from, p);
}

} // namespace

// Every code path against the plain search: random sizes, alignments, starts and
// patterns over small alphabets (so that partial and whole matches abound), with
// guard bytes around the data that would complete a match if they were read.
TEST(Find, EveryCodePathAgreesWithThePlainSearch)
{
    std::mt19937 rng(2024);
    for (const auto& path : testing_support::code_paths) {
        testing_support::code_path_scope scope(path);
        for (int round = 0; round < 6000; ++round) {
            const unsigned char alphabet[] = {0xFF, 0x00, 0x5A, static_cast<unsigned char>(rng())};
            size_t k = 1 + rng() % 4;
            size_t size = round % 50 == 0 ? 2000 + rng() % 3000 : rng() % 301;
            size_t before = rng() % 64, after = rng() % 64;
            bytes_t pat(1 + (rng() % 9 == 0 ? rng() % 40 : rng() % 6));
            for (auto& b : pat)
                b = alphabet[rng() % k];
            bytes_t buf(before + size + after);
            for (auto& b : buf)
                b = alphabet[rng() % k];
            // Guards: copies of the pattern right before and after the data.
            for (size_t i = 0; i < pat.size() && i < before; ++i)
                buf[before - 1 - i] = pat[pat.size() - 1 - i];
            for (size_t i = 0; i < pat.size() && i < after; ++i)
                buf[before + size + i] = pat[i];
            const unsigned char* d = buf.data() + before;
            size_t from = rng() % (size + 8);
            bool forward = rng() & 1, equal = rng() % 4 != 0;
            ASSERT_EQ(fast_search(d, size, from, pat, forward, equal), plain_search(d, size, from, pat, forward, equal))
                << path.name << " size " << size << " n " << pat.size() << " from " << from << " forward " << forward
                << " equal " << equal << " before " << before;
        }
    }
}

// Single matches in a large erased image: at the very start and end, straddling
// vector blocks, and a pattern that starts with FF FF among long erased runs.
TEST(Find, PlantedMatchesInALargeImage)
{
    const size_t size = 1 << 20;
    const bytes_t pat = {0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78};
    const size_t places[] = {0, 13, 14, 15, 16, 31, 32, 60, 63, 64, 4095, size / 2 - 3, size - 64 - 3,
                             size - 7, size - 6};
    std::unique_ptr<XDtMem> m(new XDtMem(static_cast<unsigned>(size)));
    XDtMem p(static_cast<unsigned>(pat.size()));
    p.Assign(pat.data(), static_cast<unsigned>(pat.size()));
    for (const auto& path : testing_support::code_paths) {
        testing_support::code_path_scope scope(path);
        for (size_t at : places) {
            bytes_t image(size, 0xFF);
            for (size_t i = 0; i < size; i += 97)
                image[i] = static_cast<unsigned char>(i * 7); // a scattering of other bytes
            std::copy(pat.begin(), pat.end(), image.begin() + at);
            m->Assign(image.data(), static_cast<unsigned>(size));
            unsigned pos = 0;
            ASSERT_TRUE(m->Find(pos, p, true, true)) << path.name << " " << at;
            EXPECT_EQ(pos, at) << path.name;
            pos = static_cast<unsigned>(size - 1);
            ASSERT_TRUE(m->Find(pos, p, false, true)) << path.name << " " << at;
            EXPECT_EQ(pos, at) << path.name;
            pos = static_cast<unsigned>(at + 1);
            EXPECT_FALSE(m->Find(pos, p, true, true)) << path.name << " " << at;
            if (at > 0) {
                pos = static_cast<unsigned>(at - 1);
                EXPECT_FALSE(m->Find(pos, p, false, true)) << path.name << " " << at;
            }
            // Mismatch search for four erased bytes: the first place that holds no 0xFF
            // at any of its four offsets is inside the planted bytes.
            XDtMem erased("FF FF FF FF");
            pos = 0;
            ASSERT_TRUE(m->Find(pos, erased, true, false)) << path.name;
            EXPECT_EQ(pos, at + 2) << path.name;
        }
    }
}
