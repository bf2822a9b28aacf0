// Replace-all over large data: 16 MiB with a match every 16 bytes (1 Mi matches),
// an equal-length replacement (written in place) and a longer one (which moves
// the rest of the buffer), journalled as in the hex view's main buffer.
#include "bench.h"

#include "mfc/dovra_wnd/replace_run.h"
#include "xdata/xdt_mem.h"

#include <string>

namespace {

using tarno::mfc::dovra_wnd::replace_run;
using tarno::xdata::XDtMem;

double replace_all_seconds(unsigned size, unsigned every, const std::string& pattern, const std::string& replacement,
                           unsigned& replaced)
{
    XDtMem data(size + size / 4);
    std::string bytes(size, '.');
    for (unsigned i = 0; i + pattern.size() <= size; i += every) bytes.replace(i, pattern.size(), pattern);
    data.Assign(reinterpret_cast<const unsigned char*>(bytes.data()), size);
    data.undo_enabled = true;
    XDtMem p(static_cast<unsigned>(pattern.size())), r(static_cast<unsigned>(replacement.size()));
    p.Assign(reinterpret_cast<const unsigned char*>(pattern.data()), static_cast<unsigned>(pattern.size()));
    r.Assign(reinterpret_cast<const unsigned char*>(replacement.data()), static_cast<unsigned>(replacement.size()));
    return bench::best_seconds(1, [&] {
        replace_run run(data, p, r, false, true, 0);
        unsigned q = 0;
        while (run.FindNext(q)) run.ReplaceMatch();
        replaced = run.ReplacedCount();
    });
}

} // namespace

BENCHMARK("replace all")
{
    unsigned replaced = 0;
    double s = replace_all_seconds(16u << 20, 16, "AB", "XY", replaced);
    bench::report("replace all, 16 MiB, " + std::to_string(replaced) + " equal-length matches", s * 1000, "ms");
    s = replace_all_seconds(16u << 20, 16, "A", "Z", replaced);
    bench::report("replace all, 16 MiB, " + std::to_string(replaced) + " one-byte matches", s * 1000, "ms");
    s = replace_all_seconds(1u << 20, 1024, "AB", "XYZ", replaced);
    bench::report("replace all, 1 MiB, " + std::to_string(replaced) + " longer replacements", s * 1000, "ms");
}
