// Character modes of the byte display and the conversions between the data's
// encodings and Shift_JIS (code page 932), the encoding of the user interface.
//
// Every routine takes a zero-terminated text and fills a caller-owned vector,
// zero-terminated as well. A null or empty text gives false and leaves the
// vector as it was.
#pragma once
#include <vector>

namespace tarno {
namespace misc {

// How bytes are shown as characters and how typed text becomes bytes.
enum char_mode {
    char_mode_ascii = 0,
    char_mode_ebcdic = 1,
    char_mode_sjis = 2,
    char_mode_eucjp = 3,
    char_mode_utf8 = 4,
    char_mode_ucs2 = 5,     // little-endian 16-bit units
    char_mode_gradation = 6 // colours only; text output treats it as ASCII
};

// EBCDIC byte -> ASCII/Latin byte; a permutation, so its inverse maps typed ASCII back.
extern const unsigned char ebcdic_table[256];
unsigned char ascii_to_ebcdic(unsigned char ascii);

// ---- UTF-8 and UTF-16, no validation (always true for a non-empty text) ----
// At most three bytes per character; bytes missing at the end count as 0.
bool utf8_to_utf16(const char* text, std::vector<char16_t>& units);
// Every unit, surrogates included, on its own: one, two or three bytes.
bool utf16_to_utf8(const char16_t* units, std::vector<char>& text);

// ---- Shift_JIS and EUC-JP, by the JIS X 0208 arithmetic ----
// False when any character does not convert or the text ends in a byte that
// cannot stand alone; the output is terminated either way.
bool sjis_to_eucjp(const char* text, std::vector<char>& out);
bool eucjp_to_sjis(const char* text, std::vector<char>& out);

// ---- Through the runtime's code page 932 conversion ----
// Both switch the runtime's locale to "Japanese" for the whole process.
bool sjis_to_ucs2(const char* text, std::vector<char16_t>& units);
// A leading byte-order mark is skipped; false when any unit does not convert.
bool ucs2_to_sjis(const char16_t* units, std::vector<char>& text);
bool sjis_to_utf8(const char* text, std::vector<char>& out);
bool utf8_to_sjis(const char* text, std::vector<char>& out);

// ---- Byte classes shared by the display code ----
inline bool is_printable(unsigned char b) { return b >= 0x20 && b <= 0x7E; }
inline bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool is_sjis_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
inline bool is_halfwidth_katakana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

} // namespace misc
} // namespace tarno
