// Carry-less multiplication kernel of the CRC folding form. Only these functions
// carry the PCLMULQDQ and SSSE3 instructions (target attributes); they run only when
// the processor reports both.
#include "misc/crc_fold.h"
#include "misc/cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define FOLD_TARGET __attribute__((target("pclmul,ssse3")))
// 32-bit Windows promises only 4-byte stack alignment.
#if defined(__i386__)
#define FOLD_ENTRY __attribute__((force_align_arg_pointer))
#else
#define FOLD_ENTRY
#endif

namespace tarno {
namespace misc {

namespace {

// The block moved forward by the distance its multiplier pair stands for.
FOLD_TARGET inline __m128i fold(__m128i a, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

// Most significant bit first, the first byte must be the top of the 128-bit value.
template <bool Reflected>
FOLD_TARGET inline __m128i load_block(const unsigned char* p, __m128i swap)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return Reflected ? v : _mm_shuffle_epi8(v, swap);
}

FOLD_TARGET inline __m128i load_constants(const uint64_t (&k)[2])
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(k));
}

template <bool Reflected>
FOLD_TARGET FOLD_ENTRY void fold_blocks(const crc_fold_constants& c, uint32_t reg, const unsigned char* p,
                                        size_t blocks, unsigned char out[16])
{
    const __m128i swap = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m128i k512 = load_constants(c.k[0]), k384 = load_constants(c.k[1]);
    const __m128i k256 = load_constants(c.k[2]), k128 = load_constants(c.k[3]);
    __m128i start = _mm_cvtsi32_si128(static_cast<int>(reg));
    if (!Reflected)
        start = _mm_slli_si128(start, 12);
    // Four blocks in flight hide the multiplier's latency.
    __m128i x0 = _mm_xor_si128(load_block<Reflected>(p, swap), start);
    __m128i x1 = load_block<Reflected>(p + 16, swap);
    __m128i x2 = load_block<Reflected>(p + 32, swap);
    __m128i x3 = load_block<Reflected>(p + 48, swap);
    p += 64;
    size_t left = blocks - 4;
    for (; left >= 4; left -= 4, p += 64) {
        x0 = _mm_xor_si128(fold(x0, k512), load_block<Reflected>(p, swap));
        x1 = _mm_xor_si128(fold(x1, k512), load_block<Reflected>(p + 16, swap));
        x2 = _mm_xor_si128(fold(x2, k512), load_block<Reflected>(p + 32, swap));
        x3 = _mm_xor_si128(fold(x3, k512), load_block<Reflected>(p + 48, swap));
    }
    __m128i x = _mm_xor_si128(_mm_xor_si128(fold(x0, k384), fold(x1, k256)), _mm_xor_si128(fold(x2, k128), x3));
    for (; left; --left, p += 16)
        x = _mm_xor_si128(fold(x, k128), load_block<Reflected>(p, swap));
    if (!Reflected)
        x = _mm_shuffle_epi8(x, swap);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
}

} // namespace

bool crc_fold_available() { return cpu_has(cpu_pclmul | cpu_ssse3); }

void crc_fold(const crc_fold_constants& constants, uint32_t reg, const unsigned char* p, size_t blocks,
              unsigned char out[16])
{
    if (constants.reflected)
        fold_blocks<true>(constants, reg, p, blocks, out);
    else
        fold_blocks<false>(constants, reg, p, blocks, out);
}

} // namespace misc
} // namespace tarno

#else

namespace tarno {
namespace misc {

bool crc_fold_available() { return false; }

void crc_fold(const crc_fold_constants&, uint32_t, const unsigned char*, size_t, unsigned char*) {}

} // namespace misc
} // namespace tarno

#endif
