// SSE2 and AVX2 kernels of the pattern search. The program is built for any i686
// processor, so only the functions here carry the newer instruction sets (target
// attributes), and they run only when the processor reports them.
#include "xdata/byte_search.h"
#include "xdata/byte_search_kernels.h"
#include "misc/cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>
#include <cstring>

// 32-bit Windows promises only 4-byte stack alignment; the kernels realign their
// frame for vector spills.
#if defined(__i386__)
#define SEARCH_ENTRY __attribute__((force_align_arg_pointer))
#else
#define SEARCH_ENTRY
#endif

namespace tarno {
namespace xdata {

namespace {

inline size_t lowest_bit(unsigned m) { return static_cast<size_t>(__builtin_ctz(m)); }
inline size_t highest_bit(unsigned m) { return static_cast<size_t>(31 - __builtin_clz(m)); }

// The first (last) candidate of a block whose two filter bytes matched and whose
// whole pattern is there.
size_t first_verified(const unsigned char* data, size_t base, unsigned m, const search_plan& p)
{
    for (; m; m &= m - 1) {
        size_t c = base + lowest_bit(m);
        if (std::memcmp(data + c, p.pattern, p.n) == 0)
            return c;
    }
    return search_none;
}

size_t last_verified(const unsigned char* data, size_t base, unsigned m, const search_plan& p)
{
    while (m) {
        size_t bit = highest_bit(m);
        if (std::memcmp(data + base + bit, p.pattern, p.n) == 0)
            return base + bit;
        m &= ~(1u << bit);
    }
    return search_none;
}

namespace sse2 {
#define VECTOR_TARGET __attribute__((target("sse2")))
typedef __m128i vec;
const size_t W = 16;
VECTOR_TARGET inline vec load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const vec*>(p)); }
VECTOR_TARGET inline vec splat(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
VECTOR_TARGET inline vec eq(vec a, vec b) { return _mm_cmpeq_epi8(a, b); }
VECTOR_TARGET inline vec both(vec a, vec b) { return _mm_and_si128(a, b); }
VECTOR_TARGET inline vec either(vec a, vec b) { return _mm_or_si128(a, b); }
VECTOR_TARGET inline vec but_not(vec a, vec b) { return _mm_andnot_si128(b, a); }
VECTOR_TARGET inline vec ones() { return _mm_set1_epi8(-1); }
VECTOR_TARGET inline unsigned mask(vec a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }
VECTOR_TARGET inline bool none(vec a) { return _mm_movemask_epi8(a) == 0; }
#include "xdata/byte_search_kernels.inc"
#undef VECTOR_TARGET
} // namespace sse2

namespace avx2 {
#define VECTOR_TARGET __attribute__((target("avx2")))
typedef __m256i vec;
const size_t W = 32;
VECTOR_TARGET inline vec load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const vec*>(p)); }
VECTOR_TARGET inline vec splat(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
VECTOR_TARGET inline vec eq(vec a, vec b) { return _mm256_cmpeq_epi8(a, b); }
VECTOR_TARGET inline vec both(vec a, vec b) { return _mm256_and_si256(a, b); }
VECTOR_TARGET inline vec either(vec a, vec b) { return _mm256_or_si256(a, b); }
VECTOR_TARGET inline vec but_not(vec a, vec b) { return _mm256_andnot_si256(b, a); }
VECTOR_TARGET inline vec ones() { return _mm256_set1_epi8(-1); }
VECTOR_TARGET inline unsigned mask(vec a) { return static_cast<unsigned>(_mm256_movemask_epi8(a)); }
VECTOR_TARGET inline bool none(vec a) { return _mm256_testz_si256(a, a) != 0; }
#include "xdata/byte_search_kernels.inc"
#undef VECTOR_TARGET
} // namespace avx2

const search_kernels k_sse2 = {sse2::equal_forward, sse2::equal_backward, sse2::differ_forward,
                               sse2::differ_backward};
const search_kernels k_avx2 = {avx2::equal_forward, avx2::equal_backward, avx2::differ_forward,
                               avx2::differ_backward};

} // namespace

const search_kernels* vector_search_kernels()
{
    unsigned f = misc::cpu_features();
    if (f & misc::cpu_avx2)
        return &k_avx2;
    if (f & misc::cpu_sse2)
        return &k_sse2;
    return nullptr;
}

} // namespace xdata
} // namespace tarno

#else

namespace tarno {
namespace xdata {

const search_kernels* vector_search_kernels() { return nullptr; }

} // namespace xdata
} // namespace tarno

#endif
