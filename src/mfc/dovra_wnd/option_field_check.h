// Checks of the option pages' number fields before their values reach the view.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Columns (bytes per line) and the group size divide positions in the layout,
// the copy texts and the printout: 0 or less is refused, and the page shows
// string IDS_HV_NUMBER_AT_LEAST_1 and keeps the focus on the field.
bool option_count_valid(long long value);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
