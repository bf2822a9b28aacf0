// The colour page's table: rows of a colour name and its value as text, built
// from the names string and the colour table, and read back when the sheet
// confirms. The gradation page part: which number edits are open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

typedef std::vector<std::vector<std::string>> option_table;

// The text split at line feeds ("a\nb" gives a and b; an empty text gives none).
std::vector<std::string> option_split_lines(const std::string& text);

// One row [name, "0x%x" of the colour] for each name that has a colour.
option_table option_color_rows(const std::string& names, const std::vector<std::uint32_t>& colors);

// A colour cell as a number with automatic base ("0x" hex, a leading 0 octal,
// else decimal). False for text that is not wholly a number or exceeds 32 bits.
bool option_parse_color(const std::string& text, std::uint32_t& color);

// The colours of the rows with at least two cells, in order. A cell that does not
// read as a number keeps the colour the same row had before (previous), so that a
// typing slip neither shifts the table nor turns a colour black.
std::vector<std::uint32_t> option_colors_from_rows(const option_table& rows,
                                                   const std::vector<std::uint32_t>& previous);

// The number edit of channel (0 red, 1 green, 2 blue) is open except for the
// gradation component, whose value the byte itself gives when painting.
bool option_gradation_edit_enabled(int component, int channel);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
