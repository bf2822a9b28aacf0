// The view's tools on large selections: the sum and hash report over 256 MiB
// (beside the three digests alone), CRC-32 Calc over 256 MiB (beside zlib's crc32)
// and a sort of 64 MiB in 4-byte units with its journal and undo.
#include "bench.h"
#include "app/tools/report_text.h"
#include "app/tools/sort_plan.h"
#include "misc/crc_presets.h"
#include "misc/md5.h"
#include "misc/sha1.h"
#include "misc/sha256.h"
#include "xdata/xdt_mem.h"

#include <zlib.h>
#include <string>
#include <vector>

namespace {

const size_t k_report_size = 256u << 20;

// A function-local static, so the 256 MiB fill is paid only on the first call and is shared by all
// three benchmarks. The fixed seed gives the same bytes on every run.
const std::vector<unsigned char>& big_sample()
{
    static std::vector<unsigned char> data = bench::xorshift_bytes(k_report_size, 88172645u);
    return data;
}

double gb_per_s(size_t bytes, double seconds) { return bytes / seconds / 1e9; }

template <class Context>
void digest(const std::vector<unsigned char>& d)
{
    Context c;
    // The cast to uint32_t holds the whole size, because k_report_size is 2^28 = 268,435,456.
    c.update(d.data(), static_cast<uint32_t>(d.size()));
    std::vector<unsigned char> out;
    c.final(out);
    // A byte of the digest is consumed, so each digest has an observable result.
    bench::consume(out[0]);
}

} // namespace

BENCHMARK("tools sum report")
{
    const auto& d = big_sample();
    // compute_unit_sums makes one pass, and only its sum8 field is consumed.
    double sums = bench::best_seconds(3, [&] { bench::consume(dovra::compute_unit_sums(d.data(), d.size()).sum8); });
    bench::report("sums and XORs of 1-8 byte units, both orders, 256 MiB (one pass)", gb_per_s(d.size(), sums),
                  "GB/s");
    double digests = bench::best_seconds(2, [&] {
        digest<tarno::misc::md5_context>(d);
        digest<tarno::misc::sha1_context>(d);
        digest<tarno::misc::sha256_context>(d);
    });
    // Reported in seconds rather than GB/s, so it divides directly with the report time below.
    bench::report("MD5 + SHA-1 + SHA-256 alone, 256 MiB (reference)", digests, "s");
    std::vector<std::string> templates(19, "%d %d %d %d %d %d %d %d %d %d\n");
    dovra::report_place place;
    // place.last is the index of the final byte, 268,435,455, so the report spans the whole
    // sample.
    place.last = static_cast<unsigned>(d.size() - 1);
    double report = bench::best_seconds(2, [&] {
        bench::consume(dovra::sum_hash_report(d.data(), d.size(), place, templates).size());
    });
    bench::report("whole sum and hash report, 256 MiB", report, "s");
    // Report time over digest time; for example, 1.2 s / 1.0 s gives 1.2x, the share of the report
    // beyond the three digests.
    bench::report("  report time / digests alone", report / digests, "x");
}

BENCHMARK("tools crc")
{
    const auto& d = big_sample();
    double z = bench::best_seconds(3, [&] {
        // crc32(0, nullptr, 0) yields zlib's initial CRC value to start from.
        bench::consume(crc32(crc32(0, nullptr, 0), d.data(), static_cast<uInt>(d.size())));
    });
    bench::report("zlib crc32 256 MiB (reference)", gb_per_s(d.size(), z), "GB/s");
    double calc = bench::best_seconds(3, [&] {
        // The engine is built and set from the CRC-32 preset inside the timed lambda, so setup
        // counts in the Calc figure.
        tarno::misc::crc_engine engine;
        tarno::misc::setup_crc_engine(engine, *tarno::misc::find_crc_preset("CRC-32"));
        dovra::crc_parameters p;
        p.bits = 32;
        bench::consume(dovra::crc_report(p, engine.compute(d.data(), d.size())).size());
    });
    bench::report("CRC tool Calc, CRC-32, 256 MiB", gb_per_s(d.size(), calc), "GB/s");
}

BENCHMARK("tools sort")
{
    const unsigned size = 64u << 20;
    tarno::xdata::XDtMem data(size);
    data.undo_enabled = true;
    // Random bytes: the journal cannot compress them.
    data.Assign(big_sample().data(), size);
    auto t0 = std::chrono::steady_clock::now();
    {
        // The sort runs on a separate copy, and then ReplaceRange puts bytes 0 .. size - 1 back in
        // one journalled change.
        tarno::xdata::XDtMem block(size);
        block.Assign(data.GetData(), size);
        dovra::sort_bytes(block.GetBuffer(), block.GetSize(), dovra::sort_order(4, true));
        data.ReplaceRange(0, size - 1, block, true);
    }
    std::chrono::duration<double> sorted = std::chrono::steady_clock::now() - t0;
    bench::report("sort 64 MiB in 4-byte units (reverse), one block change", sorted.count(), "s");
    size_t journal = 0;
    // Each record counts its fixed size plus its payload bytes.
    for (const auto& r : data.GetUndoHistory().records())
        journal += sizeof r + r.payload.bytes.size();
    bench::report("  journal after the sort", journal / 1048576.0, "MiB");
    t0 = std::chrono::steady_clock::now();
    // Undo is called until it returns false, so every journal record is unwound.
    while (data.Undo()) {
    }
    std::chrono::duration<double> undone = std::chrono::steady_clock::now() - t0;
    bench::report("  undo of the sort", undone.count(), "s");
    // A byte of the restored data is consumed, so the undo work has an observable use.
    bench::consume(data.GetData()[5]);
}
