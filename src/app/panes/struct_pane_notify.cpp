/*
 * Turns the struct list's state into WM_NOTIFY messages through a sender the caller supplies. The
 * current struct and member ranges go out as SPN_SHOW_RANGE, and a finished value edit's bytes go
 * out as SPN_WRITE_DATA.
 */
#include "app/panes/struct_pane_notify.h"

#include "app/panes/struct_instance_list.h"
#include "xdata/xdt_mem.h"

namespace dovra {

namespace {

void send_ranges(const offset_range& whole, const offset_range& member, const struct_pane_sender& send)
{
    show_range_notify notify = {};
    notify.struct_first = whole.first;
    notify.struct_last = whole.last;
    notify.member_first = member.first;
    notify.member_last = member.last;
    send(SPN_SHOW_RANGE, &notify.header);
}

} // namespace

void send_struct_ranges(const struct_instance_list& structs, const tarno::misc::struct_member* selected,
                        const struct_pane_sender& send)
{
    offset_range whole, member;
    if (structs.ranges(selected, whole, member))
        send_ranges(whole, member, send);
}

void send_no_struct_ranges(const struct_pane_sender& send)
{
    // Default ranges have last below first, so both read as none.
    send_ranges(offset_range(), offset_range(), send);
}

bool send_value_edit(const struct_instance_list& structs, const tarno::misc::struct_member* member,
                     const struct_pane_sender& send)
{
    std::vector<unsigned char> bytes;
    unsigned at = 0;
    if (!structs.end_edit(member, bytes, at))
        return false;
    if (!bytes.empty()) {
        // The block and the notify live in this call, so the frame may use notify.block only
        // during send.
        tarno::xdata::XDtMem block(static_cast<unsigned>(bytes.size()));
        block.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
        write_data_notify notify = {};
        notify.block = &block;
        notify.offset = at;
        send(SPN_WRITE_DATA, &notify.header);
    }
    return true;
}

} // namespace dovra
