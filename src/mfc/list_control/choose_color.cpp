#include "mfc/list_control/choose_color.h"

#include "classlib/wnd.h"

#include <commdlg.h>

namespace tarno {
namespace mfc {
namespace list_control {

namespace {

// One set for the whole program: the dialog remembers custom colours across calls.
COLORREF g_custom_colors[custom_color_count] = {};

} // namespace

bool ChooseColorFromList(std::vector<COLORREF>& colors, CWnd* parent)
{
    if (colors.empty())
        return false;
    fill_custom_colors(colors, g_custom_colors);

    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    choose.rgbResult = colors[0];
    choose.lpCustColors = g_custom_colors;
    choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
    if (!::ChooseColorA(&choose))
        return false;
    colors[0] = choose.rgbResult;
    return true;
}

const COLORREF* chosen_custom_colors()
{
    return g_custom_colors;
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
