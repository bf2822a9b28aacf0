/*
 * Checks the free functions behind the struct view's display-format menu, each on members built in
 * place rather than inside a view. display_format_word is given a type word and a command and must
 * return an exact new word. display_format_enabled and display_format_checked read a member's
 * type, modifiers and value to decide whether an entry is offered and whether it carries a tick.
 */
#include "mfc/struct_control/display_format.h"
#include "misc/struct_definition.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::struct_control;
using tarno::misc::struct_member;

namespace {

// Builds a member with the fixed name "m" and writes its value column directly; the default "12"
// gives it a value, while passing "" makes it a member with no value.
struct_member member_of(const char* type, const char* modifiers, const char* value = "12")
{
    struct_member m({type, "m", modifiers}, nullptr);
    m.columns[struct_member::col_value] = value;
    return m;
}

} // namespace

TEST(DisplayFormat, CommandKeepsSizeAndWidthAndSetsNotationAndOrder)
{
    // In every case the upper sixteen bits of the result equal those of the starting word, and
    // only the low half changes.
    struct {
        unsigned command;
        tarno::misc::type_word from, to;
    } cases[] = {
        {ID_DISP_HEX_BIG, 0x44000402, 0x44000101},
        {ID_DISP_CHAR, 0x11000402, 0x11002001},
        {ID_DISP_HEX_LITTLE, 0x22000101, 0x22000100},
        {ID_DISP_INT_LITTLE, 0x44000100, 0x44000402},
        {ID_DISP_INT_BIG, 0x44000100, 0x44000403},
        {ID_DISP_BIN_BIG, 0x22000100, 0x22001001},
        {ID_DISP_OCT_LITTLE, 0x22000101, 0x22000800},
        {ID_DISP_DEC_BIG, 0x88000402, 0x88000201},
        // An explicit digit count stays a digit count.
        {ID_DISP_HEX_LITTLE, 0x48000105, 0x48000104},
    };
    // Each case must give its exact word; the command is streamed so that a failing case names it.
    for (const auto& c : cases)
        EXPECT_EQ(c.to, display_format_word(c.from, c.command)) << c.command;
}

TEST(DisplayFormat, EnabledOnlyForPlainMembersWithValueAndAllowedNotation)
{
    // Each member here differs from the WORD one in only one respect, so every false result comes
    // from that respect alone.
    const struct_member word = member_of("WORD", "");
    EXPECT_TRUE(display_format_enabled(&word, ID_DISP_HEX_BIG));
    EXPECT_TRUE(display_format_enabled(&word, ID_DISP_INT_LITTLE));
    EXPECT_FALSE(display_format_enabled(&word, ID_DISP_CHAR)); // two-byte types have no character form

    const struct_member byte = member_of("BYTE", "");
    EXPECT_TRUE(display_format_enabled(&byte, ID_DISP_CHAR));

    const struct_member real = member_of("float", "");
    // Even the decimal form is refused for a float, so a known type with a value is not enough on
    // its own.
    EXPECT_FALSE(display_format_enabled(&real, ID_DISP_DEC_LITTLE));

    const struct_member empty = member_of("WORD", "", "");
    EXPECT_FALSE(display_format_enabled(&empty, ID_DISP_HEX_BIG));
    // A null member must be refused rather than read.
    EXPECT_FALSE(display_format_enabled(nullptr, ID_DISP_HEX_BIG));

    struct_member nested = member_of("WORD", "");
    // Attaching a nested definition is the only change from the first WORD member, which was
    // enabled.
    nested.nested.reset(new tarno::misc::struct_definition);
    EXPECT_FALSE(display_format_enabled(&nested, ID_DISP_HEX_BIG));
}

TEST(DisplayFormat, TickFollowsNotationAndByteOrderButCharacterIgnoresOrder)
{
    const struct_member big_hex = member_of("DWORD", "big");
    EXPECT_TRUE(display_format_checked(big_hex, ID_DISP_HEX_BIG));
    EXPECT_FALSE(display_format_checked(big_hex, ID_DISP_HEX_LITTLE));
    EXPECT_FALSE(display_format_checked(big_hex, ID_DISP_DEC_BIG));

    // An int with no modifiers counts as a little-endian integer, so empty modifiers give that
    // order here.
    const struct_member signed_int = member_of("int", "");
    EXPECT_TRUE(display_format_checked(signed_int, ID_DISP_INT_LITTLE));
    EXPECT_FALSE(display_format_checked(signed_int, ID_DISP_INT_BIG));

    // Both the bare "char" modifier and "char:big" must tick the character entry; the modifier is
    // streamed so that a failure names it.
    for (const char* order : {"char", "char:big"}) {
        const struct_member chr = member_of("BYTE", order);
        EXPECT_TRUE(display_format_checked(chr, ID_DISP_CHAR)) << order;
    }
}
