// Rows of a type table: a type name with its size, converter, allowed modifiers
// and default type word. The built-in table serves every struct definition unless
// the definition names another one.
#pragma once
#include "misc/type_word.h"

#include <cstdint>
#include <string>

namespace tarno {
namespace misc {

// Converts between text and bytes: direction 0 formats the bytes into the text,
// any other direction parses the text into the bytes. The type word arrives as hex
// text (a struct member's type-word column).
typedef bool (*type_converter)(int direction, std::string& text, unsigned char* bytes,
                               const std::string& type_word_hex);

// A table is an array of rows ended by a row with an empty (or null) name.
struct struct_type {
    const char* name;
    std::uint32_t size;
    type_converter converter;
    std::uint32_t allowed_modifiers; // tested against modifier flags
    std::uint32_t default_word;
};

// The 33 built-in rows, constant from program start.
extern const struct_type struct_type_table[];

// The row named exactly `name` in `table` (the built-in table when null), or null.
const struct_type* find_struct_type(const struct_type* table, const std::string& name);
bool is_builtin_type(const char* type_name);

// The type word of a member's type-word column: hex digits up to the first other
// character.
type_word type_word_from_hex(const std::string& type_word_hex);

// Reads the type word from hex text (type_word_from_hex) and converts with
// format_typed_value.
bool default_type_converter(int direction, std::string& text, unsigned char* bytes,
                            const std::string& type_word_hex);

} // namespace misc
} // namespace tarno
