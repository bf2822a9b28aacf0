// What the struct pane tells the frame (WM_NOTIFY from the pane's window and id).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>

namespace tarno {
namespace xdata {
class XDtMem;
}
} // namespace tarno

namespace tarno {
namespace misc {
struct struct_member;
}
} // namespace tarno

namespace dovra {

class struct_instance_list;

const UINT SPN_WRITE_DATA = 5;      // write_data_notify
const UINT SPN_SHOW_RANGE = 32;     // show_range_notify
const UINT SPN_ANALYZE_CURSOR = 33; // a plain header

// Show the struct's bytes as the struct highlight and the member's as the selection;
// a range whose last is below its first is none.
struct show_range_notify {
    NMHDR header;
    unsigned struct_first;
    unsigned struct_last;
    unsigned member_first;
    unsigned member_last;
};

// Write the block's bytes into the view's data at offset. The frame says whether
// it did: a refused write leaves the pane to show the data's value again.
struct write_data_notify {
    NMHDR header;
    tarno::xdata::XDtMem* block;
    unsigned offset;
    bool written;
};

// How a pane sends a notification to its frame (the sender fields are filled in).
using struct_pane_sender = std::function<LRESULT(UINT code, NMHDR* header)>;

// SPN_SHOW_RANGE with the struct's bytes now analysed and `selected`'s bytes inside
// them (none for null); nothing when no byte was analysed.
void send_struct_ranges(const struct_instance_list& structs, const tarno::misc::struct_member* selected,
                        const struct_pane_sender& send);
// SPN_SHOW_RANGE with both ranges none: the view shows no struct and no member.
void send_no_struct_ranges(const struct_pane_sender& send);
// The end of a value edit: the edited member's own bytes go to the frame as
// SPN_WRITE_DATA when they can. False when the value text did not change, so
// there is nothing to show again.
bool send_value_edit(const struct_instance_list& structs, const tarno::misc::struct_member* member,
                     const struct_pane_sender& send);

} // namespace dovra
