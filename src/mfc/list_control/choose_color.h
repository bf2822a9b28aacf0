// The colour dialog offering the colours already in use as its custom colours.
#pragma once
#include <windows.h>
#include <vector>

#include "mfc/list_control/custom_colors.h"

class CWnd;

namespace tarno {
namespace mfc {
namespace list_control {

// colors[0] is the initial colour and, after OK, the chosen one (true); Cancel
// leaves the vector as it was (false). The other colours are offered as custom
// colours (see fill_custom_colors).
bool ChooseColorFromList(std::vector<COLORREF>& colors, CWnd* parent);

// The custom colours the dialog was last given (and the user may have changed).
const COLORREF* chosen_custom_colors();

} // namespace list_control
} // namespace mfc
} // namespace tarno
