/*
 * Tests the rules that decide, from a command_state snapshot, whether each command is known,
 * enabled, shown as a radio item and checked, and whether a handler may change data or open a
 * dialog. The first test starts from a state in which every listed command is enabled and takes
 * away one condition per case. Each case names exactly the commands that must turn off, and every
 * other command must stay on. The character modes are tested as a radio group, and the two handler
 * checks are tested separately.
 */
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/command_rules.h"
#include "mfc/dovra_wnd/hex_view_codes.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

namespace {

// An editable buffer with data, a selection, an undo step, a pattern and hex on
// the clipboard: every command is enabled. Each case takes one thing away.
command_state everything()
{
    // ime_open keeps its command_state default here; only the last case turns it on.
    command_state s;
    s.edit_mode = HVM_EDITABLE;
    s.data_editable = true;
    s.used_size = 10;
    s.selection = true;
    s.journal_can_undo = true;
    s.journal_can_redo = true;
    s.search_pattern_empty = false;
    s.visible_bytes = 10;
    s.clipboard_text = true;
    s.clipboard_hex_bytes = true;
    return s;
}

} // namespace

TEST(CommandRules, WhatDisablesEachCommand)
{
    // ID_FILE_SAVE and ID_HV_TOGGLE_PANE are left out because command_update does not know them,
    // as the second test shows.
    const unsigned all[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_EDIT_SELECT_ALL,
                            ID_EDIT_COPY, ID_HV_COPY_WITH_ADDRESS, ID_HV_SAVE_SELECTION, ID_EDIT_CLEAR,
                            ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_HV_FIND_NEXT,
                            ID_HV_FIND_PREVIOUS, ID_HV_FIND, ID_HV_REPLACE, ID_HV_SELECT_FRAME, ID_HV_JUMP};
    for (unsigned id : all) {
        const command_ui ui = command_update(id, everything());
        EXPECT_TRUE(ui.known) << id;
        EXPECT_TRUE(ui.enabled) << id;
    }

    struct Case {
        const char* change;
        void (*apply)(command_state&);
        std::vector<unsigned> disabled; // every other command stays enabled
    } cases[] = {
        {"read-only", [](command_state& s) { s.edit_mode = HVM_EDITABLE | HVM_READONLY; },
         {ID_FILE_NEW, ID_FILE_OPEN, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO}},
        {"disabled", [](command_state& s) { s.edit_mode = HVM_EDITABLE | HVM_DISABLED; },
         {ID_FILE_NEW, ID_FILE_OPEN, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO}},
        {"not editable bit", [](command_state& s) { s.edit_mode = 0; },
         {ID_EDIT_CLEAR, ID_EDIT_CUT, ID_HV_REPLACE}},
        {"no search", [](command_state& s) { s.edit_mode = HVM_EDITABLE | HVM_NO_SEARCH; },
         {ID_HV_FIND_NEXT, ID_HV_FIND_PREVIOUS, ID_HV_FIND, ID_HV_REPLACE}},
        {"empty data", [](command_state& s) { s.used_size = 0; },
         {ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_EDIT_SELECT_ALL, ID_EDIT_COPY, ID_HV_COPY_WITH_ADDRESS,
          ID_HV_SAVE_SELECTION, ID_EDIT_CLEAR, ID_EDIT_CUT, ID_HV_FIND_NEXT, ID_HV_FIND_PREVIOUS, ID_HV_FIND,
          ID_HV_REPLACE}},
        {"no selection", [](command_state& s) { s.selection = false; },
         {ID_EDIT_COPY, ID_HV_COPY_WITH_ADDRESS, ID_HV_SAVE_SELECTION, ID_EDIT_CLEAR, ID_EDIT_CUT}},
        {"data object not editable", [](command_state& s) { s.data_editable = false; },
         {ID_EDIT_UNDO, ID_EDIT_REDO}},
        {"nothing to undo", [](command_state& s) { s.journal_can_undo = false; }, {ID_EDIT_UNDO}},
        {"nothing to redo", [](command_state& s) { s.journal_can_redo = false; }, {ID_EDIT_REDO}},
        {"no pattern", [](command_state& s) { s.search_pattern_empty = true; },
         {ID_HV_FIND_NEXT, ID_HV_FIND_PREVIOUS}},
        {"nothing visible", [](command_state& s) { s.visible_bytes = 0; }, {ID_HV_SELECT_FRAME}},
        {"no clipboard text", [](command_state& s) { s.clipboard_text = false; }, {ID_EDIT_PASTE}},
        {"clipboard text without hex", [](command_state& s) { s.clipboard_hex_bytes = false; }, {ID_EDIT_PASTE}},
        {"no hex but input method open",
         [](command_state& s) {
             // With the input method open, paste stays enabled even without hex on the clipboard,
             // so this case disables nothing.
             s.clipboard_hex_bytes = false;
             s.ime_open = true;
         },
         {}},
    };
    // Each case starts from the fully enabled state, so exactly one condition differs.
    for (const Case& c : cases) {
        command_state s = everything();
        c.apply(s);
        for (unsigned id : all) {
            bool expect_disabled = false;
            // Any command outside the case's list must stay enabled, so a rule that disables too
            // much fails as well as one that disables too little.
            for (unsigned d : c.disabled) expect_disabled = expect_disabled || d == id;
            EXPECT_EQ(command_update(id, s).enabled, !expect_disabled) << c.change << ", command " << id;
        }
    }
}

TEST(CommandRules, CharacterModesFormARadioGroupOnTheCurrentMode)
{
    command_state s; // even with nothing else enabled
    s.edit_mode = HVM_DISABLED;
    // char_mode 4 is the fifth ID counted from ID_HV_CHAR_ASCII, which is ID_HV_CHAR_UTF8. The
    // loop relies on the mode IDs being consecutive.
    s.char_mode = 4;
    for (unsigned id = ID_HV_CHAR_ASCII; id <= ID_HV_CHAR_GRADATION; ++id) {
        const command_ui ui = command_update(id, s);
        EXPECT_TRUE(ui.known && ui.enabled && ui.radio) << id;
        EXPECT_EQ(ui.check, id == ID_HV_CHAR_UTF8 ? 1 : 0) << id;
    }
    // A command outside the mode group reports check -1 rather than the 0 or 1 of the mode items.
    // Jump stays enabled even in a disabled view.
    EXPECT_EQ(command_update(ID_HV_JUMP, s).check, -1);
    EXPECT_TRUE(command_update(ID_HV_JUMP, s).enabled);
    EXPECT_FALSE(command_update(ID_FILE_SAVE, s).known); // the application's view handles save
    // Pane toggling is not decided here either.
    EXPECT_FALSE(command_update(ID_HV_TOGGLE_PANE, s).known);
}

TEST(CommandRules, HandlerChecks)
{
    command_state s = everything();
    EXPECT_TRUE(command_may_change_data(s));
    s.edit_mode = HVM_EDITABLE | HVM_READONLY;
    EXPECT_FALSE(command_may_change_data(s));
    s = everything();
    s.data_editable = false;
    EXPECT_FALSE(command_may_change_data(s));
    s.data_editable = true;
    s.edit_mode = 0; // the editable bit is not needed to change data from a command
    EXPECT_TRUE(command_may_change_data(s));

    // Replace needs the editable bit and neither read-only nor no-search. Find is allowed when
    // read-only and jump when disabled. A command with no dialog, such as copy, is refused.
    struct Case {
        unsigned id, edit_mode;
        bool allowed;
    } cases[] = {
        {ID_HV_REPLACE, HVM_EDITABLE, true},
        {ID_HV_REPLACE, HVM_EDITABLE | HVM_NO_SEARCH, false},
        {ID_HV_REPLACE, HVM_EDITABLE | HVM_READONLY, false},
        {ID_HV_REPLACE, 0, false},
        {ID_HV_FIND, HVM_READONLY, true},
        {ID_HV_JUMP, HVM_DISABLED, true},
        {ID_EDIT_COPY, HVM_EDITABLE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command_dialog_allowed(c.id, c.edit_mode), c.allowed) << c.id << " mode " << c.edit_mode;
}
