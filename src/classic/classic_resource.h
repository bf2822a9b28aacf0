// Resource and command ids of the older program's own windows (plain #defines, so
// that windres can read this file too).
#pragma once

// The calculator bar: dialog template, its combo box, the bar's id (also the command
// that shows and hides it) and the command it sends on Enter.
#define IDD_CALC_BAR 108
#define IDC_CALC_COMBO 1046
#define ID_VIEW_CALC_BAR 32812
#define ID_CALC_ENTER 32846
