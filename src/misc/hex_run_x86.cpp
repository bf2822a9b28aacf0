// SSE2 form of the record run writer. The program is built for any i686 processor,
// so only these functions carry SSE2 (target attributes), and they run only when
// the processor reports it.
#include "misc/cpu_features.h"
#include "misc/hex_run.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

namespace tarno {
namespace misc {

namespace {

// Sixteen bytes as 32 upper-case hex digits: the first 16 in lo, the rest in hi.
__attribute__((target("sse2"))) inline void hex_digits(__m128i v, __m128i& lo, __m128i& hi)
{
    const __m128i low_nibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i digit_zero = _mm_set1_epi8('0'), letter_gap = _mm_set1_epi8('A' - '9' - 1);
    __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), low_nibble);
    __m128i low = _mm_and_si128(v, low_nibble);
    high = _mm_add_epi8(_mm_add_epi8(high, digit_zero), _mm_and_si128(_mm_cmpgt_epi8(high, nine), letter_gap));
    low = _mm_add_epi8(_mm_add_epi8(low, digit_zero), _mm_and_si128(_mm_cmpgt_epi8(low, nine), letter_gap));
    lo = _mm_unpacklo_epi8(high, low);
    hi = _mm_unpackhi_epi8(high, low);
}

__attribute__((target("sse2")))
#if defined(__i386__)
__attribute__((force_align_arg_pointer))
#endif
char* put_record_run_sse2(char* q, const record_shape& shape, uint32_t address, const unsigned char* bytes,
                          uint32_t lines, bool skip, unsigned char fill)
{
    const __m128i fill_bytes = _mm_set1_epi8(static_cast<char>(fill)), zero = _mm_setzero_si128();
    const unsigned count = 16 + shape.count_extra;
    const unsigned address_shift = 8 * (4 - shape.address_bytes);
    const unsigned head_length = 1 + shape.address_bytes + shape.type_byte;
    for (; lines; --lines, address += 16, bytes += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        if (skip && _mm_movemask_epi8(_mm_cmpeq_epi8(v, fill_bytes)) == 0xFFFF)
            continue;
        // The head: the count, then the address's bytes highest first, then a zero
        // type; the bytes after it in the vector are zero and their digits are
        // overwritten by the data's.
        const uint32_t a = address << address_shift;
        const uint32_t head_low = count | (a >> 24 << 8) | ((a >> 16 & 0xFF) << 16) | ((a >> 8 & 0xFF) << 24);
        const uint32_t head_high = a & 0xFF;
        __m128i head = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(head_low)),
                                          _mm_cvtsi32_si128(static_cast<int>(head_high)));
        __m128i head_digits, unused;
        hex_digits(head, head_digits, unused);
        __m128i data_lo, data_hi;
        hex_digits(v, data_lo, data_hi);
        // The head's zero bytes past its end add nothing.
        __m128i sums = _mm_add_epi64(_mm_sad_epu8(v, zero), _mm_sad_epu8(head, zero));
        const unsigned sum = static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));

        q[0] = shape.prefix[0];
        q[1] = shape.prefix[1];
        q += shape.prefix_length;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), head_digits);
        q += 2 * head_length;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), data_lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 16), data_hi);
        q += 32;
        const char* pair = hex_digit_pairs + 2 * static_cast<unsigned char>(shape.ones_complement ? ~sum : 0 - sum);
        q[0] = pair[0];
        q[1] = pair[1];
        q[2] = '\r';
        q[3] = '\n';
        q += 4;
    }
    return q;
}

} // namespace

record_run_writer choose_record_run_writer()
{
    return cpu_has(cpu_sse2) ? put_record_run_sse2 : put_record_run_portable;
}

} // namespace misc
} // namespace tarno

#else

namespace tarno {
namespace misc {

record_run_writer choose_record_run_writer() { return put_record_run_portable; }

} // namespace misc
} // namespace tarno

#endif
