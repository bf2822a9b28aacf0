/*
 * Fills the colour dialog's custom colour slots from a list whose first entry is the initial
 * colour.
 */
#include "mfc/list_control/custom_colors.h"

#include <algorithm>

namespace tarno {
namespace mfc {
namespace list_control {

void fill_custom_colors(const std::vector<COLORREF>& colors, COLORREF (&custom)[custom_color_count])
{
    if (colors.empty())
        return;
    std::vector<COLORREF> others(colors.begin() + 1, colors.end());
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    // The other colours are sorted and made distinct, and colors[0] is removed from them so it
    // does not appear twice. For example, {5, 9, 5, 3} fills the slots with 5, 3, 9.
    others.erase(std::remove(others.begin(), others.end(), colors[0]), others.end());

    custom[0] = colors[0];
    // At most 15 other colours fit after slot 0; any more are dropped.
    for (size_t i = 0; i < others.size() && i + 1 < custom_color_count; ++i)
        custom[i + 1] = others[i];
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
