#include "misc/typed_value.h"

#include "misc/string_util.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarno {
namespace misc {

namespace {

// Reverses the first n bytes of a copy (n at most 8).
void swap_bytes(unsigned char* p, unsigned n)
{
    for (unsigned i = 0; i < n / 2; ++i) {
        unsigned char t = p[i];
        p[i] = p[n - 1 - i];
        p[n - 1 - i] = t;
    }
}

// The n bytes at `bytes` in the value's byte order, copied so that swapping never
// touches the caller's data.
void read_ordered(const unsigned char* bytes, unsigned n, bool big, unsigned char* out)
{
    std::memcpy(out, bytes, n);
    if (big)
        swap_bytes(out, n);
}

void write_ordered(const unsigned char* in, unsigned n, bool big, unsigned char* bytes)
{
    unsigned char tmp[8];
    std::memcpy(tmp, in, n);
    if (big)
        swap_bytes(tmp, n);
    std::memcpy(bytes, tmp, n);
}

// The element as unsigned (zero-extended) and signed (sign-extended) 64-bit values.
// Sizes other than 1, 2, 4 and 8 read nothing and give 0.
void read_element(const unsigned char* bytes, unsigned size, bool big, std::uint64_t& u, std::int64_t& s)
{
    u = 0;
    s = 0;
    if (size != 1 && size != 2 && size != 4 && size != 8)
        return;
    unsigned char b[8];
    read_ordered(bytes, size, big, b);
    // Assemble little-endian independent of the host.
    for (unsigned i = size; i-- > 0;)
        u = (u << 8) | b[i];
    if (size < 8 && (u >> (size * 8 - 1)) & 1)
        s = static_cast<std::int64_t>(u | (~std::uint64_t(0) << (size * 8)));
    else
        s = static_cast<std::int64_t>(u);
}

bool store_element(std::uint64_t value, unsigned size, bool big, unsigned char* bytes)
{
    if (size != 1 && size != 2 && size != 4 && size != 8)
        return false;
    unsigned char b[8];
    for (unsigned i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(value >> (i * 8));
    write_ordered(b, size, big, bytes);
    return true;
}

bool is_printable(unsigned char c)
{
    // Plain ASCII only: a lone byte above 0x7E is half of a Shift_JIS character or
    // means different things in different locales.
    return c >= 0x20 && c <= 0x7E;
}

std::string binary_text(std::uint64_t value, unsigned size)
{
    std::string out;
    for (unsigned i = 0; i < size * 8; ++i) {
        if (i && i % 8 == 0)
            out += '-';
        unsigned bit = size * 8 - 1 - i;
        out += (bit < 64 && ((value >> bit) & 1)) ? '1' : '0';
    }
    return out;
}

bool format_value(std::string& text, const unsigned char* bytes, type_word word)
{
    const unsigned size = type_word_size(word);
    const bool big = (word & tw_big_endian) != 0;
    int width = int(type_word_width(word));
    if (!(word & tw_explicit_width))
        width *= 2;

    std::uint64_t u;
    std::int64_t s;
    read_element(bytes, size, big, u, s);

    if (word & tw_character) {
        if (size != 1)
            return false;
        unsigned char c = static_cast<unsigned char>(u);
        text = is_printable(c) ? string_format("%c", c) : string_format("%02X", unsigned(c));
    } else if (word & tw_hex) {
        text = string_format("%0*llX", width, static_cast<unsigned long long>(u));
    } else if (word & tw_octal) {
        text = string_format("%llo", static_cast<unsigned long long>(u));
    } else if (word & tw_unsigned_decimal) {
        text = string_format("%llu", static_cast<unsigned long long>(u));
    } else if (word & tw_signed_decimal) {
        text = string_format("%lld", static_cast<long long>(s));
    } else if (word & tw_float) {
        unsigned char b[4];
        read_ordered(bytes, 4, big, b);
        float f;
        std::memcpy(&f, b, 4);
        text = string_format("%g", double(f));
    } else if (word & (tw_double | tw_long_double)) {
        // Both are 8-byte doubles in the data.
        unsigned char b[8];
        read_ordered(bytes, 8, big, b);
        double d;
        std::memcpy(&d, b, 8);
        text = string_format("%g", d);
    } else if (word & tw_binary) {
        text = binary_text(u, size);
    } else {
        return false;
    }
    return true;
}

// strtoull/strtoll with the acceptance of the scanf conversions they stand for:
// leading blanks, a sign, and at least one digit.
bool scan_unsigned(const std::string& text, int base, std::uint64_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtoull(begin, &end, base);
    return end != begin;
}

bool scan_signed(const std::string& text, std::uint64_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    long long v = std::strtoll(begin, &end, 10);
    value = static_cast<std::uint64_t>(v);
    return end != begin;
}

bool scan_binary(const std::string& text, std::uint64_t& value)
{
    value = 0;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 0 && (c == '+' || c == '-'))
            negative = c == '-';
        else if (c == '-')
            continue; // group separator of the formatted text
        else if (c == '0' || c == '1')
            value = (value << 1) | unsigned(c - '0');
        else
            return false;
    }
    if (negative)
        value = ~value + 1;
    return true;
}

bool parse_value(const std::string& text, unsigned char* bytes, type_word word)
{
    const unsigned size = type_word_size(word);
    const bool big = (word & tw_big_endian) != 0;
    std::uint64_t value = 0;

    if (word & tw_character) {
        if (text.size() == 1)
            value = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(text[0])));
        else if (!scan_unsigned(text, 16, value))
            return false;
    } else if (word & tw_hex) {
        if (!scan_unsigned(text, 16, value))
            return false;
    } else if (word & tw_octal) {
        if (!scan_unsigned(text, 8, value))
            return false;
    } else if (word & tw_unsigned_decimal) {
        if (!scan_unsigned(text, 10, value))
            return false;
    } else if (word & tw_signed_decimal) {
        if (!scan_signed(text, value))
            return false;
    } else if (word & tw_float) {
        // Text that does not scan stores 0.
        float f = std::strtof(text.c_str(), nullptr);
        unsigned char b[4];
        std::memcpy(b, &f, 4);
        write_ordered(b, 4, big, bytes);
        return true;
    } else if (word & (tw_double | tw_long_double)) {
        double d = std::strtod(text.c_str(), nullptr);
        unsigned char b[8];
        std::memcpy(b, &d, 8);
        write_ordered(b, 8, big, bytes);
        return true;
    } else if (word & tw_binary) {
        if (!scan_binary(text, value))
            return false;
    } else {
        return false;
    }
    return store_element(value, size, big, bytes);
}

// --- ranges

// The largest unsigned value of an element of `bits` bits (1 to 64).
std::uint64_t unsigned_max(unsigned bits)
{
    return bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
}

bool written_negative(const std::string& text)
{
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return c == '-';
    }
    return false;
}

// A negative value of magnitude m fits in `bits` bits when m <= 2^(bits-1).
bool negative_fits(std::uint64_t magnitude, unsigned bits)
{
    return magnitude == 0 || magnitude - 1 <= unsigned_max(bits - 1);
}

// Hexadecimal, octal and unsigned decimal text, read as strtoull reads it (a
// leading "-" negates).
bool unsigned_text_fits(const std::string& text, int base, unsigned bits, bool signed_type)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const std::uint64_t value = std::strtoull(begin, &end, base);
    if (end == begin)
        return true;
    if (errno == ERANGE)
        return false;
    if (!written_negative(text))
        return value <= unsigned_max(bits);
    const std::uint64_t magnitude = std::uint64_t(0) - value;
    return magnitude == 0 || (signed_type && negative_fits(magnitude, bits));
}

bool signed_text_fits(const std::string& text, unsigned bits)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin)
        return true;
    if (errno == ERANGE)
        return false;
    if (value >= 0)
        return static_cast<std::uint64_t>(value) <= unsigned_max(bits - 1);
    return negative_fits(std::uint64_t(0) - static_cast<std::uint64_t>(value), bits);
}

// Binary text as scan_binary reads it: the significant digits must fit the element.
bool binary_text_fits(const std::string& text, unsigned bits)
{
    bool negative = false;
    unsigned significant = 0;
    std::uint64_t value = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && (c == '+' || c == '-'))
            negative = c == '-';
        else if (c == '-')
            continue;
        else if (c != '0' && c != '1')
            return true; // not a binary value at all
        else if (significant || c == '1') {
            if (++significant > 64)
                return false;
            value = (value << 1) | unsigned(c - '0');
        }
    }
    return negative ? negative_fits(value, bits) : value <= unsigned_max(bits);
}

bool floating_text_fits(const std::string& text, bool single)
{
    errno = 0;
    const double value = single ? double(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
    return !(errno == ERANGE && std::isinf(value));
}

// --- whole texts

// Whether a strto* conversion of the text read a value and ended at its last
// character. A blank first is not part of the value although the conversion
// skips it; an embedded null ends the conversion early.
bool converted_whole(const std::string& text, const char* end)
{
    return !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && end == text.c_str() + text.size();
}

bool unsigned_text_whole(const std::string& text, int base)
{
    char* end = nullptr;
    std::strtoull(text.c_str(), &end, base);
    return converted_whole(text, end);
}

bool signed_text_whole(const std::string& text)
{
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return converted_whole(text, end);
}

bool floating_text_whole(const std::string& text, bool single)
{
    char* end = nullptr;
    if (single)
        std::strtof(text.c_str(), &end);
    else
        std::strtod(text.c_str(), &end);
    return converted_whole(text, end);
}

// Binary text as scan_binary reads it, holding at least one digit.
bool binary_text_whole(const std::string& text)
{
    std::uint64_t ignored;
    return text.find_first_of("01") != std::string::npos && scan_binary(text, ignored);
}

} // namespace

bool typed_value_fits(const std::string& text, type_word word)
{
    const unsigned size = type_word_size(word);
    const unsigned bits = size * 8;
    const bool signed_type = (word & tw_signed) != 0;
    // Only these sizes store an integer: the parse refuses the others.
    const bool integer_size = size == 1 || size == 2 || size == 4 || size == 8;
    // The notations in the order the parse tries them.
    if (word & tw_character) {
        // One character is one byte; longer text is a hexadecimal byte.
        return text.size() == 1 || !integer_size || unsigned_text_fits(text, 16, bits, signed_type);
    }
    if (word & (tw_hex | tw_octal | tw_unsigned_decimal)) {
        const int base = (word & tw_hex) ? 16 : (word & tw_octal) ? 8 : 10;
        return !integer_size || unsigned_text_fits(text, base, bits, signed_type);
    }
    if (word & tw_signed_decimal)
        return !integer_size || signed_text_fits(text, bits);
    if (word & (tw_float | tw_double | tw_long_double))
        return floating_text_fits(text, (word & tw_float) != 0);
    if (word & tw_binary)
        return !integer_size || binary_text_fits(text, bits);
    return true;
}

bool typed_value_whole(const std::string& text, type_word word)
{
    // The notations in the order the parse tries them.
    if (word & tw_character)
        return text.size() == 1 || unsigned_text_whole(text, 16);
    if (word & (tw_hex | tw_octal | tw_unsigned_decimal))
        return unsigned_text_whole(text, (word & tw_hex) ? 16 : (word & tw_octal) ? 8 : 10);
    if (word & tw_signed_decimal)
        return signed_text_whole(text);
    if (word & (tw_float | tw_double | tw_long_double))
        return floating_text_whole(text, (word & tw_float) != 0);
    if (word & tw_binary)
        return binary_text_whole(text);
    return false;
}

bool format_typed_value(int direction, std::string& text, unsigned char* bytes, type_word word)
{
    if (!bytes)
        return false;
    if (direction == 0)
        return format_value(text, bytes, word);
    return parse_value(text, bytes, word);
}

} // namespace misc
} // namespace tarno
