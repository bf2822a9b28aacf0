/*
 * Checks search_dialog_rules, which maps a search mode to the dialog layout. The layout covers the
 * edit modes of the pattern and replacement fields, which of the address, upward, replace-all and
 * mismatch controls are enabled, and which control takes the focus. Unknown mode values, 7 and -1
 * here, get the same layout as the jump mode.
 */
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/hex_view_codes.h"
#include "mfc/dovra_wnd/search_dialog_rules.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

TEST(SearchDialogRules, EachModeOpensItsFields)
{
    // Both combinations carry HVM_NO_SEARCH, so the two modes differ only in being read-only or
    // editable.
    const unsigned ro = HVM_READONLY | HVM_NO_SEARCH;
    const unsigned rw = HVM_EDITABLE | HVM_NO_SEARCH;
    struct Case {
        int mode;
        unsigned pattern, replacement;
        bool address, upward, all, mismatch;
        int focus;
    } cases[] = {
        {search_mode_jump, ro, ro, true, false, false, false, IDC_HV_ADDRESS},
        {search_mode_find, rw, ro, false, true, false, true, IDC_HV_PATTERN},
        {search_mode_replace, rw, rw, false, true, true, false, IDC_HV_REPLACEMENT},
        {7, ro, ro, true, false, false, false, IDC_HV_ADDRESS},
        {-1, ro, ro, true, false, false, false, IDC_HV_ADDRESS},
    };
    // Each mode is checked field by field. The mode is streamed into any failure message.
    for (const Case& c : cases) {
        const search_dialog_state s = search_dialog_rules(c.mode);
        EXPECT_EQ(s.pattern_edit_mode, c.pattern) << c.mode;
        EXPECT_EQ(s.replacement_edit_mode, c.replacement) << c.mode;
        EXPECT_EQ(s.address_enabled, c.address) << c.mode;
        EXPECT_EQ(s.upward_enabled, c.upward) << c.mode;
        EXPECT_EQ(s.replace_all_enabled, c.all) << c.mode;
        EXPECT_EQ(s.mismatch_enabled, c.mismatch) << c.mode;
        EXPECT_EQ(s.focus_id, c.focus) << c.mode;
    }
}
