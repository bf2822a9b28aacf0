/*
 * Builds a type_word from a type name and a ":"-separated modifier string. The table row supplies
 * the size, the width and the default notation. Each token is then folded into a separate modifier
 * word, which replaces the row's notation and width wherever it sets them.
 */
#include "misc/type_word.h"

#include "misc/struct_type.h"

#include <cstring>
#include <string>

namespace tarno {
namespace misc {

// "little" adds no bit, so it does not undo an earlier "big". Each format word replaces any
// notation chosen before it.
const struct_modifier struct_modifier_table[] = {
    {"little", 0, false},
    {"l", 0, false},
    {"big", tw_big_endian, false},
    {"b", tw_big_endian, false},
    {"hex", tw_hex, true},
    {"dec", tw_unsigned_decimal, true},
    {"int", tw_signed_decimal, true},
    {"oct", tw_octal, true},
    {"bin", tw_binary, true},
    {"char", tw_character, true},
    {nullptr, 0, false},
};

namespace {

const struct_modifier* find_modifier(const std::string& token)
{
    for (const struct_modifier* m = struct_modifier_table; m->word; ++m)
        if (token == m->word)
            return m;
    return nullptr;
}

// Folds one ":"-separated token into the modifier accumulator.
std::uint32_t fold_token(std::uint32_t m, const std::string& token)
{
    if (const struct_modifier* modifier = find_modifier(token))
        return modifier->flag | (modifier->is_format ? (m & ~std::uint32_t(tw_format_mask)) : m);
    // Other non-numeric tokens are ignored. An empty token, as in "hex::", passes as digits and
    // sets an explicit width of 0.
    if (token.find_first_not_of("0123456789") != std::string::npos)
        return m;
    // The digit count keeps only its low four bits; reduce digit by digit so that
    // a long run of digits cannot overflow.
    unsigned width = 0;
    // For "20" the width is 2, then 20 % 16 = 4.
    for (char c : token)
        width = (width * 10 + unsigned(c - '0')) % 16;
    return (m & ~std::uint32_t(tw_width_mask)) | (std::uint32_t(width) << 24) | tw_explicit_width;
}

} // namespace

type_word parse_type_string(const struct_type* table, const char* type_name, const char* modifiers)
{
    type_word result = 0;
    if (const struct_type* row = find_struct_type(table, type_name ? type_name : ""))
        result = row->size * 0x11000000u + row->default_word;
    if (!modifiers || !*modifiers)
        return result;

    std::uint32_t m = 0;
    const char* p = modifiers;
    for (;;) {
        const char* colon = std::strchr(p, ':');
        std::string token = colon ? std::string(p, colon) : std::string(p);
        m = fold_token(m, token);
        if (!colon)
            break;
        p = colon + 1;
    }
    if (m == 0)
        return result;
    if (m & tw_format_mask)
        result &= ~std::uint32_t(tw_format_mask);
    if (m & tw_explicit_width)
        result &= ~std::uint32_t(tw_width_mask);
    // For DWORD with "big:hex:8", m is 0x08000105 and the row word drops its format and width bits
    // to 0x40000000, giving 0x48000105.
    return m | result;
}

} // namespace misc
} // namespace tarno
