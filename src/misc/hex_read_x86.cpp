// SSE2 form of the hex text reader. The program is built for any i686 processor, so
// only these functions carry SSE2 (target attributes), and they run only when the
// processor reports it.
#include "misc/cpu_features.h"
#include "misc/hex_read.h"
#include "misc/rom_data.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define READ_TARGET __attribute__((target("sse2")))
// 32-bit Windows promises only 4-byte stack alignment.
#if defined(__i386__)
#define READ_ENTRY __attribute__((force_align_arg_pointer))
#else
#define READ_ENTRY
#endif

namespace tarno {
namespace misc {

namespace {

READ_TARGET READ_ENTRY const char* line_end_sse2(const char* p)
{
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    for (;; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return p + __builtin_ctz(m);
    }
}

READ_TARGET READ_ENTRY size_t before_text_end_sse2(const char* p, size_t n)
{
    const __m128i ctrl_z = _mm_set1_epi8(0x1A);
    size_t i = 0;
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ctrl_z))))
            return i + __builtin_ctz(m);
    }
    for (; i < n; ++i)
        if (p[i] == 0x1A)
            return i;
    return n;
}

// Eight digit pairs at p as 16-bit lanes: high digit x 16 + low digit, each digit
// (c AND 15) + 9 x bit 6 of c as rom_hex_digit gives it; at most 408 per lane.
READ_TARGET inline __m128i decode8(__m128i v)
{
    const __m128i low_nibble = _mm_set1_epi8(0x0F), one = _mm_set1_epi8(1), low_byte = _mm_set1_epi16(0x00FF);
    __m128i letter = _mm_and_si128(_mm_srli_epi16(v, 6), one);
    __m128i d = _mm_add_epi8(_mm_and_si128(v, low_nibble), _mm_add_epi8(_mm_slli_epi16(letter, 3), letter));
    return _mm_add_epi16(_mm_slli_epi16(_mm_and_si128(d, low_byte), 4), _mm_srli_epi16(d, 8));
}

READ_TARGET inline __m128i decode8(const unsigned char* p)
{
    return decode8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

READ_TARGET inline void store8(unsigned char* out, __m128i pairs)
{
    const __m128i low_byte = _mm_set1_epi16(0x00FF);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_and_si128(pairs, low_byte), pairs));
}

READ_TARGET inline uint32_t lane_sum(__m128i sums)
{
    __m128i s32 = _mm_madd_epi16(sums, _mm_set1_epi16(1));
    s32 = _mm_add_epi32(s32, _mm_srli_si128(s32, 8));
    s32 = _mm_add_epi32(s32, _mm_srli_si128(s32, 4));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(s32));
}

READ_TARGET READ_ENTRY uint32_t decode_sse2(const unsigned char* p, uint32_t count, unsigned char* out)
{
    uint32_t sum = 0;
    if (count < 8) {
        for (; count; --count, p += 2) {
            uint32_t b = rom_hex_digit(p[0]) * 16u + rom_hex_digit(p[1]);
            *out++ = static_cast<unsigned char>(b);
            sum += b;
        }
        return sum;
    }
    // The lanes are summed as signed 16-bit numbers: at most 64 steps of 408 each.
    const uint32_t rest = count % 8;
    uint32_t whole = count / 8;
    while (whole) {
        uint32_t steps = whole > 64 ? 64 : whole;
        whole -= steps;
        __m128i sums = _mm_setzero_si128();
        for (; steps; --steps, p += 16, out += 8) {
            __m128i pairs = decode8(p);
            store8(out, pairs);
            sums = _mm_add_epi16(sums, pairs);
        }
        sum += lane_sum(sums);
    }
    if (rest) {
        // The last eight pairs again, ending at the last one: their bytes are
        // written once more, and only the rest's lanes are added.
        __m128i pairs = decode8(p - 2 * (8 - rest));
        store8(out - (8 - rest), pairs);
        const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        __m128i keep = _mm_cmpgt_epi16(lane, _mm_set1_epi16(static_cast<short>(7 - rest)));
        sum += lane_sum(_mm_and_si128(pairs, keep));
    }
    return sum;
}

READ_TARGET READ_ENTRY uint32_t decode_record_sse2(const unsigned char* text, uint32_t first, uint32_t length,
                                                    unsigned char* out)
{
    if (text[length] != '\r' && text[length] != '\n')
        return hex_record_refused;
    // Control characters and bytes from 0x80 on compare below a blank as signed bytes.
    const __m128i blank = _mm_set1_epi8(' '), byte_max = _mm_set1_epi16(0xFF);
    const unsigned char* p = text + first;
    uint32_t left = length - first; // characters, two per pair
    // A record holds at most 260 pairs: each 16-bit lane adds at most 33 values of
    // at most 408 (a pair of any two characters).
    __m128i sums = _mm_setzero_si128(), over = _mm_setzero_si128();
    for (;; p += 16, out += 8, left -= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned odd = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, blank)));
        __m128i pairs = decode8(v);
        store8(out, pairs);
        if (left <= 16) {
            // Only the lanes of the line's own characters count.
            if (odd & ((1u << left) - 1))
                return hex_record_refused;
            const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
            pairs = _mm_and_si128(pairs, _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(left / 2)), lane));
            over = _mm_or_si128(over, _mm_cmpgt_epi16(pairs, byte_max));
            sums = _mm_add_epi16(sums, pairs);
            break;
        }
        if (odd)
            return hex_record_refused;
        over = _mm_or_si128(over, _mm_cmpgt_epi16(pairs, byte_max));
        sums = _mm_add_epi16(sums, pairs);
    }
    if (_mm_movemask_epi8(over))
        return hex_record_refused;
    return lane_sum(sums);
}

} // namespace

const hex_reader& choose_hex_reader()
{
    static const hex_reader sse2 = {line_end_sse2, before_text_end_sse2, decode_sse2, decode_record_sse2};
    return cpu_has(cpu_sse2) ? sse2 : portable_hex_reader();
}

} // namespace misc
} // namespace tarno

#else

namespace tarno {
namespace misc {

const hex_reader& choose_hex_reader() { return portable_hex_reader(); }

} // namespace misc
} // namespace tarno

#endif
