/*
 * Maps the dialog mode to the state of its controls. Find opens the pattern editor and the upward
 * and mismatch options. Replace opens both editors and Replace All, and focuses the replacement.
 * Any other mode locks both editors and opens only the address field.
 */
#include "mfc/dovra_wnd/search_dialog_rules.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/hex_view_codes.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

search_dialog_state search_dialog_rules(int mode)
{
    // The editors never search themselves: their find keys would act on the pattern.
    const unsigned locked = HVM_READONLY | HVM_NO_SEARCH;
    const unsigned open = HVM_EDITABLE | HVM_NO_SEARCH;
    search_dialog_state s;
    switch (mode) {
    case search_mode_find:
        s.pattern_edit_mode = open;
        s.replacement_edit_mode = locked;
        s.upward_enabled = true;
        s.mismatch_enabled = true;
        s.focus_id = IDC_HV_PATTERN;
        break;
    case search_mode_replace:
        s.pattern_edit_mode = open;
        s.replacement_edit_mode = open;
        s.upward_enabled = true;
        s.replace_all_enabled = true;
        s.focus_id = IDC_HV_REPLACEMENT;
        break;
    // Jump and any mode outside 0..2 land here.
    default:
        s.pattern_edit_mode = locked;
        s.replacement_edit_mode = locked;
        s.address_enabled = true;
        s.focus_id = IDC_HV_ADDRESS;
        break;
    }
    return s;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
