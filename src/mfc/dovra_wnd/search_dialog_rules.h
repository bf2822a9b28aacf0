// What the jump/find/replace dialog opens in each of its modes: the edit modes of
// its two byte editors, which of its fields take input, and where the focus goes.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

enum search_mode { search_mode_jump = 0, search_mode_find = 1, search_mode_replace = 2 };

struct search_dialog_state {
    unsigned pattern_edit_mode = 0;     // HVM_ bits of the pattern editor
    unsigned replacement_edit_mode = 0; // and of the replacement editor
    bool address_enabled = false;
    bool upward_enabled = false;
    bool replace_all_enabled = false;
    bool mismatch_enabled = false;
    int focus_id = 0; // control to focus
};

// A mode outside 0..2 counts as jump.
search_dialog_state search_dialog_rules(int mode);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
