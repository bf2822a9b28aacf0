// The ten script slots of the LuaScripts setting: entries "script;arguments;Yes|No"
// joined by ",", slot 0 first. Ctrl+0 to Ctrl+9 run them.
#pragma once
#include <string>
#include <vector>

namespace dovra {

constexpr int script_slot_count = 10;

struct script_slot {
    std::string script;
    std::string argument;
    bool confirm = false; // the script dialog first (any third field but "No")
};

// Slot n of a LuaScripts value; false unless the value holds exactly ten entries
// and entry n exactly three fields.
bool script_slot_of(const std::string& lua_scripts, int n, script_slot& slot);

// ---- The Lua page of the Options sheet ----
typedef std::vector<std::string> slot_row; // "Ctrl + n", script, arguments, "Yes"|"No"
// The headings and one row per slot, slot n in row n + 1 whatever the value holds
// (a malformed entry shows as an empty slot in its own place).
std::vector<slot_row> lua_page_rows(const std::string& lua_scripts);
// The setting from the slot rows (without headings): ten entries of three fields.
std::string lua_page_text(const std::vector<slot_row>& rows);
// Script paths and arguments may not hold the setting's separators "," and ";".
bool slot_text_allowed(const std::string& text);

// The slot a Ctrl+digit command runs (32806..32809, 32812..32817), or -1.
int script_slot_of_command(unsigned id);

} // namespace dovra
