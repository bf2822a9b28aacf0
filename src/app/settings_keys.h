// The settings keys dovra2 defines at start-up, in order, with their defaults, and
// the limits that keep layout values read from the ini file usable.
#pragma once
#include <windows.h>

#include <vector>

namespace dovra {

enum setting_default_kind {
    setting_integer,      // value is the default
    setting_system_color, // value is a GetSysColor index, taken at start-up
    setting_text,         // value is the string resource holding the default text
};

struct setting_key {
    const char* name;
    setting_default_kind kind;
    long value;
};

// dovra2's 55 keys in definition order.
const std::vector<setting_key>& settings_key_table();
// The older program's 59: the same with the calculator bar's three colours after
// StructBack, ShowStruct (the pane mode, 3: no second pane) after ShowStatusBar,
// and the calculator bar shown by default.
const std::vector<setting_key>& classic_settings_key_table();

// Defines every key of the table on the open settings store: a value already held
// or in the file stays, a missing one takes its default. Text defaults come from
// the string table of `resources`.
void define_settings_keys(HINSTANCE resources, const std::vector<setting_key>& table = settings_key_table());

// The section of the ini file that holds the settings.
extern const char settings_section[];

// Column (bytes per row, unsigned): 0 gives 16, above 255 gives 255. DataWidth (bytes per
// group): below 1 gives 1, above 255 gives 255. Applied when the values are read,
// so a hand-edited ini file cannot leave the view without columns.
// The 19 colour keys in the order of the view's colour table and the colour page.
extern const char* const color_setting_keys[19];

long column_setting(long stored);
long data_width_setting(long stored);

} // namespace dovra
