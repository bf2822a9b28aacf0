/*
 * Turns clipboard or typed text into the bytes a paste inserts. The text is first cut at its first
 * zero. paste_bytes then either reads runs of hex digits through xdata's hex text parser, or
 * converts the Shift_JIS text to the character mode's bytes with text_to_bytes, falling back to
 * the raw text. paste_probe runs the hex reading on a bounded head of the text to decide whether
 * paste is offered.
 */
#include "mfc/dovra_wnd/copy_paste.h"

#include "misc/charset.h"
#include "xdata/hex_text_parse.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

using namespace tarno::misc;

namespace {

// When the text has no zero, find returns npos and substr keeps the whole text.
std::string until_zero(const std::string& text) { return text.substr(0, text.find('\0')); }

void append_until_zero(const std::vector<char>& converted, std::vector<unsigned char>& bytes)
{
    for (char c : converted) {
        if (c == 0) break;
        bytes.push_back(static_cast<unsigned char>(c));
    }
}

} // namespace

std::vector<unsigned char> paste_hex_bytes(const std::string& text)
{
    std::vector<unsigned char> bytes;
    xdata::parse_hex_text(until_zero(text).c_str(), bytes);
    return bytes;
}

bool text_to_bytes(int char_mode, const std::string& text, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const std::string s = until_zero(text);
    if (s.empty()) return false;
    std::vector<char> converted;
    switch (char_mode) {
    case char_mode_ebcdic:
        // Each byte is translated on its own, so a double-byte Shift_JIS character becomes two
        // separately translated bytes.
        for (char c : s) bytes.push_back(ascii_to_ebcdic(static_cast<unsigned char>(c)));
        break;
    case char_mode_eucjp:
        if (sjis_to_eucjp(s.c_str(), converted)) append_until_zero(converted, bytes);
        break;
    case char_mode_utf8:
        if (sjis_to_utf8(s.c_str(), converted)) append_until_zero(converted, bytes);
        break;
    case char_mode_ucs2: {
        std::vector<char16_t> units;
        if (!sjis_to_ucs2(s.c_str(), units)) break;
        for (char16_t u : units) {
            if (u == 0) break;
            // Low byte first: the unit 0x3042 is stored as 0x42 0x30.
            bytes.push_back(static_cast<unsigned char>(u & 0xFF));
            bytes.push_back(static_cast<unsigned char>(u >> 8));
        }
        break;
    }
    default:
        bytes.assign(s.begin(), s.end());
        break;
    }
    return !bytes.empty();
}

std::vector<unsigned char> paste_bytes(const std::string& text, bool as_characters, int char_mode)
{
    if (!as_characters) return paste_hex_bytes(text);
    std::vector<unsigned char> bytes;
    // When conversion fails or yields nothing, the text's own bytes up to its first zero are
    // pasted instead.
    if (!text_to_bytes(char_mode, text, bytes)) {
        const std::string s = until_zero(text);
        bytes.assign(s.begin(), s.end());
    }
    return bytes;
}

bool paste_probe(const std::string& text)
{
    // A text longer than 1024 is probed only by its first 1023 characters, which bounds the cost
    // of deciding whether paste is offered.
    const std::string head = text.size() > 1024 ? text.substr(0, 1023) : text;
    return !paste_hex_bytes(head).empty();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
