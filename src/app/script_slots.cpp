/*
 * Reads and writes the slots of the LuaScripts setting. script_slot_of picks one entry by index.
 * lua_page_rows lays out every slot as a table row behind a heading row, and lua_page_text joins
 * those rows back into the setting without their first column. slot_text_allowed guards the
 * separators, and script_slot_of_command maps command ids to slot numbers.
 */
#include "app/script_slots.h"

#include "misc/string_util.h"

namespace dovra {

bool script_slot_of(const std::string& lua_scripts, int n, script_slot& slot)
{
    std::vector<std::string> entries = tarno::misc::split_char(',', lua_scripts.c_str());
    if (entries.size() != script_slot_count || n < 0 || n >= script_slot_count) return false;
    std::vector<std::string> fields = tarno::misc::split_semicolon(entries[static_cast<size_t>(n)].c_str());
    if (fields.size() != 3) return false;
    slot.script = fields[0];
    slot.argument = fields[1];
    // Any third field other than exactly "No", "no" and "yes" included, asks for the dialog.
    slot.confirm = fields[2] != "No";
    return true;
}

std::vector<slot_row> lua_page_rows(const std::string& lua_scripts)
{
    std::vector<slot_row> rows = {{"\x83\x56\x83\x87\x81\x5B\x83\x67\x83\x4A\x83\x62\x83\x67" /* ショートカット */, "\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67" /* スクリプト */,
                                   "\x88\xF8\x90\x94" /* 引数 */, "\x83\x5F\x83\x43\x83\x41\x83\x8D\x83\x4F" /* ダイアログ */}};
    std::vector<std::string> entries = tarno::misc::split_char(',', lua_scripts.c_str());
    for (int n = 0; n < script_slot_count; ++n) {
        std::string label = "Ctrl + " + std::to_string(n);
        std::vector<std::string> fields;
        if (static_cast<size_t>(n) < entries.size())
            fields = tarno::misc::split_semicolon(entries[static_cast<size_t>(n)].c_str());
        // A wrong field count, or an entry missing because the value holds fewer than ten, fills
        // the row with empty texts and "No". Either way each pass adds exactly one row, so row n +
        // 1 stays slot n.
        if (fields.size() == 3)
            rows.push_back({label, fields[0], fields[1], fields[2]});
        else
            rows.push_back({label, "", "", "No"});
    }
    return rows;
}

std::string lua_page_text(const std::vector<slot_row>& rows)
{
    std::string text;
    // Every row passed is written, so the caller leaves out the heading row. Column 0, the Ctrl
    // label, is dropped: the row "Ctrl + 0", "a.lua", "x", "No" gives "a.lua;x;No".
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r)
            text += ",";
        for (size_t f = 1; f < rows[r].size(); ++f)
            text += (f > 1 ? ";" : "") + rows[r][f];
    }
    return text;
}

bool slot_text_allowed(const std::string& text)
{
    return text.find_first_of(",;") == std::string::npos;
}

int script_slot_of_command(unsigned id)
{
    // Two id runs map onto slots 0..3 and 4..9. For example, 32814 gives 32814 - 32812 + 4 = 6.
    if (id >= 32806 && id <= 32809) return static_cast<int>(id - 32806);
    if (id >= 32812 && id <= 32817) return static_cast<int>(id - 32812 + 4);
    return -1;
}

} // namespace dovra
