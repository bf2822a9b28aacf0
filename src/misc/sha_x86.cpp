// SHA-1 and SHA-256 compression with the SHA instructions. Only these functions
// carry them (target attributes); they run only when the processor reports SHA,
// SSSE3 and SSE4.1.
#include "misc/sha_blocks.h"
#include "misc/cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))
// 32-bit Windows promises only 4-byte stack alignment.
#if defined(__i386__)
#define SHA_ENTRY __attribute__((force_align_arg_pointer))
#else
#define SHA_ENTRY
#endif

namespace tarno {
namespace misc {

namespace {

SHA_TARGET inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

} // namespace

bool sha_instructions_available() { return cpu_has(cpu_sha | cpu_sse41 | cpu_ssse3); }

// Four rounds per step: the message words W[4g..4g+3] sit in one register, W[4g] in
// the top lane. E for a step is the A of the step before the last, rotated, which
// sha1nexte adds to the first word.
#define SHA1_NEXT_WORDS(m0, m1, m2, m3) m0 = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(m0, m1), m2), m3)
#define SHA1_STEP(m, f)                    \
    e = _mm_sha1nexte_epu32(before, m);    \
    before = abcd;                         \
    abcd = _mm_sha1rnds4_epu32(abcd, e, f)
#define SHA1_FOUR_STEPS(f0, f1, f2, f3)   \
    SHA1_NEXT_WORDS(m0, m1, m2, m3);      \
    SHA1_STEP(m0, f0);                    \
    SHA1_NEXT_WORDS(m1, m2, m3, m0);      \
    SHA1_STEP(m1, f1);                    \
    SHA1_NEXT_WORDS(m2, m3, m0, m1);      \
    SHA1_STEP(m2, f2);                    \
    SHA1_NEXT_WORDS(m3, m0, m1, m2);      \
    SHA1_STEP(m3, f3)

SHA_TARGET SHA_ENTRY void sha1_blocks_sha_ni(uint32_t state[5], const unsigned char* p, size_t blocks)
{
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(load(state), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks; --blocks, p += 64) {
        const __m128i abcd_start = abcd, e0_start = e0;
        __m128i m0 = _mm_shuffle_epi8(load(p), swap);
        __m128i m1 = _mm_shuffle_epi8(load(p + 16), swap);
        __m128i m2 = _mm_shuffle_epi8(load(p + 32), swap);
        __m128i m3 = _mm_shuffle_epi8(load(p + 48), swap);
        __m128i before = abcd;
        __m128i e = _mm_add_epi32(e0, m0);
        abcd = _mm_sha1rnds4_epu32(abcd, e, 0);
        SHA1_STEP(m1, 0);
        SHA1_STEP(m2, 0);
        SHA1_STEP(m3, 0);
        SHA1_FOUR_STEPS(0, 1, 1, 1);
        SHA1_FOUR_STEPS(1, 1, 2, 2);
        SHA1_FOUR_STEPS(2, 2, 2, 3);
        SHA1_FOUR_STEPS(3, 3, 3, 3);
        e0 = _mm_sha1nexte_epu32(before, e0_start);
        abcd = _mm_add_epi32(abcd, abcd_start);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

// Four rounds per step, two per instruction; the state is kept as ABEF and CDGH.
#define SHA256_NEXT_WORDS(m0, m1, m2, m3) \
    m0 = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(m0, m1), _mm_alignr_epi8(m3, m2, 4)), m3)
#define SHA256_STEP(m, g)                                               \
    wk = _mm_add_epi32(m, load(sha256_round_constants + 4 * (g)));      \
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);                       \
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(wk, 0x0E))
#define SHA256_FOUR_STEPS(g)             \
    SHA256_NEXT_WORDS(m0, m1, m2, m3);   \
    SHA256_STEP(m0, g);                  \
    SHA256_NEXT_WORDS(m1, m2, m3, m0);   \
    SHA256_STEP(m1, g + 1);              \
    SHA256_NEXT_WORDS(m2, m3, m0, m1);   \
    SHA256_STEP(m2, g + 2);              \
    SHA256_NEXT_WORDS(m3, m0, m1, m2);   \
    SHA256_STEP(m3, g + 3)

SHA_TARGET SHA_ENTRY void sha256_blocks_sha_ni(uint32_t state[8], const unsigned char* p, size_t blocks)
{
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i badc = _mm_shuffle_epi32(load(state), 0xB1);
    __m128i hgfe = _mm_shuffle_epi32(load(state + 4), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);
    for (; blocks; --blocks, p += 64) {
        const __m128i abef_start = abef, cdgh_start = cdgh;
        __m128i m0 = _mm_shuffle_epi8(load(p), swap);
        __m128i m1 = _mm_shuffle_epi8(load(p + 16), swap);
        __m128i m2 = _mm_shuffle_epi8(load(p + 32), swap);
        __m128i m3 = _mm_shuffle_epi8(load(p + 48), swap);
        __m128i wk;
        SHA256_STEP(m0, 0);
        SHA256_STEP(m1, 1);
        SHA256_STEP(m2, 2);
        SHA256_STEP(m3, 3);
        SHA256_FOUR_STEPS(4);
        SHA256_FOUR_STEPS(8);
        SHA256_FOUR_STEPS(12);
        abef = _mm_add_epi32(abef, abef_start);
        cdgh = _mm_add_epi32(cdgh, cdgh_start);
    }
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

} // namespace misc
} // namespace tarno

#else

namespace tarno {
namespace misc {

bool sha_instructions_available() { return false; }
void sha1_blocks_sha_ni(uint32_t*, const unsigned char*, size_t) {}
void sha256_blocks_sha_ni(uint32_t*, const unsigned char*, size_t) {}

} // namespace misc
} // namespace tarno

#endif
