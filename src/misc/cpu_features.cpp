/*
 * Detects the processor's instruction-set extensions once and reports them within a process-wide
 * limit. detect() reads CPUID leaves 1 and 7, and counts AVX2 only when XGETBV shows that the
 * system saves the 256-bit registers. detected() caches that result in a function-local static on
 * first use. limit() holds an atomic mask seeded from the environment; cpu_features() ANDs the
 * two, and limit_cpu_features() swaps the mask. Outside x86 nothing is detected.
 */
#include "misc/cpu_features.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace tarno {
namespace misc {

namespace {

unsigned detect()
{
    unsigned found = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return 0;
    if (d & bit_SSE2)
        found |= cpu_sse2;
    if (c & bit_SSSE3)
        found |= cpu_ssse3;
    if (c & bit_SSE4_1)
        found |= cpu_sse41;
    if (c & bit_PCLMUL)
        found |= cpu_pclmul;
    // SSE registers are saved by every system this program runs on; the 256-bit
    // ones only where the system says so (XCR0 bits 1 and 2).
    bool ymm_saved = false;
    if ((c & bit_OSXSAVE) && (c & bit_AVX)) {
        unsigned lo, hi;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        ymm_saved = (lo & 6) == 6;
    }
    unsigned max_leaf = __get_cpuid_max(0, nullptr);
    if (max_leaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        if ((b & bit_AVX2) && ymm_saved)
            found |= cpu_avx2;
        if (b & bit_SHA)
            found |= cpu_sha;
    }
#endif
    return found;
}

unsigned initial_limit()
{
    const char* v = std::getenv("DOVRA_PORTABLE_CODE");
    // Only the exact text "1" selects the zero limit; any other value, or none, allows everything
    // detected.
    return v && std::strcmp(v, "1") == 0 ? 0u : ~0u;
}

unsigned detected()
{
    static const unsigned found = detect();
    return found;
}

std::atomic<unsigned>& limit()
{
    static std::atomic<unsigned> allowed{initial_limit()};
    return allowed;
}

} // namespace

unsigned cpu_features() { return detected() & limit().load(std::memory_order_relaxed); }

unsigned limit_cpu_features(unsigned allowed) { return limit().exchange(allowed); }

} // namespace misc
} // namespace tarno
