#include "xdata/hex_text_parse.h"

namespace tarno {
namespace xdata {

namespace {

// Value of each hex digit, -1 for every other character.
struct digit_table {
    signed char value[256];
    digit_table()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = static_cast<signed char>(10 + i);
            value['A' + i] = static_cast<signed char>(10 + i);
        }
    }
};

const digit_table digits;

inline int digit(const unsigned char* p) { return digits.value[*p]; }
inline bool is_x(unsigned char c) { return c == 'x' || c == 'X'; }

void parse_run(const unsigned char* p, const unsigned char* end, std::vector<unsigned char>& bytes)
{
    if (end - p >= 2 && p[0] == '0' && is_x(p[1]))
        p += 2;
    if ((end - p) % 2 == 1) {
        bytes.push_back(static_cast<unsigned char>(digit(p)));
        ++p;
    }
    int high = -1;
    for (; p < end; ++p) {
        int v = digit(p);
        if (v < 0) {
            high = -1;
        } else if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<unsigned char>(high << 4 | v));
            high = -1;
        }
    }
}

} // namespace

void parse_hex_text(const char* text, std::vector<unsigned char>& bytes)
{
    if (!text)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (;;) {
        while (*p && digit(p) < 0)
            ++p;
        if (!*p)
            return;
        const unsigned char* start = p++;
        // An x right after the first digit belongs to the run (a 0x prefix, or a byte
        // break after a lone digit).
        if (is_x(*p))
            ++p;
        while (digit(p) >= 0)
            ++p;
        parse_run(start, p, bytes);
    }
}

} // namespace xdata
} // namespace tarno
