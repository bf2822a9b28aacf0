/*
 * Turns the colour page's table to and from text. The names string is split at line feeds and
 * paired with the colour table into rows of a name and a hex value. When the sheet confirms, each
 * row is read back; a cell that does not parse takes the colour its row had before. The gradation
 * check stands apart and only compares two indices.
 */
#include "mfc/dovra_wnd/option_color_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

std::vector<std::string> option_split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    // Returning here makes an empty text give no lines rather than one empty line, while "a\n"
    // still gives "a" and an empty last line.
    if (text.empty()) return lines;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

option_table option_color_rows(const std::string& names, const std::vector<std::uint32_t>& colors)
{
    const std::vector<std::string> lines = option_split_lines(names);
    option_table rows;
    // Rows stop at the shorter list: three names and two colours give two rows.
    for (size_t i = 0; i < lines.size() && i < colors.size(); ++i) {
        char value[16];
        // Sixteen bytes hold "0x", at most eight hex digits for a 32-bit value, and the
        // terminator.
        std::snprintf(value, sizeof value, "0x%lx", static_cast<unsigned long>(colors[i]));
        rows.push_back({lines[i], value});
    }
    return rows;
}

bool option_parse_color(const std::string& text, std::uint32_t& color)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Requiring a digit first refuses a sign, which strtoull would accept and wrap, as well as an
    // empty or blank cell.
    if (*begin < '0' || *begin > '9') return false; // no sign, no empty cell
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 0);
    // A value above 0xFFFFFFFF is refused rather than cut to 32 bits.
    if (errno == ERANGE || value > 0xFFFFFFFFull) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the number: "12x" is refused.
    if (*end != '\0') return false;
    color = static_cast<std::uint32_t>(value);
    return true;
}

std::vector<std::uint32_t> option_colors_from_rows(const option_table& rows,
                                                   const std::vector<std::uint32_t>& previous)
{
    std::vector<std::uint32_t> colors;
    for (const std::vector<std::string>& row : rows) {
        if (row.size() < 2) continue;
        std::uint32_t color = 0;
        if (!option_parse_color(row[1], color)) {
            // The index counts only the rows kept so far, so the fallback is the previous colour
            // at this row's place among the two-cell rows; past the end of previous it is 0.
            const size_t i = colors.size();
            color = i < previous.size() ? previous[i] : 0;
        }
        colors.push_back(color);
    }
    return colors;
}

bool option_gradation_edit_enabled(int component, int channel) { return channel != component; }

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
