// Throughput of the digests and the CRC engine over 64 MiB, beside zlib's crc32.
#include "bench.h"
#include "misc/cpu_features.h"
#include "misc/crc_engine.h"
#include "misc/md5.h"
#include "misc/sha1.h"
#include "misc/sha256.h"

#include <zlib.h>
#include <string>
#include <vector>

namespace {

// 64u << 20 is 67108864 bytes: the size of the shared sample and the numerator of every MB/s
// figure.
const size_t k_size = 64u << 20;

// Built once on the first call and reused, so every digest and CRC figure measures the same bytes.
const std::vector<unsigned char>& sample()
{
    static std::vector<unsigned char> data = bench::xorshift_bytes(k_size, 2463534242u);
    return data;
}

// For example, 0.2 s gives 67108864 / 0.2 / 1e6, or about 335.5 MB/s.
double mb_per_s(double seconds) { return k_size / seconds / 1e6; }

// Context must be default-constructible with update(data, uint32_t length) and final(vector&).
// Each round times a fresh context over the whole sample, finalisation included.
template <class Context>
void digest_bench(const char* name)
{
    const auto& d = sample();
    double s = bench::best_seconds(3, [&] {
        Context ctx;
        ctx.update(d.data(), static_cast<uint32_t>(d.size()));
        std::vector<unsigned char> out;
        ctx.final(out);
        bench::consume(out[0]);
    });
    bench::report(name, mb_per_s(s), "MB/s");
}

double crc_seconds(uint32_t width, uint32_t poly, uint32_t init, uint32_t xorout, bool refin, bool refout)
{
    const auto& d = sample();
    tarno::misc::crc_engine e;
    // Setup happens outside the timed lambda, so the rounds measure compute alone.
    e.setup(width, poly, init, xorout, refin, refout, true);
    return bench::best_seconds(3, [&] { bench::consume(e.compute(d.data(), d.size())); });
}

void crc_bench(const char* name, uint32_t width, uint32_t poly, uint32_t init, uint32_t xorout, bool refin,
               bool refout)
{
    bench::report(name, mb_per_s(crc_seconds(width, poly, init, xorout, refin, refout)), "MB/s");
}

} // namespace

BENCHMARK("digests")
{
    using namespace tarno::misc;
    std::printf("processor features used:%s%s%s%s%s%s\n", cpu_has(cpu_sse2) ? " sse2" : "",
                cpu_has(cpu_ssse3) ? " ssse3" : "", cpu_has(cpu_sse41) ? " sse4.1" : "",
                cpu_has(cpu_pclmul) ? " pclmulqdq" : "", cpu_has(cpu_avx2) ? " avx2" : "",
                cpu_has(cpu_sha) ? " sha" : "");
    digest_bench<md5_context>("MD5 64 MiB");
    digest_bench<sha1_context>("SHA-1 64 MiB");
    digest_bench<sha256_context>("SHA-256 64 MiB");
    // limit_cpu_features(0) returns the previous setting, and that setting is restored after the
    // two reference figures have run with features limited to none.
    unsigned previous = limit_cpu_features(0);
    digest_bench<sha1_context>("  reference: SHA-1 64 MiB, portable code");
    digest_bench<sha256_context>("  reference: SHA-256 64 MiB, portable code");
    limit_cpu_features(previous);
}

BENCHMARK("crc")
{
    const auto& d = sample();
    double z = bench::best_seconds(3, [&] {
        bench::consume(crc32(crc32(0, nullptr, 0), d.data(), static_cast<uInt>(d.size())));
    });
    bench::report("zlib crc32 64 MiB (reference)", mb_per_s(z), "MB/s");
    crc_bench("crc_engine CRC-32 64 MiB", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true);
    crc_bench("crc_engine CRC-32/BZIP2 (unreflected) 64 MiB", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, false,
              false);
    crc_bench("crc_engine CRC-16/CCITT 64 MiB", 16, 0x1021, 0xFFFF, 0, false, false);
    crc_bench("crc_engine CRC-16/MODBUS 64 MiB", 16, 0x8005, 0xFFFF, 0, true, true);
    crc_bench("crc_engine CRC-8 64 MiB", 8, 0x07, 0, 0, false, false);
    crc_bench("crc_engine CRC-5/USB 64 MiB", 5, 0x05, 0x1F, 0x1F, true, true);
    crc_bench("crc_engine CRC-12/3GPP 64 MiB", 12, 0x80F, 0, 0, false, true);
    // For each reflection, widths 1 to 32 are tried. Only the slowest width and its time are kept
    // and reported.
    for (bool reflected : {true, false}) {
        double slowest = 0;
        uint32_t slowest_width = 0;
        for (uint32_t width = 1; width <= 32; ++width) {
            // Width 32 is handled apart because 1u << 32 is undefined for a 32-bit unsigned.
            uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
            // The polynomial is masked to the width with its low bit forced on, and init is all
            // ones of that width. For width 5 the mask is 0x1F and the polynomial 0x17.
            double s = crc_seconds(width, (0x04C11DB7 & mask) | 1, mask, 0, reflected, reflected);
            if (s > slowest) {
                slowest = s;
                slowest_width = width;
            }
        }
        std::string name = std::string("crc_engine slowest of widths 1-32, ") +
                           (reflected ? "reflected" : "unreflected") + " (width " +
                           std::to_string(slowest_width) + ")";
        bench::report(name, mb_per_s(slowest), "MB/s");
    }
    // As in the digests, the previous feature setting is restored after the portable CRC-32
    // figure.
    unsigned previous = tarno::misc::limit_cpu_features(0);
    crc_bench("crc_engine CRC-32 64 MiB, portable code", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true);
    tarno::misc::limit_cpu_features(previous);
}
