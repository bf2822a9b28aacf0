// The texts the hex view puts on the clipboard: Copy's hex text and Copy with
// addresses' dump. Both are built here without a window, so that the command
// handlers only move them to the clipboard.
#pragma once
#include "xdata/xdt_base.h"

#include <string>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// The control's display settings a dump follows (copy with addresses, print).
struct copy_dump_format {
    unsigned columns = 16;
    unsigned address_digits = 4;
    unsigned group_size = 4;
    int char_mode = 2;
    bool address_shown = true;  // header line and address column
    bool chars_shown = true;    // character column
    unsigned display_offset = 0; // added to every address shown
};

// Bytes first..last (inclusive; last is limited to the used size) as two upper-case
// hex digits each, a space after every group and CR LF after every line of columns
// bytes, counted from position 0. Empty when there is nothing to copy.
std::string copy_hex_text(xdata::XDtBase& data, unsigned first, unsigned last, unsigned group_size,
                          unsigned columns);

// Bytes first..last as a hex dump in whole lines (positions before first and after
// last are blank), lines ending in CR LF, with a header and addresses when the
// address column is shown. Empty when there is nothing to copy.
std::string copy_dump_text(const xdata::XDtBase& data, unsigned first, unsigned last,
                           const copy_dump_format& format);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
