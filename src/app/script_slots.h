// The ten script slots of the LuaScripts setting: entries "script;arguments;Yes|No"
// joined by ",", slot 0 first. Ctrl+0 to Ctrl+9 run them.
#pragma once
#include <string>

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

// The slot a Ctrl+digit command runs (32806..32809, 32812..32817), or -1.
int script_slot_of_command(unsigned id);

} // namespace dovra
