/*
 * Holds the built-in type table and its lookups. find_struct_type walks a table to its empty-named
 * end row, and default_type_converter turns a member's hex type-word column back into a type_word
 * before format_typed_value converts between text and bytes. parse_type_string adds each row's
 * size to its default word.
 */
#include "misc/struct_type.h"

#include "misc/typed_value.h"

namespace tarno {
namespace misc {

namespace {
// Allowed-modifier masks built from tw_ bits: floating rows allow big-endian and tw_float; integer
// rows allow big-endian and the hex, both decimal, octal and binary bits (0x1F00); one-byte rows
// also allow tw_character.
const std::uint32_t floating = 0x4001;
const std::uint32_t one_byte = 0x3F01;
const std::uint32_t integer = 0x1F01;
} // namespace

// The last column is the default word: 0x402 is signed decimal with tw_signed, 0x200 unsigned
// decimal, 0x100 hex, 0x102 hex with tw_signed. "long double" has size 8 because format_value
// reads it as an 8-byte double.
const struct_type struct_type_table[] = {
    {"double", 8, default_type_converter, floating, 0x8000},
    {"long double", 8, default_type_converter, floating, 0x10000},
    {"float", 4, default_type_converter, floating, 0x4000},
    {"char", 1, default_type_converter, one_byte, 0x402},
    {"signed char", 1, default_type_converter, one_byte, 0x402},
    {"unsigned char", 1, default_type_converter, one_byte, 0x200},
    {"BYTE", 1, default_type_converter, one_byte, 0x100},
    {"short", 2, default_type_converter, integer, 0x402},
    {"signed short", 2, default_type_converter, integer, 0x402},
    {"unsigned short", 2, default_type_converter, integer, 0x200},
    {"WORD", 2, default_type_converter, integer, 0x100},
    {"SHORT", 2, default_type_converter, integer, 0x102},
    {"USHORT", 2, default_type_converter, integer, 0x100},
    {"long", 4, default_type_converter, integer, 0x402},
    {"signed long", 4, default_type_converter, integer, 0x402},
    {"unsigned long", 4, default_type_converter, integer, 0x200},
    {"DWORD", 4, default_type_converter, integer, 0x100},
    {"LONG", 4, default_type_converter, integer, 0x102},
    {"ULONG", 4, default_type_converter, integer, 0x100},
    {"int", 4, default_type_converter, integer, 0x402},
    {"signed int", 4, default_type_converter, integer, 0x402},
    {"unsigned int", 4, default_type_converter, integer, 0x200},
    {"INT", 4, default_type_converter, integer, 0x102},
    {"UINT", 4, default_type_converter, integer, 0x100},
    {"__int64", 8, default_type_converter, integer, 0x402},
    {"signed __int64", 8, default_type_converter, integer, 0x402},
    {"unsigned __int64", 8, default_type_converter, integer, 0x200},
    {"long long", 8, default_type_converter, integer, 0x402},
    {"signed long long", 8, default_type_converter, integer, 0x402},
    {"unsigned long long", 8, default_type_converter, integer, 0x200},
    {"LONGLONG", 8, default_type_converter, integer, 0x102},
    {"ULONGLONG", 8, default_type_converter, integer, 0x100},
    {"QWORD", 8, default_type_converter, integer, 0x100},
    {"", 0, nullptr, 0, 0},
};

const struct_type* find_struct_type(const struct_type* table, const std::string& name)
{
    // Matching is exact and case-sensitive, so "dword" finds nothing. An empty name never matches,
    // since the loop stops at the first empty-named row.
    for (const struct_type* row = table ? table : struct_type_table; row->name && *row->name; ++row)
        if (name == row->name)
            return row;
    return nullptr;
}

bool is_builtin_type(const char* type_name)
{
    // A null name gives false without a lookup; only the built-in table is searched.
    return type_name && find_struct_type(nullptr, type_name) != nullptr;
}

type_word type_word_from_hex(const std::string& type_word_hex)
{
    type_word word = 0;
    // Empty text or a leading blank gives 0. Each digit shifts four bits in, so "44000100" gives
    // 0x44000100, and digits past the eighth push the oldest ones out of the 32-bit word.
    for (char c : type_word_hex) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            break;
        word = (word << 4) | digit;
    }
    return word;
}

bool default_type_converter(int direction, std::string& text, unsigned char* bytes,
                            const std::string& type_word_hex)
{
    // The hex column is decoded again on every call, and null bytes make the conversion return
    // false.
    return format_typed_value(direction, text, bytes, type_word_from_hex(type_word_hex));
}

} // namespace misc
} // namespace tarno
