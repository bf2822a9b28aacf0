/*
 * Converts text between UTF-8, UTF-16, Shift JIS (code page 932) and EUC-JP, writing a
 * 0-terminated result into a vector. Shift JIS and EUC-JP map into each other through JIS row/cell
 * arithmetic. Shift JIS and UCS-2 convert with the C runtime's multibyte functions under the
 * "Japanese" locale. The UTF-8 to Shift JIS conversions go both ways through UTF-16. Every public
 * function returns false for null or empty input and leaves the output untouched then.
 */
#include "misc/charset.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarno {
namespace misc {

namespace {

typedef unsigned char byte;

// ---- JIS X 0208 arithmetic of code page 932 ----

bool sjis_to_jis(byte lead, byte trail, byte& row, byte& cell)
{
    if (!is_sjis_lead(lead) || !is_sjis_trail(trail))
        return false;
    // Leads 0x81-0x9F and 0xE0 onwards map to consecutive row pairs. Worked example: lead 0x88 and
    // trail 0x9F give b 7, row 0x30 and cell 0x21.
    int b = lead < 0xA0 ? lead - 0x81 : lead - 0xC1;
    int r, c;
    if (trail < 0x9F) {
        r = 2 * b + 0x21;
        // Trails above 0x7E subtract one more, closing the gap where 0x7F is not a trail.
        c = trail - 0x1F - (trail > 0x7E ? 1 : 0);
    } else {
        r = 2 * b + 0x22;
        c = trail - 0x7E;
    }
    // A pair outside rows and cells 0x21-0x7E has no JIS position and is rejected.
    if (r < 0x21 || r > 0x7E || c < 0x21 || c > 0x7E)
        return false;
    row = static_cast<byte>(r);
    cell = static_cast<byte>(c);
    return true;
}

// row and cell lie in 0x21-0x7E.
void jis_to_sjis(byte row, byte cell, byte& lead, byte& trail)
{
    int b = row - 0x21;
    // This reverses sjis_to_jis: row 0x30 and cell 0x21 give lead 0x88 and trail 0x9F.
    lead = static_cast<byte>(b < 0x3E ? (b >> 1) + 0x81 : (b >> 1) + 0xC1);
    if (row & 1)
        trail = static_cast<byte>(cell < 0x60 ? cell + 0x1F : cell + 0x20);
    else
        trail = static_cast<byte>(cell + 0x7E);
}

bool is_euc_byte(byte b) { return b >= 0xA1 && b <= 0xFE; }

void put(std::vector<char>& out, int b) { out.push_back(static_cast<char>(b)); }

size_t length16(const char16_t* units)
{
    size_t n = 0;
    while (units[n])
        ++n;
    return n;
}

// The runtime's multibyte routines follow the process locale; these conversions
// are defined by code page 932, which "Japanese" selects. Switching is slow and
// the dump converts unit by unit, so it is skipped while the locale is unchanged.
void use_japanese_locale()
{
    // Holds the name the runtime returned for "Japanese". An empty name, after a failed switch,
    // makes the next call try again.
    static std::string japanese;
    const char* current = std::setlocale(LC_ALL, nullptr);
    if (!japanese.empty() && current && japanese == current)
        return;
    const char* set = std::setlocale(LC_ALL, "Japanese");
    japanese = set ? set : "";
}

} // namespace

bool utf8_to_utf16(const char* text, std::vector<char16_t>& units)
{
    if (!text || !*text)
        return false;
    const byte* s = reinterpret_cast<const byte*>(text);
    const size_t n = std::strlen(text);
    units.clear();
    units.reserve(n + 1);
    // Bytes missing at the end read as 0; the walk never passes the terminator.
    auto at = [&](size_t i) -> unsigned { return i < n ? s[i] : 0u; };
    size_t i = 0;
    while (i < n) {
        // Worked example: bytes C3 A9 give ((0x03) << 6) | 0x29 = 0xE9, and i moves by 2.
        unsigned c = s[i];
        if (c < 0x80) {
            units.push_back(static_cast<char16_t>(c));
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            units.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (at(i + 1) & 0x3F)));
            i += 2;
        } else {
            units.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) |
                                                  (at(i + 2) & 0x3F)));
            i += 3;
        }
    }
    // The units end with a 0 terminator, as length16 and the UCS-2 conversion expect.
    units.push_back(0);
    return true;
}

bool utf16_to_utf8(const char16_t* units, std::vector<char>& text)
{
    if (!units || !*units)
        return false;
    text.clear();
    for (const char16_t* p = units; *p; ++p) {
        unsigned u = *p;
        if (u < 0x80) {
            put(text, u);
        } else if (u < 0x800) {
            // Worked example: 0xE9 is written as C3 A9.
            put(text, 0xC0 | (u >> 6));
            put(text, 0x80 | (u & 0x3F));
        } else {
            put(text, 0xE0 | (u >> 12));
            put(text, 0x80 | ((u >> 6) & 0x3F));
            put(text, 0x80 | (u & 0x3F));
        }
    }
    put(text, 0);
    return true;
}

bool sjis_to_eucjp(const char* text, std::vector<char>& out)
{
    if (!text || !*text)
        return false;
    const byte* s = reinterpret_cast<const byte*>(text);
    const size_t n = std::strlen(text);
    out.clear();
    bool failed = false;
    size_t i = 0;
    while (i < n) {
        byte c = s[i];
        if (is_sjis_lead(c)) {
            if (i + 1 == n) {
                // A lead byte without its trail cannot be converted.
                put(out, c);
                failed = true;
                break;
            }
            byte row, cell;
            if (sjis_to_jis(c, s[i + 1], row, cell)) {
                // EUC-JP sets the high bit of the JIS row and cell.
                put(out, row | 0x80);
                put(out, cell | 0x80);
            } else {
                // An unmappable pair is copied unchanged and the rest is still converted, but the
                // result is false.
                put(out, c);
                put(out, s[i + 1]);
                failed = true;
            }
            i += 2;
        } else if (is_halfwidth_katakana(c)) {
            // EUC-JP writes half-width katakana as single-shift 2 plus the byte.
            put(out, 0x8E);
            put(out, c);
            i += 1;
        } else {
            put(out, c);
            // A final single byte marks failure when is_printable rejects it.
            if (i + 1 == n && !is_printable(c))
                failed = true;
            i += 1;
        }
    }
    put(out, 0);
    return !failed;
}

bool eucjp_to_sjis(const char* text, std::vector<char>& out)
{
    if (!text || !*text)
        return false;
    const byte* s = reinterpret_cast<const byte*>(text);
    const size_t n = std::strlen(text);
    out.clear();
    bool failed = false;
    size_t i = 0;
    while (i < n) {
        byte c = s[i];
        if (is_euc_byte(c) || c == 0x8E) {
            if (i + 1 == n) {
                put(out, c);
                failed = true;
                break;
            }
            byte t = s[i + 1];
            if (is_euc_byte(c) && is_euc_byte(t)) {
                byte lead, trail;
                // Clearing the high bit gives back the JIS row and cell.
                jis_to_sjis(c - 0x80, t - 0x80, lead, trail);
                put(out, lead);
                put(out, trail);
            } else if (c == 0x8E && is_halfwidth_katakana(t)) {
                // A space keeps the two-byte width of the character on screen.
                put(out, 0x20);
                put(out, t);
            } else {
                put(out, c);
                put(out, t);
                failed = true;
            }
            i += 2;
        } else {
            put(out, c);
            if (i + 1 == n && !is_printable(c))
                failed = true;
            i += 1;
        }
    }
    put(out, 0);
    return !failed;
}

bool sjis_to_ucs2(const char* text, std::vector<char16_t>& units)
{
    if (!text || !*text)
        return false;
    use_japanese_locale();
    const size_t n = std::strlen(text);
    units.clear();
    // Resets the conversion state before the walk.
    std::mbtowc(nullptr, nullptr, 0);
    const byte* s = reinterpret_cast<const byte*>(text);
    for (size_t i = 0; i < n;) {
        // Some runtimes turn a broken or unassigned pair into U+30FB instead of
        // failing; only 81 45 really stands for that character.
        const bool pair = is_sjis_lead(s[i]);
        wchar_t wide = 0;
        int used = -1;
        // A lead byte without a valid trail leaves used at -1, which fails below.
        if (!pair || (i + 1 < n && is_sjis_trail(s[i + 1])))
            used = std::mbtowc(&wide, text + i, n - i);
        const bool default_char = wide == 0x30FB && !(pair && s[i] == 0x81 && s[i + 1] == 0x45);
        // A character above 0xFFFF cannot be one UCS-2 unit, so it fails too.
        if (used <= 0 || default_char || static_cast<unsigned long>(wide) > 0xFFFF) {
            // On failure only a lone terminator is left in the output.
            units.assign(1, 0);
            return false;
        }
        units.push_back(static_cast<char16_t>(wide));
        i += static_cast<size_t>(used);
    }
    units.push_back(0);
    return true;
}

bool ucs2_to_sjis(const char16_t* units, std::vector<char>& text)
{
    if (!units || !*units)
        return false;
    use_japanese_locale();
    const char16_t* p = units;
    // A leading byte-order mark in either order is not converted.
    if (*p == 0xFEFF || *p == 0xFFFE)
        ++p;
    text.clear();
    bool failed = false;
    std::wctomb(nullptr, 0);
    for (; *p; ++p) {
        char bytes[MB_LEN_MAX];
        int made = std::wctomb(bytes, static_cast<wchar_t>(*p));
        // An unconvertible unit is dropped while the rest is still converted; the result becomes
        // false.
        if (made <= 0) {
            failed = true;
            continue;
        }
        text.insert(text.end(), bytes, bytes + made);
    }
    // If nothing converted, the call fails even without a bad unit.
    failed = failed || text.empty();
    put(text, 0);
    return !failed;
}

bool sjis_to_utf8(const char* text, std::vector<char>& out)
{
    if (!text || !*text)
        return false;
    std::vector<char16_t> units;
    if (!sjis_to_ucs2(text, units)) {
        // On failure out holds only a terminator.
        out.assign(1, 0);
        return false;
    }
    return utf16_to_utf8(units.data(), out);
}

bool utf8_to_sjis(const char* text, std::vector<char>& out)
{
    if (!text || !*text)
        return false;
    std::vector<char16_t> units;
    // The result is not checked because text is known to be non-empty here.
    utf8_to_utf16(text, units);
    // A sequence decoding to U+0000 would end the unit text early and hide the rest.
    const bool cut = length16(units.data()) + 1 < units.size();
    if (!units[0]) {
        out.assign(1, 0);
        return false;
    }
    // After a cut the leading part is still written to out, but the call returns false.
    return ucs2_to_sjis(units.data(), out) && !cut;
}

} // namespace misc
} // namespace tarno
