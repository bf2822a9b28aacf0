// Resource and command ids of the older program's own windows (plain #defines, so
// that windres can read this file too).
#pragma once

// The calculator bar: dialog template, its combo box, the bar's id (also the command
// that shows and hides it) and the command it sends on Enter.
#define IDD_CALC_BAR 108
#define IDC_CALC_COMBO 1046
#define ID_VIEW_CALC_BAR 32812
#define ID_CALC_ENTER 32846

// The frame: icon (menu, keys, toolbar and bitmap share IDR_MAINFRAME, 129).
#define IDI_CLASSIC_FRAME 129
// The ten script slots, Ctrl+0 to Ctrl+9 (the pane modes of the View menu are the
// shell's ID_PANE_STRUCT, ID_PANE_PALETTE and ID_PANE_LUA).
#define ID_CLASSIC_SLOT_FIRST 32828
#define ID_CLASSIC_SLOT_LAST 32837

// The struct pane: template, its controls, the list's menu and the tree's images.
#define IDD_PANE_STRUCT 1003
#define IDC_STRUCT_OFFSET 1019
#define IDC_STRUCT_PREV_BLOCK 1009
#define IDC_STRUCT_PREV_BYTE 1011
#define IDC_STRUCT_AT_CURSOR 1040
#define IDC_STRUCT_NEXT_BYTE 1012
#define IDC_STRUCT_NEXT_BLOCK 1008
#define IDC_STRUCT_COPY 1002
#define IDC_STRUCT_ADD_FILE 1006
#define IDC_PANE_STRUCT_LIST 1013
#define IDC_PANE_STRUCT_VIEW 1001
#define IDR_STRUCT_LIST_MENU 103
#define ID_STRUCT_DELETE 32787
#define IDB_STRUCT_TREE 102

// The palette: template (1043 is the marks dialog both programs share), its list,
// its menu and commands.
#define IDD_VIEW_PALETTE 1143
#define IDC_VIEW_PALETTE_LIST 1036
#define IDR_PALETTE_MENU 130
#define ID_PALETTE_SETTINGS 32849
#define ID_PALETTE_COPY 32850
