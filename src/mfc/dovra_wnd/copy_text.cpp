#include "mfc/dovra_wnd/copy_text.h"

#include "misc/hex_dump.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// Limits last to the used bytes; false when no byte of first..last exists.
bool clip_to_data(const xdata::XDtBase& data, unsigned first, unsigned& last)
{
    const unsigned size = data.GetSize();
    if (!data.GetData() || size == 0 || first > last || first >= size) return false;
    if (last >= size) last = size - 1;
    return true;
}

} // namespace

std::string copy_hex_text(xdata::XDtBase& data, unsigned first, unsigned last, unsigned group_size,
                          unsigned columns)
{
    if (!clip_to_data(data, first, last)) return std::string();
    const char* text = data.ToHexText(first, last, group_size, columns);
    return text ? std::string(text) : std::string();
}

std::string copy_dump_text(const xdata::XDtBase& data, unsigned first, unsigned last,
                           const copy_dump_format& format)
{
    if (!clip_to_data(data, first, last) || format.columns == 0) return std::string();
    misc::do_FILE sink; // no stream: the text stays in the sink
    misc::hex_dump_multibyte dump(&sink);
    dump.bytes_per_line = format.columns;
    dump.address_digits = format.address_digits;
    dump.group_size = format.group_size;
    dump.mode = static_cast<misc::char_mode>(format.char_mode);
    dump.show_header = format.address_shown;
    dump.show_address = format.address_shown;
    dump.show_text = format.chars_shown;
    // Clipboard text on this system separates lines with CR LF; a lone CR runs
    // every line together in the editors the text is pasted into.
    dump.line_end = "\r\n";
    dump.first_index = first - first % format.columns;
    dump.origin = first;
    dump.align_lines = true;
    dump.dump(data.GetData() + first, last - first + 1, format.display_offset);
    return sink.text();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
