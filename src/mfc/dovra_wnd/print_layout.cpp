/*
 * Lays out the printout. Page set-up turns the printer's metrics into margins and a font size. The
 * pager walks a byte range line by line and page by page. The two text functions render a dump
 * line or the header ruler through the same dump settings.
 */
#include "mfc/dovra_wnd/print_layout.h"

#include "misc/hex_dump.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// An offset of 150 gives a margin of 200, and an offset of 500 gives 300.
int margin_for(int offset) { return offset <= 200 ? 200 : offset - 200; }

void apply_format(misc::hex_dump_multibyte& dump, const copy_dump_format& format)
{
    // Zero columns become one byte per line, as in the pager.
    dump.bytes_per_line = format.columns ? format.columns : 1;
    dump.address_digits = format.address_digits;
    dump.group_size = format.group_size;
    dump.mode = static_cast<misc::char_mode>(format.char_mode);
    dump.show_text = format.chars_shown;
    dump.show_address = true;
    dump.align_lines = true;
    dump.line_end.clear(); // each line is drawn on its own
}

} // namespace

print_setup print_page_setup(const print_device& device, unsigned columns)
{
    print_setup setup;
    setup.margin_x = margin_for(device.physical_offset_x);
    setup.margin_y = margin_for(device.physical_offset_y);
    // Two characters per column plus 32. For example, 16 columns on a page 200 mm wide give 2000 /
    // 64 = 31 units of height and a font width of 15.
    const std::uint64_t chars = static_cast<std::uint64_t>(columns) * 2 + 32;
    const std::int64_t width = static_cast<std::int64_t>(device.horz_size_mm) * 10;
    std::int64_t h = width > 0 ? width / static_cast<std::int64_t>(chars) : 0;
    // A width of zero or less, or one narrower than the character count, gives height 1.
    setup.font_height = h > 0 ? static_cast<int>(h) : 1;
    setup.font_width = setup.font_height / 2;
    return setup;
}

unsigned print_lines_per_page(int vert_size_mm, int margin_y, int line_height)
{
    const std::int64_t room = static_cast<std::int64_t>(vert_size_mm) * 10 - margin_y;
    std::int64_t lines = line_height > 0 && room > 0 ? room / line_height : 0;
    // Fewer than 3 lines become 3, and a count beyond 32 bits is capped.
    return lines < 3 ? 3u : static_cast<unsigned>(lines > 0xFFFFFFFF ? 0xFFFFFFFF : lines);
}

// remaining_ is 64-bit because 0..0xFFFFFFFF holds 2^32 bytes; last below first gives an empty
// range.
print_pager::print_pager(unsigned first, unsigned last, unsigned columns, unsigned lines_per_page)
    : position_(first), remaining_(last >= first ? static_cast<std::uint64_t>(last) - first + 1 : 0),
      columns_(columns ? columns : 1), lines_per_page_(lines_per_page < 3 ? 3 : lines_per_page)
{
}

bool print_pager::Next(print_line& line)
{
    if (remaining_ == 0) return false;
    // A full page starts the next one at row 2, below the two header rows.
    if (row_ >= lines_per_page_) {
        row_ = 2;
        ++page_;
    }
    // The bytes up to the end of the current line: position 5 with 16 columns gives 11, so every
    // later line starts at a multiple of 16.
    std::uint64_t n = columns_ - position_ % columns_;
    if (n > remaining_) n = remaining_;
    line.position = static_cast<unsigned>(position_);
    line.count = static_cast<unsigned>(n);
    line.page = page_;
    line.row = row_;
    position_ += n;
    remaining_ -= n;
    ++row_;
    return true;
}

std::string print_line_text(const xdata::XDtBase& data, const print_line& line, const copy_dump_format& format)
{
    const unsigned size = data.GetSize();
    if (!data.GetData() || line.position >= size || line.count == 0) return std::string();
    unsigned count = line.count;
    // The line is clipped to the used bytes.
    if (count > size - line.position) count = size - line.position;
    misc::do_FILE sink;
    misc::hex_dump_multibyte dump(&sink);
    apply_format(dump, format);
    dump.show_header = false;
    dump.first_index = line.position;
    dump.origin = line.position;
    dump.dump(data.GetData() + line.position, count, format.display_offset);
    return sink.text();
}

std::string print_header_text(const copy_dump_format& format)
{
    misc::do_FILE sink;
    misc::hex_dump_multibyte dump(&sink);
    apply_format(dump, format);
    dump.show_header = true;
    static const unsigned char none = 0;
    // An empty dump of a zero-length range from a static byte writes only the header ruler.
    dump.dump(&none, 0, format.display_offset);
    return sink.text();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
