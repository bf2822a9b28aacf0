// Reading S-record and Intel HEX text fast: finding where a line ends and decoding
// runs of hex digit pairs, 16 characters per step with SSE2 where the processor
// allows, one at a time otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tarno {
namespace misc {

// What decode_record returns for a line it leaves to the full parse.
const uint32_t hex_record_refused = ~0u;

struct hex_reader {
    // The first zero, CR or LF at or after p. The vector form reads up to 15 bytes
    // past it, so the text must be followed by at least 16 readable bytes.
    const char* (*line_end)(const char* p);
    // Bytes of the n at p before the first Ctrl-Z (0x1A), or n.
    size_t (*before_text_end)(const char* p, size_t n);
    // Decodes count digit pairs at text into out and returns the sum of the pair
    // values. Each digit has the value rom_hex_digit gives it, so a pair holding a
    // character that is not a hex digit may exceed 255: out keeps the low 8 bits and
    // the sum adds the whole value.
    uint32_t (*decode)(const unsigned char* text, uint32_t count, unsigned char* out);
    // The common record at once: its digit pairs fill text[first, length), the
    // characters before first being checked by the caller. When every character in
    // text[first, length) is at least a blank and below 0x80 (so no zero, CR or LF
    // ends the line early), text[length] is CR or LF and every pair is two hex digits'
    // worth (at most 255), decodes the pairs into out and returns their sum; else
    // returns hex_record_refused, leaving the line to the full parse. Reads up to 15
    // bytes past text[length] and writes up to 7 bytes past the last pair. Null in
    // the portable reader, which parses every line in full.
    uint32_t (*decode_record)(const unsigned char* text, uint32_t first, uint32_t length, unsigned char* out);
};

// The portable reader, which reads nothing past the line end.
const hex_reader& portable_hex_reader();
// The fastest reader the processor allows now; choose once per file.
const hex_reader& choose_hex_reader();

} // namespace misc
} // namespace tarno
