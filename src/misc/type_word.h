// The 32-bit descriptor of a typed value: byte order, notation, display width and
// element size, and the type strings ("DWORD" with "big:hex:8") that build one.
#pragma once
#include <cstdint>

namespace tarno {
namespace misc {

struct struct_type;

typedef std::uint32_t type_word;

// Bits of a type_word.
enum : std::uint32_t {
    tw_big_endian = 0x1,
    tw_signed = 0x2,
    tw_explicit_width = 0x4, // bits 24-27 are a digit count, not a byte count
    tw_hex = 0x100,
    tw_unsigned_decimal = 0x200,
    tw_signed_decimal = 0x400,
    tw_octal = 0x800,
    tw_binary = 0x1000,
    tw_character = 0x2000,
    tw_float = 0x4000,
    tw_double = 0x8000,
    tw_long_double = 0x10000,
    tw_format_mask = 0x000FFF00, // bits 8-19
    tw_width_mask = 0x0F000000,
    tw_size_mask = 0xF0000000,
};

inline unsigned type_word_size(type_word w) { return w >> 28; }
inline unsigned type_word_width(type_word w) { return (w >> 24) & 0xF; }

// One row of the modifier words; the table ends with a null word.
struct struct_modifier {
    const char* word;
    std::uint32_t flag;
    bool is_format;
};
extern const struct_modifier struct_modifier_table[];

// The word of a type name (looked up exactly in `table`, or in the built-in table
// when null) with the ":"-separated modifier words and width folded in. 0 when the
// name is unknown and no modifier applies.
type_word parse_type_string(const struct_type* table, const char* type_name, const char* modifiers);

} // namespace misc
} // namespace tarno
