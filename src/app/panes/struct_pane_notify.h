// What the struct pane tells the frame (WM_NOTIFY from the pane's window and id).
#pragma once
#include <windows.h>
#include <commctrl.h>

namespace tarno {
namespace xdata {
class XDtMem;
}
} // namespace tarno

namespace dovra {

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

} // namespace dovra
