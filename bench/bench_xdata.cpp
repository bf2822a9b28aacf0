// Byte data model: search, insert and delete in large buffers, the undo journal's
// block payloads, and hex text out and in.
#include "bench.h"
#include "xdata/xdt_mem.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using tarno::xdata::XDtMem;

namespace {

const double MiB = 1024.0 * 1024.0;

// Deterministic bytes: random, or firmware-like (runs of erased 0xFF between random
// 64-byte blocks).
void generate(unsigned char* p, size_t n, bool compressible)
{
    unsigned x = 0x12345678u;
    bool erased = false;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        if (i % 64 == 0)
            erased = compressible && (x >> 31);
        p[i] = erased ? 0xFF : static_cast<unsigned char>(x >> 24);
    }
}

std::unique_ptr<XDtMem> buffer(unsigned capacity, unsigned size, bool compressible)
{
    std::unique_ptr<XDtMem> m(new XDtMem(capacity));
    std::vector<unsigned char> bytes(size);
    generate(bytes.data(), size, compressible);
    m->Assign(bytes.data(), size);
    return m;
}

size_t journal_bytes(const XDtMem& m)
{
    size_t n = 0;
    for (const auto& r : m.GetUndoHistory().records())
        n += sizeof r + r.payload.bytes.capacity();
    return n;
}

} // namespace

BENCHMARK("xdata find")
{
    const unsigned size = 256u << 20;
    auto m = buffer(size, size, false);
    // A pattern that does not occur, whose first byte does occur (every 256 bytes).
    XDtMem pattern("A5 5A C3 3C");
    unsigned pos = 0;
    while (m->Find(pos, pattern, true, true))
        m->GetBuffer()[pos + 1] ^= 1;

    double t = bench::best_seconds(3, [&] {
        unsigned p = 0;
        bench::consume(m->Find(p, pattern, true, true));
    });
    bench::report("Find 4 bytes absent, 256 MiB forward", size / MiB / t, "MiB/s");
    // Reference: memchr of a byte value made absent from the buffer.
    unsigned char* p = m->GetBuffer();
    for (unsigned i = 0; i < size; ++i)
        if (p[i] == 0x77)
            p[i] = 0x78;
    double r = bench::best_seconds(3, [&] { bench::consume(std::memchr(p, 0x77, size) != nullptr); });
    bench::report("  reference: memchr over the same buffer", size / MiB / r, "MiB/s");
    t = bench::best_seconds(1, [&] {
        unsigned q = size - 1;
        bench::consume(m->Find(q, pattern, false, true));
    });
    bench::report("Find 4 bytes absent, 256 MiB backward", size / MiB / t, "MiB/s");
}

BENCHMARK("xdata insert byte")
{
    const unsigned capacity = 256u << 20;
    const unsigned size = 255u << 20;
    auto m = buffer(capacity, size, false);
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
    for (bool compressible : {true, false}) {
        const unsigned size = 128u << 20;
        const unsigned n = 64u << 20;
        auto m = buffer(size, size, compressible);
        m->undo_enabled = true;
        std::string kind = compressible ? " (firmware-like)" : " (random)";
        double d = bench::best_seconds(1, [&] { m->DeleteRange(1000, 1000 + n - 1, true); });
        bench::report("DeleteRange 64 MiB journalled" + kind, d * 1000, "ms");
        bench::report("  journal memory", journal_bytes(*m) / MiB, "MiB");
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
    double t = bench::best_seconds(5, [&] { text = m->ToHexText(0, size - 1, 4, 16); });
    bench::report("ToHexText 1 MiB", size / MiB / t, "MiB/s of bytes");
    XDtMem back(0u);
    double a = bench::best_seconds(5, [&] { back.AssignHexText(text.c_str()); });
    bench::report("AssignHexText of its output", size / MiB / a, "MiB/s of bytes");
    if (!back.IsEqual(*m))
        bench::report("  ERROR: text did not read back", 0, "");
}
