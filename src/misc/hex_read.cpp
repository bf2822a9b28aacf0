/*
 * Builds the portable hex reader from byte-at-a-time loops. Decoding looks each digit up in a
 * table filled from rom_hex_digit, and decode_record stays null, so every line takes the full
 * parse.
 */
#include "misc/hex_read.h"
#include "misc/rom_data.h"

#include <cstring>

namespace tarno {
namespace misc {

namespace {

// rom_hex_digit of every character value, for the byte loop.
struct hex_digit_table {
    unsigned char value[256];
    hex_digit_table()
    {
        for (unsigned c = 0; c < 256; ++c)
            value[c] = static_cast<unsigned char>(rom_hex_digit(static_cast<unsigned char>(c)));
    }
};
const hex_digit_table k_hex_digits;

const char* line_end_portable(const char* p)
{
    // Also stops at a zero, so an unterminated last line ends at the end of the string.
    while (*p && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

size_t before_text_end_portable(const char* p, size_t n)
{
    const void* z = std::memchr(p, 0x1A, n);
    return z ? static_cast<size_t>(static_cast<const char*>(z) - p) : n;
}

uint32_t decode_portable(const unsigned char* p, uint32_t count, unsigned char* out)
{
    const unsigned char* digit = k_hex_digits.value;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i, p += 2) {
        // Example: "3F" gives 3 * 16 + 15 = 63, which goes both to out and to the sum.
        uint32_t b = digit[p[0]] * 16u + digit[p[1]];
        out[i] = static_cast<unsigned char>(b);
        sum += b;
    }
    return sum;
}

} // namespace

const hex_reader& portable_hex_reader()
{
    static const hex_reader reader = {line_end_portable, before_text_end_portable, decode_portable, nullptr};
    return reader;
}

} // namespace misc
} // namespace tarno
