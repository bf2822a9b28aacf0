// Byte data model: search, insert and delete in large buffers, the undo journal's
// block payloads, and hex text out and in.
#include "bench.h"
#include "misc/cpu_features.h"
#include "xdata/xdt_mem.h"

#include <zlib.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using tarno::xdata::XDtMem;

namespace {

// Converts byte counts to MiB for the hex text figures.
const double MiB = 1024.0 * 1024.0;

// Deterministic bytes: random, or firmware-like (runs of erased 0xFF between random
// 64-byte blocks).
void generate(unsigned char* p, size_t n, bool compressible)
{
    // Linear congruential steps from a fixed seed give the same bytes on every run. At each
    // 64-byte boundary, the top bit of x decides whether the whole block is 0xFF, but only when
    // compressible is true. With false, every byte is x >> 24.
    unsigned x = 0x12345678u;
    bool erased = false;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        if (i % 64 == 0)
            erased = compressible && (x >> 31);
        p[i] = erased ? 0xFF : static_cast<unsigned char>(x >> 24);
    }
}

// The capacity may exceed the size; the insert benchmark uses 256 MiB for 255 MiB of data, so one
// more byte fits.
std::unique_ptr<XDtMem> buffer(unsigned capacity, unsigned size, bool compressible)
{
    std::unique_ptr<XDtMem> m(new XDtMem(capacity));
    std::vector<unsigned char> bytes(size);
    generate(bytes.data(), size, compressible);
    m->Assign(bytes.data(), size);
    return m;
}

// Counts each record's fixed size plus its payload memory, so the ratio against the deleted bytes
// includes per-record overhead.
size_t journal_bytes(const XDtMem& m)
{
    size_t n = 0;
    for (const auto& r : m.GetUndoHistory().records())
        n += sizeof r + r.payload.memory();
    return n;
}

// Bytes of a flash image: runs of 1 to 256 bytes, 60 % erased (0xFF), 20 % zero,
// 20 % random.
void generate_firmware(unsigned char* p, size_t n)
{
    unsigned x = 0x9E3779B9u;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    for (size_t i = 0; i < n;) {
        // The top byte of the step gives a run length of 1 to 256. The length is clipped so the
        // last run ends exactly at n.
        size_t run = 1 + (next() >> 24);
        if (run > n - i)
            run = n - i;
        // kind runs from 0 to 9: 0-5 give 0xFF (60 %), 6-7 give zero (20 %), and 8-9 give a fresh
        // random byte for every position.
        unsigned kind = (next() >> 16) % 10;
        for (size_t k = 0; k < run; ++k)
            p[i + k] = kind < 6 ? 0xFF : kind < 8 ? 0x00 : static_cast<unsigned char>(next() >> 24);
        i += run;
    }
}

// Changes the buffer until the pattern occurs nowhere in it.
void make_absent(XDtMem& m, const XDtMem& pattern)
{
    unsigned pos = 0;
    // Find sets pos to each occurrence. Flipping bit 0x40 of its last byte destroys that
    // occurrence, and the search repeats until Find reports none.
    while (m.Find(pos, pattern, true, true))
        m.GetBuffer()[pos + pattern.GetSize() - 1] ^= 0x40;
}

double gb_per_s(size_t bytes, double seconds) { return bytes / seconds / 1e9; }

void report_find(const std::string& what, const XDtMem& m, const XDtMem& pattern, bool forward, bool equal,
                 unsigned cpu = ~0u)
{
    // limit_cpu_features returns the mask it replaces. ~0u allows every feature and 0 forces the
    // portable code. The mask is restored afterwards, so later figures are not limited.
    unsigned previous = tarno::misc::limit_cpu_features(cpu);
    unsigned size = m.GetSize();
    double t = bench::best_seconds(3, [&] {
        // A backward search starts at the last byte, size - 1.
        unsigned p = forward ? 0 : size - 1;
        bench::consume(m.Find(p, pattern, forward, equal));
    });
    tarno::misc::limit_cpu_features(previous);
    bench::report(what, gb_per_s(size, t), "GB/s");
}

// The reference of every search figure: copying the same buffer.
void report_memcpy(const XDtMem& m)
{
    std::vector<unsigned char> copy(m.GetSize());
    double r = bench::best_seconds(3, [&] { std::memcpy(copy.data(), m.GetData(), copy.size()); });
    bench::report("  reference: memcpy of the same buffer", gb_per_s(copy.size(), r), "GB/s");
}

} // namespace

BENCHMARK("xdata find")
{
    const unsigned size = 256u << 20;
    // 256 MiB of random bytes, filled exactly to capacity.
    auto m = buffer(size, size, false);
    // A pattern that does not occur, whose first byte does occur (every 256 bytes).
    XDtMem pattern("A5 5A C3 3C");
    make_absent(*m, pattern);
    report_find("Find 4 bytes absent, 256 MiB random, forward", *m, pattern, true, true);
    report_find("Find 4 bytes absent, 256 MiB random, backward", *m, pattern, false, true);
    report_find("  portable code, forward", *m, pattern, true, true, 0);
    report_memcpy(*m);

    // The same buffer is overwritten with the flash image, so no second 256 MiB allocation is
    // made.
    generate_firmware(m->GetBuffer(), size);
    // The first two bytes match inside every erased run, so many candidates get past the first
    // compare before failing.
    XDtMem erased_start("FF FF 12 34 56 78");
    make_absent(*m, erased_start);
    report_find("Find FF FF + 4 bytes absent, 256 MiB firmware, forward", *m, erased_start, true, true);
    report_find("Find FF FF + 4 bytes absent, 256 MiB firmware, backward", *m, erased_start, false, true);
    report_find("  portable code, forward", *m, erased_start, true, true, 0);
    report_memcpy(*m);

    // Every candidate meets an equal byte: at its first offset, or only at its last.
    std::memset(m->GetBuffer(), 0xFF, size);
    XDtMem erased("FF FF FF FF"), late("12 34 56 FF");
    report_find("Mismatch search absent, 256 MiB erased, settled at byte 1", *m, erased, true, false);
    report_find("Mismatch search absent, 256 MiB erased, settled at byte 4", *m, late, true, false);
    report_find("Mismatch search absent, 256 MiB erased, backward", *m, late, false, false);
    report_memcpy(*m);
}

BENCHMARK("xdata insert byte")
{
    const unsigned capacity = 256u << 20;
    // 255 MiB in a 256 MiB buffer: inserting one byte at 0 fits without growing.
    const unsigned size = 255u << 20;
    auto m = buffer(capacity, size, false);
    // Each round inserts and then deletes, which leaves the size unchanged between rounds. Halving
    // gives the cost of one such operation.
    double t = bench::best_seconds(5, [&] {
        m->InsertByte(0, 0x11, false);
        m->DeleteByte(0, false);
    }) / 2;
    bench::report("InsertByte at 0 of 255 MiB", t * 1000, "ms");
    double r = bench::best_seconds(5, [&] {
        std::memmove(m->GetBuffer() + 1, m->GetBuffer(), size);
        std::memmove(m->GetBuffer(), m->GetBuffer() + 1, size);
    }) / 2;
    bench::report("  reference: one memmove of 255 MiB", r * 1000, "ms");
}

BENCHMARK("xdata delete range journalled")
{
    const unsigned size = 128u << 20;
    const unsigned n = 64u << 20;
    // Two passes with the same figures: random data first, then the firmware-like image.
    for (bool firmware : {false, true}) {
        auto m = buffer(size, size, false);
        if (firmware)
            generate_firmware(m->GetBuffer(), size);
        m->undo_enabled = true;
        std::string kind = firmware ? " (firmware-like)" : " (random)";
        // The start of the range deleted later, so zlib compresses the same 64 MiB the journal
        // must keep.
        const unsigned char* block = m->GetData() + 1000;
        // References on the same bytes: one memmove of the tail, and zlib's one-shot
        // compression at its fastest and its default level.
        std::vector<unsigned char> out(compressBound(n));
        uLongf fast_size = 0, default_size = 0;
        double z = bench::best_seconds(1, [&] {
            // Reset before each call, because compress2 overwrites it with the compressed length.
            fast_size = static_cast<uLongf>(out.size());
            compress2(out.data(), &fast_size, block, n, Z_BEST_SPEED);
        });
        double zd = bench::best_seconds(1, [&] {
            default_size = static_cast<uLongf>(out.size());
            compress2(out.data(), &default_size, block, n, Z_DEFAULT_COMPRESSION);
        });
        // Swapping with an empty vector releases the compressBound-sized output before the delete
        // is timed.
        std::vector<unsigned char>().swap(out);
        double mv = bench::best_seconds(3, [&] {
            // Moves the tail down by n and back, which restores the layout. Here size - n - 1000 =
            // 134,217,728 - 67,108,864 - 1000 = 67,107,864 bytes.
            std::memmove(m->GetBuffer() + 1000, m->GetBuffer() + 1000 + n, size - n - 1000);
            std::memmove(m->GetBuffer() + 1000 + n, m->GetBuffer() + 1000, size - n - 1000);
        }) / 2;
        if (firmware)
            generate_firmware(m->GetBuffer(), size); // the moves above changed it

        // The last index is inclusive, so exactly n bytes go, and true journals them. There is
        // only one round, since a second deletion would act on different data.
        double d = bench::best_seconds(1, [&] { m->DeleteRange(1000, 1000 + n - 1, true); });
        bench::report("DeleteRange 64 MiB journalled" + kind, d * 1000, "ms");
        bench::report("  reference: one memmove of the tail", mv * 1000, "ms");
        bench::report("  reference: zlib compress, fastest level", z * 1000, "ms");
        bench::report("  reference: zlib compress, default level", zd * 1000, "ms");
        // For example, 16 MiB of journal for the 64 MiB deleted gives 0.25x.
        bench::report("  journal memory / deleted bytes", double(journal_bytes(*m)) / n, "x");
        bench::report("  zlib fastest level size / default level size", double(fast_size) / default_size, "x");
        // Undo restores the deleted bytes, and Redo then deletes them again. Each is timed once.
        double u = bench::best_seconds(1, [&] { m->Undo(); });
        bench::report("  undo", u * 1000, "ms");
        double r = bench::best_seconds(1, [&] { m->Redo(); });
        bench::report("  redo", r * 1000, "ms");
    }
}

BENCHMARK("xdata hex text")
{
    const unsigned size = 1u << 20;
    auto m = buffer(size, size, false);
    std::string text;
    // The last index is inclusive, so the whole 1 MiB is converted.
    double t = bench::best_seconds(5, [&] { text = m->ToHexText(0, size - 1, 4, 16); });
    bench::report("ToHexText 1 MiB", size / MiB / t, "MiB/s of bytes");
    // Starts empty, and AssignHexText fills it from the text each round.
    XDtMem back(0u);
    double a = bench::best_seconds(5, [&] { back.AssignHexText(text.c_str()); });
    bench::report("AssignHexText of its output", size / MiB / a, "MiB/s of bytes");
    // The round trip is checked once after timing, and a mismatch shows as a report line rather
    // than stopping the run.
    if (!back.IsEqual(*m))
        bench::report("  ERROR: text did not read back", 0, "");
}
