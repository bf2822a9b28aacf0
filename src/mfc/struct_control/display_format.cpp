/*
 * Maps each display-format command to the notation and byte-order bits of a member's type word,
 * and decides from that word whether the command's menu item is enabled and ticked.
 * display_format_word builds the new word that the struct view writes back in hex, and
 * member_type_word reads it again for the tick.
 */
#include "mfc/struct_control/display_format.h"

#include <cstdlib>

namespace tarno {
namespace mfc {
namespace struct_control {

namespace {

// Notation bits a command sets, and the modifier flag the member's type must allow.
struct format_command {
    misc::type_word bits;
    std::uint32_t modifier;
};

// Unknown ids give {0, 0}, which leaves the item disabled and unticked. The signed command adds
// tw_signed but is checked by tw_signed_decimal alone.
format_command command_format(unsigned command)
{
    switch (command) {
    case ID_DISP_CHAR:
        return {misc::tw_character, misc::tw_character};
    case ID_DISP_BIN_LITTLE:
    case ID_DISP_BIN_BIG:
        return {misc::tw_binary, misc::tw_binary};
    case ID_DISP_OCT_LITTLE:
    case ID_DISP_OCT_BIG:
        return {misc::tw_octal, misc::tw_octal};
    case ID_DISP_DEC_LITTLE:
    case ID_DISP_DEC_BIG:
        return {misc::tw_unsigned_decimal, misc::tw_unsigned_decimal};
    case ID_DISP_INT_LITTLE:
    case ID_DISP_INT_BIG:
        return {misc::tw_signed_decimal | misc::tw_signed, misc::tw_signed_decimal};
    case ID_DISP_HEX_LITTLE:
    case ID_DISP_HEX_BIG:
        return {misc::tw_hex, misc::tw_hex};
    default:
        return {0, 0};
    }
}

// Odd ids are the big-endian ones (41003, 41005 and so on); 41001 is odd as well, so the character
// command also sets the big-endian bit, which display_format_checked ignores for it.
bool command_is_big(unsigned command) { return (command & 1) != 0; }

} // namespace

misc::type_word member_type_word(const misc::struct_member& member)
{
    if (member.columns.size() <= misc::struct_member::col_type_word)
        return 0;
    return static_cast<misc::type_word>(
        std::strtoul(member.columns[misc::struct_member::col_type_word].c_str(), nullptr, 16));
}

misc::type_word display_format_word(misc::type_word current, unsigned command)
{
    // Example: a word with hex and big-endian bits given 41006 keeps its size and width bits,
    // drops both, and gains tw_unsigned_decimal only.
    misc::type_word word = current & (misc::tw_size_mask | misc::tw_width_mask | misc::tw_explicit_width);
    word |= command_format(command).bits;
    if (command_is_big(command))
        word |= misc::tw_big_endian;
    return word;
}

bool display_format_applies(const misc::struct_member* member)
{
    return member && !member->nested && member->columns.size() > misc::struct_member::col_value &&
           !member->columns[misc::struct_member::col_value].empty();
}

bool display_format_enabled(const misc::struct_member* member, unsigned command)
{
    const format_command format = command_format(command);
    return format.modifier && display_format_applies(member) && member->allows_format(format.modifier);
}

bool display_format_checked(const misc::struct_member& member, unsigned command)
{
    const format_command format = command_format(command);
    const misc::type_word word = member_type_word(member);
    if (!format.modifier || !(word & format.modifier))
        return false;
    if (command == ID_DISP_CHAR)
        return true;
    return ((word & misc::tw_big_endian) != 0) == command_is_big(command);
}

} // namespace struct_control
} // namespace mfc
} // namespace tarno
