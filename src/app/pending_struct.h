// A struct definition a script is building, kept by the view until the script
// closes it, and the notification that hands it to the frame.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace dovra {

struct pending_struct {
    int handle = 0;
    std::string name;
    // Rows in the form of a struct definition file's rows: type, name, modifiers.
    std::vector<std::vector<std::string>> rows;
};

// WM_NOTIFY HVN_STRUCT_DEFINED: the owner answers 0 when it took the definition.
struct struct_defined_notify {
    NMHDR header;
    const pending_struct* definition;
};

} // namespace dovra
