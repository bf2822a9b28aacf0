// Replace-all over large data: 16 MiB with a match every 16 bytes (1 Mi matches),
// an equal-length replacement (written in place) and a longer one (which moves
// the rest of the buffer), journalled as in the hex view's main buffer: one undo
// step, undone and redone at once.
#include "bench.h"

#include "mfc/dovra_wnd/replace_run.h"
#include "xdata/undo_group.h"
#include "xdata/xdt_mem.h"

#include <cstdio>
#include <string>

namespace {

using tarno::mfc::dovra_wnd::replace_run;
using tarno::xdata::XDtMem;

struct timings {
    double replace = 0, undo = 0, redo = 0;
    unsigned replaced = 0;
    bool restored = false; // undo gave the original bytes, redo the replaced ones
};

timings replace_all(unsigned size, unsigned every, const std::string& pattern, const std::string& replacement)
{
    XDtMem data(size + size / 4);
    std::string bytes(size, '.');
    for (unsigned i = 0; i + pattern.size() <= size; i += every) bytes.replace(i, pattern.size(), pattern);
    data.Assign(reinterpret_cast<const unsigned char*>(bytes.data()), size);
    data.undo_enabled = true;
    XDtMem p(static_cast<unsigned>(pattern.size())), r(static_cast<unsigned>(replacement.size()));
    p.Assign(reinterpret_cast<const unsigned char*>(pattern.data()), static_cast<unsigned>(pattern.size()));
    r.Assign(reinterpret_cast<const unsigned char*>(replacement.data()), static_cast<unsigned>(replacement.size()));
    timings t;
    t.replace = bench::best_seconds(1, [&] {
        tarno::xdata::undo_group step(data);
        replace_run run(data, p, r, false, true, 0);
        unsigned q = 0;
        while (run.FindNext(q)) run.ReplaceMatch();
        t.replaced = run.ReplacedCount();
    });
    XDtMem replaced(data.GetCapacity());
    replaced.Assign(data.GetData(), data.GetSize());
    t.undo = bench::best_seconds(1, [&] { data.Undo(); });
    t.restored = data.GetSize() == size && std::string(reinterpret_cast<const char*>(data.GetData()), size) == bytes;
    t.redo = bench::best_seconds(1, [&] { data.Redo(); });
    t.restored = t.restored && data.IsEqual(replaced);
    return t;
}

void report(const std::string& what, const char* kind, const timings& t)
{
    if (!t.restored) {
        std::printf("%s: undo or redo FAILED\n", what.c_str());
        return;
    }
    const std::string name = what + ", " + std::to_string(t.replaced) + " " + kind;
    bench::report("replace all, " + name, t.replace * 1000, "ms");
    bench::report("  one undo of it", t.undo * 1000, "ms");
    bench::report("  one redo of it", t.redo * 1000, "ms");
}

} // namespace

BENCHMARK("replace all")
{
    report("16 MiB", "equal-length matches", replace_all(16u << 20, 16, "AB", "XY"));
    report("16 MiB", "one-byte matches", replace_all(16u << 20, 16, "A", "Z"));
    report("1 MiB", "longer replacements", replace_all(1u << 20, 1024, "AB", "XYZ"));
}
