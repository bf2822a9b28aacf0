// The printout of the hex view's data: page set-up from the printer's metrics,
// the split of a range into dump lines and pages, and the text of each line.
// Units are those of the printer's MM_LOMETRIC mapping (0.1 mm).
#pragma once
#include "mfc/dovra_wnd/copy_text.h"

#include <cstdint>
#include <string>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// What the printer reports (GetDeviceCaps).
struct print_device {
    int physical_offset_x = 0; // PHYSICALOFFSETX
    int physical_offset_y = 0; // PHYSICALOFFSETY
    int horz_size_mm = 0;      // HORZSIZE
    int vert_size_mm = 0;      // VERTSIZE
};

struct print_setup {
    int margin_x = 0; // viewport origin
    int margin_y = 0;
    int font_height = 1;
    int font_width = 0;
};

// Margins of 200 unless the printer's own offset is larger (then offset - 200),
// and a font whose height lets columns * 2 + 32 characters span the page width.
print_setup print_page_setup(const print_device& device, unsigned columns);

// Lines on a page for the font's line height (tmHeight + tmExternalLeading); at
// least 3, so that every page carries a dump line below its two header lines.
unsigned print_lines_per_page(int vert_size_mm, int margin_y, int line_height);

// One dump line: count bytes from position, drawn at row (0 and 1 hold the page
// header) of page (from 0).
struct print_line {
    unsigned position = 0;
    unsigned count = 0;
    unsigned page = 0;
    unsigned row = 0;
};

// Splits first..last (inclusive) into dump lines: the first line reaches from first
// to the end of its line of columns bytes or to last, whichever comes first; then
// whole lines. A new page starts when the rows are used up and bytes remain.
class print_pager {
public:
    print_pager(unsigned first, unsigned last, unsigned columns, unsigned lines_per_page);
    bool Next(print_line& line); // false when the range is done

private:
    std::uint64_t position_;
    std::uint64_t remaining_;
    unsigned columns_;
    unsigned lines_per_page_;
    unsigned page_ = 0;
    unsigned row_ = 2;
};

// The text of a dump line (address, hex bytes, characters), without a line end;
// never reads past the data's used bytes.
std::string print_line_text(const xdata::XDtBase& data, const print_line& line, const copy_dump_format& format);
// The page header's ruler: the column numbers above the dump lines.
std::string print_header_text(const copy_dump_format& format);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
