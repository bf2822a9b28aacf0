#include "xdata/xdt_mem.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <memory>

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
