// Which of the hex view's commands are enabled and checked in which state. The
// control's update handler fills a command_state from itself and the clipboard,
// then applies what command_update answers; the handlers ask the same questions
// before they act, so that a key can do no more than its menu item.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// What the rules look at, read from the control at update time.
struct command_state {
    unsigned edit_mode = 0;            // HVM_ bits
    bool data_editable = false;        // the attached data object can be changed
    unsigned used_size = 0;
    bool selection = false;            // a selection exists
    bool journal_can_undo = false;     // the journal's current index is 0 or more
    bool journal_can_redo = false;
    bool search_pattern_empty = true;
    unsigned visible_bytes = 0;
    int char_mode = 0;
    bool clipboard_text = false;       // the clipboard offers CF_TEXT
    bool clipboard_hex_bytes = false;  // that text read as hex text gives a byte (paste_probe)
    bool ime_open = false;
};

// The answer for one command id.
struct command_ui {
    bool known = false;   // one of the control's commands; others are left to the caller
    bool enabled = false;
    int check = -1;       // -1 leave alone, else 0 or 1
    bool radio = false;   // the check is a radio mark (the character modes)
};

command_ui command_update(unsigned id, const command_state& state);

// ---- what the handlers check before they act ----
// Neither read-only nor disabled, and the data object is editable: typing, paste,
// delete, undo, redo, replace and dropped files may change the data.
bool command_may_change_data(const command_state& state);
// The jump/find/replace dialog opens for replace only in the plain editable mode.
bool command_dialog_allowed(unsigned id, unsigned edit_mode);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
