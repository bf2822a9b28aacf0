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
    slot.confirm = fields[2] != "No";
    return true;
}

int script_slot_of_command(unsigned id)
{
    if (id >= 32806 && id <= 32809) return static_cast<int>(id - 32806);
    if (id >= 32812 && id <= 32817) return static_cast<int>(id - 32812 + 4);
    return -1;
}

} // namespace dovra
