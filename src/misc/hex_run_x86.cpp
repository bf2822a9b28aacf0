// SSE2 form of the hex run writer. The program is built for any i686 processor,
// so only this function carries SSE2 (a target attribute), and it runs only when
// the processor reports it.
#include "misc/cpu_features.h"
#include "misc/hex_run.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

namespace tarno {
namespace misc {

namespace {

__attribute__((target("sse2")))
#if defined(__i386__)
__attribute__((force_align_arg_pointer)) // 32-bit Windows promises only 4-byte stack alignment
#endif
char* put_hex_run_sse2(char* q, const unsigned char* bytes, size_t n, unsigned& sum)
{
    const __m128i low_nibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i digit_zero = _mm_set1_epi8('0'), letter_gap = _mm_set1_epi8('A' - '9' - 1);
    __m128i sums = _mm_setzero_si128();
    for (; n >= 16; n -= 16, bytes += 16, q += 32) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), low_nibble);
        __m128i low = _mm_and_si128(v, low_nibble);
        high = _mm_add_epi8(_mm_add_epi8(high, digit_zero), _mm_and_si128(_mm_cmpgt_epi8(high, nine), letter_gap));
        low = _mm_add_epi8(_mm_add_epi8(low, digit_zero), _mm_and_si128(_mm_cmpgt_epi8(low, nine), letter_gap));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 16), _mm_unpackhi_epi8(high, low));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, _mm_setzero_si128()));
    }
    sum += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    return put_hex_run(q, bytes, n, sum);
}

} // namespace

hex_run_writer choose_hex_run_writer() { return cpu_has(cpu_sse2) ? put_hex_run_sse2 : put_hex_run_portable; }

} // namespace misc
} // namespace tarno

#else

namespace tarno {
namespace misc {

hex_run_writer choose_hex_run_writer() { return put_hex_run_portable; }

} // namespace misc
} // namespace tarno

#endif
