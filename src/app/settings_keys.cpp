/*
 * Holds the table of settings keys with their defaults, derives the older program's table from it,
 * and defines each key on the settings store. Integer defaults are used as they stand,
 * system-colour defaults are read through GetSysColor at definition time, and text defaults come
 * from a string resource or the fixed font name. The file also lists the colour keys in the view's
 * order and clamps the column and data-width values read back.
 */
#include "app/settings_keys.h"

#include "app/app_resource.h"
#include "registory/settings_store.h"

#include <cstring>

namespace dovra {

const char settings_section[] = "dovra\\Option";

const std::vector<setting_key>& settings_key_table()
{
    // define_settings_keys walks this table front to back. The colour entries appear in the same
    // order as color_setting_keys.
    static const std::vector<setting_key> table = {
        {"FontSize", setting_integer, 140},
        {"FontName", setting_text, 0}, // "FixedSys", not a resource: see define_settings_keys
        {"DefaultFillData", setting_integer, 0},
        {"FillType", setting_integer, 0},
        {"VLine", setting_integer, 1},
        {"LineDisp", setting_integer, 0},
        {"FillStartAddress", setting_integer, 0},
        {"FillEndAddress", setting_integer, 255},
        {"FillData", setting_integer, 0},
        {"Column", setting_integer, 16},
        {"OffsetX", setting_integer, 3},
        {"OffsetY", setting_integer, 4},
        {"DataWidth", setting_integer, 4},
        {"DtWdC", setting_integer, 5},
        {"VirticalSpace", setting_integer, 0},
        {"DataSpace", setting_integer, 6},
        // The 19 colours, in the order the view hands them to the control.
        {"LineColor", setting_system_color, COLOR_BTNSHADOW},
        {"SplitColor", setting_system_color, COLOR_BTNSHADOW},
        {"RulerColor", setting_system_color, COLOR_BTNSHADOW},
        {"FindFG", setting_integer, 0xFFFFFF},
        {"FindBG", setting_integer, 0x008000},
        {"Cursor", setting_integer, 0xFF7F7F},
        {"Text", setting_system_color, COLOR_WINDOWTEXT},
        {"Back1", setting_system_color, COLOR_WINDOW},
        {"Back2", setting_integer, 0xE0E0E0},
        {"HiText", setting_system_color, COLOR_HIGHLIGHTTEXT},
        {"HiBack", setting_system_color, COLOR_HIGHLIGHT},
        {"Addr1", setting_system_color, COLOR_BTNSHADOW},
        {"Addr2", setting_integer, 0xC0C0C0},
        {"MarkText", setting_integer, 0x0000FF},
        {"MarkBack", setting_system_color, COLOR_WINDOW},
        {"DiffText", setting_integer, 0x000000},
        {"DiffBack", setting_integer, 0x8FB5D6},
        {"StructText", setting_integer, 0xFF0000},
        {"StructBack", setting_integer, 0xE9E9E9},
        {"GradBase", setting_integer, 2},
        {"AdrsDisp", setting_integer, 1},
        {"AsciiDisp", setting_integer, 1},
        {"WinPosX", setting_integer, 0},
        {"WinPosY", setting_integer, 0},
        {"WinHeight", setting_integer, 480},
        {"WinWidth", setting_integer, 640},
        {"SelLimit", setting_integer, 512},
        {"DiffLimit", setting_integer, 0},
        {"ShowCalcBar", setting_integer, 0},
        {"ShowStatusBar", setting_integer, 1},
        {"1stPainS", setting_integer, 175},
        {"1stPainP", setting_integer, 175},
        {"1stPainL", setting_integer, 175},
        {"RomForceRead", setting_integer, 1},
        {"RomAddrMaskRead", setting_integer, 0},
        {"InsertMode", setting_integer, 0},
        {"StatusBar1", setting_text, IDS_STATUS_BAR1},
        {"StatusBar2", setting_text, IDS_STATUS_BAR2},
        {"Palette", setting_text, IDS_PALETTE},
    };
    return table;
}

const std::vector<setting_key>& classic_settings_key_table()
{
    // The older table is built once by copying the main table in order with three changes, so any
    // key added to the main table appears here too.
    static const std::vector<setting_key> table = [] {
        std::vector<setting_key> keys;
        for (const setting_key& key : settings_key_table()) {
            // ShowCalcBar keeps its place but its default becomes 1 instead of 0.
            if (std::strcmp(key.name, "ShowCalcBar") == 0) {
                keys.push_back({key.name, setting_integer, 1});
                continue;
            }
            keys.push_back(key);
            // Inserted keys follow their anchor in the copy: Calc1 to Calc3 come right after
            // StructBack and ShowStruct right after ShowStatusBar. The 55 keys plus these four
            // make 59.
            if (std::strcmp(key.name, "StructBack") == 0) {
                keys.push_back({"Calc1", setting_integer, 0xF0F0FF});
                keys.push_back({"Calc2", setting_integer, 0xF0FFF0});
                keys.push_back({"Calc3", setting_integer, 0xFFF0F0});
            } else if (std::strcmp(key.name, "ShowStatusBar") == 0) {
                keys.push_back({"ShowStruct", setting_integer, 3});
            }
        }
        return keys;
    }();
    return table;
}

void define_settings_keys(HINSTANCE resources, const std::vector<setting_key>& table)
{
    // One buffer serves every text default; LoadStringA cuts longer strings to 1023 characters.
    char text[1024];
    for (const setting_key& key : table) {
        tarno::registory::CSaveCast& entry = tarno::registory::settings_lookup(key.name);
        switch (key.kind) {
        case setting_integer:
            entry.DefineInt(key.value);
            break;
        case setting_system_color:
            // The colour is read when the key is defined, so the default follows the system
            // colours of that moment.
            entry.DefineInt(static_cast<long>(GetSysColor(key.value)));
            break;
        case setting_text:
            // A text key with value 0 is the font name, which has no resource; every other text
            // key names a string id.
            if (key.value == 0) {
                entry.DefineString("FixedSys");
            } else {
                // The buffer is cleared first, so a load that writes nothing defines an empty
                // string rather than the previous key's text.
                text[0] = '\0';
                LoadStringA(resources, static_cast<UINT>(key.value), text, sizeof text);
                entry.DefineString(text);
            }
            break;
        }
    }
}

const char* const color_setting_keys[19] = {
    "LineColor", "SplitColor", "RulerColor", "FindFG", "FindBG", "Cursor", "Text", "Back1", "Back2", "HiText",
    "HiBack", "Addr1", "Addr2", "MarkText", "MarkBack", "DiffText", "DiffBack", "StructText", "StructBack"};

long column_setting(long stored)
{
    // Read as the Options sheet stores it (unsigned): a negative value is a large one.
    unsigned long columns = static_cast<unsigned long>(stored);
    // 0 gives 16; any other value is capped at 255 as an unsigned number. For example, stored -1
    // reads as a huge count and gives 255.
    if (columns == 0)
        return 16;
    return columns > 255 ? 255 : static_cast<long>(columns);
}

long data_width_setting(long stored)
{
    // Zero and negative values give 1 and values above 255 give 255; 4 stays 4.
    if (stored < 1)
        return 1;
    return stored > 255 ? 255 : stored;
}

} // namespace dovra
