/*
 * Converts between data bytes and the Shift_JIS text the view draws and takes as input.
 * single_byte_glyph gives one cell's character. run_to_sjis turns a collected EUC-JP, UTF-8 or
 * UCS-2 run into drawable Shift_JIS through the misc charset converters. typed_to_bytes goes the
 * other way for typed text. Converter output is cut at its first zero.
 */
#include "mfc/dovra_wnd/char_text.h"

#include "misc/charset.h"

#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

using namespace tarno::misc;

namespace {

// Stops at the first zero, so the converter's terminator and anything after it never reach the
// text.
std::string until_zero(const std::vector<char>& v)
{
    std::string s;
    for (char c : v) {
        if (c == 0) break;
        s.push_back(c);
    }
    return s;
}

} // namespace

char single_byte_glyph(int mode, unsigned char b)
{
    // EBCDIC bytes are translated first, so the printable test below sees the translated byte.
    if (mode == char_mode_ebcdic) b = ebcdic_table[b];
    if (is_printable(b)) return static_cast<char>(b);
    if (mode == char_mode_sjis && is_halfwidth_katakana(b)) return static_cast<char>(b);
    return '.';
}

bool run_to_sjis(int mode, const std::string& run, std::string& text)
{
    std::vector<char> out;
    bool ok = false;
    if (mode == char_mode_eucjp) {
        ok = eucjp_to_sjis(run.c_str(), out);
    } else if (mode == char_mode_utf8) {
        ok = utf8_to_sjis(run.c_str(), out);
    } else if (mode == char_mode_ucs2) {
        std::vector<char16_t> units;
        // Units are little-endian: the bytes 0x41 0x00 give the unit 0x0041.
        for (size_t i = 0; i + 1 < run.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(run[i]) |
                                                  (static_cast<unsigned char>(run[i + 1]) << 8)));
        // An odd trailing byte becomes a unit of its own, with a zero high byte.
        if (run.size() % 2) units.push_back(static_cast<unsigned char>(run.back()));
        // This zero unit terminates the buffer handed to ucs2_to_sjis.
        units.push_back(0);
        ok = ucs2_to_sjis(units.data(), out);
    }
    if (!ok) return false;
    text = until_zero(out);
    // A conversion that yields only a zero counts as failure, so the caller falls back to single
    // cells.
    if (text.empty()) return false;
    // A control code that converted (U+000A in UCS-2, say) would draw as a box.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
    return true;
}

std::string typed_to_bytes(int mode, const std::string& typed)
{
    if (typed.empty()) return typed;
    std::vector<char> out;
    switch (mode) {
    case char_mode_ebcdic: {
        std::string bytes = typed;
        // Only the first byte is translated to EBCDIC; the remaining bytes are returned as typed.
        bytes[0] = static_cast<char>(ascii_to_ebcdic(static_cast<unsigned char>(bytes[0])));
        return bytes;
    }
    case char_mode_eucjp:
        if (sjis_to_eucjp(typed.c_str(), out)) return until_zero(out);
        return typed;
    case char_mode_utf8:
        if (sjis_to_utf8(typed.c_str(), out)) return until_zero(out);
        return typed;
    case char_mode_ucs2: {
        std::vector<char16_t> units;
        if (!sjis_to_ucs2(typed.c_str(), units)) return typed;
        std::string bytes;
        for (char16_t u : units) {
            if (u == 0) break;
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
        // An empty result falls back to the typed bytes, just as a failed conversion does.
        return bytes.empty() ? typed : bytes;
    }
    default:
        return typed;
    }
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
