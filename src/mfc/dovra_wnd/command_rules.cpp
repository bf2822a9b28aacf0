/*
 * Decides which of the hex view's commands are enabled and checked, from a command_state snapshot.
 * command_update answers for each id and marks unknown ids so the caller handles them.
 * command_may_change_data and command_dialog_allowed repeat the gates the handlers apply before
 * they act. Read-only and disabled both count as locked.
 */
#include "mfc/dovra_wnd/command_rules.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/hex_view_codes.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

bool locked(unsigned edit_mode) { return (edit_mode & (HVM_READONLY | HVM_DISABLED)) != 0; }

} // namespace

bool command_may_change_data(const command_state& s) { return !locked(s.edit_mode) && s.data_editable; }

bool command_dialog_allowed(unsigned id, unsigned edit_mode)
{
    // Replace needs edit_mode to equal HVM_EDITABLE exactly, so any extra bit refuses it; of the
    // other ids, only jump and find open the dialog.
    if (id == ID_HV_REPLACE) return edit_mode == HVM_EDITABLE;
    return id == ID_HV_JUMP || id == ID_HV_FIND;
}

command_ui command_update(unsigned id, const command_state& s)
{
    const bool has_data = s.used_size != 0;
    const bool editable_bit = (s.edit_mode & HVM_EDITABLE) != 0;
    const bool search_on = (s.edit_mode & HVM_NO_SEARCH) == 0;
    command_ui ui;
    ui.known = true;
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN: ui.enabled = !locked(s.edit_mode); break;
    case ID_FILE_SAVE_AS:
    case ID_FILE_PRINT:
    case ID_EDIT_SELECT_ALL: ui.enabled = has_data; break;
    case ID_EDIT_COPY:
    case ID_HV_COPY_WITH_ADDRESS:
    case ID_HV_SAVE_SELECTION: ui.enabled = has_data && s.selection; break;
    case ID_EDIT_CLEAR:
    // Cut and clear test only the editable bit, not the locked bits that paste checks.
    case ID_EDIT_CUT: ui.enabled = editable_bit && has_data && s.selection; break;
    case ID_EDIT_PASTE:
        // Paste needs clipboard text, plus either an open input method (which pastes characters)
        // or text that holds a hex byte.
        ui.enabled = !locked(s.edit_mode) && s.clipboard_text && (s.ime_open || s.clipboard_hex_bytes);
        break;
    case ID_EDIT_UNDO: ui.enabled = s.data_editable && s.journal_can_undo && !locked(s.edit_mode); break;
    case ID_EDIT_REDO: ui.enabled = s.data_editable && s.journal_can_redo && !locked(s.edit_mode); break;
    case ID_HV_FIND_NEXT:
    case ID_HV_FIND_PREVIOUS: ui.enabled = search_on && has_data && !s.search_pattern_empty; break;
    case ID_HV_FIND: ui.enabled = search_on && has_data; break;
    case ID_HV_REPLACE: ui.enabled = editable_bit && search_on && has_data; break;
    case ID_HV_SELECT_FRAME: ui.enabled = s.visible_bytes != 0; break;
    case ID_HV_JUMP: ui.enabled = true; break;
    default:
        // The character-mode ids are consecutive, so the id's offset from ID_HV_CHAR_ASCII is
        // compared with char_mode: ID_HV_CHAR_UTF8 gives 1978 - 1974 = 4.
        if (id >= ID_HV_CHAR_ASCII && id <= ID_HV_CHAR_GRADATION) {
            ui.enabled = true;
            ui.radio = true;
            ui.check = static_cast<int>(id - ID_HV_CHAR_ASCII) == s.char_mode ? 1 : 0;
        } else {
            ui.known = false;
        }
        break;
    }
    return ui;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
