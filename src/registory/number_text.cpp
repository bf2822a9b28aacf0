/*
 * Parses and formats the decimal texts that settings are stored as. Both parsers use one prefix
 * rule: blanks, then one optional sign, then digits up to the first non-digit.
 */
#include "registory/number_text.h"

#include <cstdio>
#include <limits>

namespace tarno {
namespace registory {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips blanks and a sign; tells whether the sign was a minus.
const char* skip_prefix(const char* p, bool& negative)
{
    while (is_blank(*p))
        ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return p;
}

} // namespace

long parse_long_text(const char* text)
{
    if (!text)
        return 0;
    bool negative;
    const char* p = skip_prefix(text, negative);
    const unsigned long long limit = 0xFFFFFFFFull;
    unsigned long long magnitude = 0;
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!saturated) {
            magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
            // The magnitude is tracked against 32 bits; once "4294967296" passes the limit it
            // stays saturated and the remaining digits are skipped.
            if (magnitude > limit)
                saturated = true;
        }
    }
    // A saturated magnitude is not negated, so "-4294967296" gives the same all-ones bits as
    // "4294967296", while "-5" gives 0 - 5, the bits of -5 where long is 32 bits.
    unsigned long bits = saturated ? 0xFFFFFFFFul : static_cast<unsigned long>(magnitude);
    if (negative && !saturated)
        bits = 0ul - bits;
    return static_cast<long>(bits);
}

int64 parse_int64_text(const char* text)
{
    if (!text)
        return 0;
    bool negative;
    const char* p = skip_prefix(text, negative);
    // Accumulated towards the negative side, which has room for the minimum.
    const int64 min = std::numeric_limits<int64>::min();
    int64 value = 0;
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (saturated)
            continue;
        int digit = *p - '0';
        // Stops before value * 10 - digit would pass the minimum, and division truncating toward
        // zero makes the bound exact: with 922337203685477580 accumulated, a last digit 8 lands on
        // min itself and a digit 9 saturates.
        if (value < (min + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (saturated)
        return negative ? min : std::numeric_limits<int64>::max();
    // A positive text that reached min, such as "9223372036854775808", answers max.
    if (!negative)
        return value == min ? std::numeric_limits<int64>::max() : -value;
    return value;
}

bool has_value_text(const std::string& text)
{
    for (char c : text)
        if (!is_blank(c))
            return true;
    return false;
}

std::string format_long(long value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", value);
    return buf;
}

std::string format_int64(int64 value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", value);
    return buf;
}

} // namespace registory
} // namespace tarno
