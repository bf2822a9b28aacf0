// The struct view's display-format commands (41001 to 41011): which notation and
// byte order each one gives a member, and when its menu item is enabled and ticked.
#pragma once
#include "misc/struct_member.h"
#include "misc/type_word.h"
#include "mfc/struct_control/struct_control_resource.h"

namespace tarno {
namespace mfc {
namespace struct_control {

enum : unsigned {
    ID_DISP_FIRST = ID_DISP_CHAR,
    ID_DISP_LAST = ID_DISP_HEX_BIG,
};

inline bool is_display_format_command(unsigned id) { return id >= ID_DISP_FIRST && id <= ID_DISP_LAST; }

// The member's type word (its hex column; 0 when unreadable).
misc::type_word member_type_word(const misc::struct_member& member);

// The word a command makes of `current`: its size and width (bits 24-31, and the
// explicit-width bit that says how to read them) stay; the notation and byte
// order are the command's.
misc::type_word display_format_word(misc::type_word current, unsigned command);

// A member whose shown value a format command may change: plain (not nested)
// and with a value to show.
bool display_format_applies(const misc::struct_member* member);
// Enabled: the command applies and the member's type allows the notation.
bool display_format_enabled(const misc::struct_member* member, unsigned command);
// Ticked: the member's word has the command's notation and, except for the
// character notation, its byte order.
bool display_format_checked(const misc::struct_member& member, unsigned command);

} // namespace struct_control
} // namespace mfc
} // namespace tarno
