// Resource ids of dovra2 shared by the code and the resource scripts (plain #defines,
// so that windres can read this file too).
#pragma once

// --- string table: messages of the file commands
#define IDS_NOT_FOUND 26
#define IDS_OFFSET_CORRECTED 27
#define IDS_ROM_BAD_LINE 28
#define IDS_ROM_ADDRESS_OVER 29
#define IDS_ASK_READ_ONLY 30
#define IDS_NEW_WINDOW_ARGS 37
#define IDS_ASK_SAVE_CHANGES 130
#define IDS_ASK_NEW_WINDOW 135
#define IDS_SAVE_FAILED 59395
#define IDS_LOAD_FAILED 59396
#define IDS_LOAD_TRUNCATED 59397
#define IDS_LOAD_PAGED 59405
#define IDS_ASK_RELOAD 59401
#define IDS_ASK_MARK_LOADED 59406
#define IDS_ASK_SAVE_MARKED 59407
#define IDS_TRUNCATED_SAVE_AS 150
#define IDS_START_INSTANCE_FAILED 151
// Follows the quoted first word of a line the older program's calculator bar could not run.
#define IDS_CALC_COMMAND_INVALID 58

// --- string table: tools
#define IDS_SUM_RANGE 38           // 38..56: the sum and hash report's templates
#define IDS_SUM_LAST 56
#define IDS_SUM_CAPTION 57
#define IDS_BAD_RANGE 32800
#define IDS_TOOL_NO_MEMORY 180

// --- string table: status bar
#define IDS_STATUS_BAR1 32
#define IDS_STATUS_BAR2 33
#define IDS_MODE_OVERWRITE 34
#define IDS_MODE_INSERT 35
#define IDS_MODE_READ_ONLY 60
#define IDS_PALETTE 63

// --- frame, view and their resources
#define IDR_MAINFRAME 129          // menu, main accelerators, toolbar, title "dovra2"
#define IDR_FRAME_KEYS 128         // accelerators translated before the main table
#define IDI_MAINFRAME 128
#define IDS_TITLE_FORMAT 36        // "%s - dovra"
#define IDS_OLE_INIT_FAILED 100
#define IDS_COLOR_NAMES 59         // the 19 colour names, one per line
#define IDS_ABOUT_SECOND_LINE 152
#define IDS_TOOLBAR_NAME 158
#define IDS_ABOUT_FILE_FORMAT 153
#define IDS_KIND_RAW 154
#define IDS_KIND_SRECORD 155
#define IDS_KIND_INTEL_HEX 156
#define IDS_KIND_NUMERIC_TEXT 157
#define IDS_OPEN_FILTER 134
#define IDS_SAVE_FILTER 139

// --- string table: compare, patch, plugins and options
#define IDS_PLUGIN_READ_ONLY 31
#define IDS_PATCH_SIZE 61
#define IDS_PATCH_FAILED 62
#define IDS_PLUGIN_MENU 132
#define IDS_PLUGIN_FILTER 137
#define IDS_OPTIONS 59394
#define IDS_NO_COMPARE_WINDOW 59398
#define IDS_COMPARE_RESULT 59399
#define IDS_COMPARE_EQUAL 59400
#define IDS_COMPARE_LIMIT 59403
#define IDS_COMPARE_FAILED 59404

// --- commands
#define ID_OPTIONS 32771
#define ID_COMPARE 32795
#define ID_PATCH 32825
#define ID_PLUGIN_FIRST 34040
#define ID_PLUGIN_LAST 34296
// Plugin ids the view routes in either program: dovra's start at 34000.
#define ID_PLUGIN_ROUTED_FIRST 34000
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_PRINT 57607
#define ID_APP_EXIT 57665
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_TOGGLE_PANE 1966
#define ID_FIND_NEXT 1967
#define ID_FIND_PREVIOUS 1968
#define ID_JUMP 1969
#define ID_FIND 1970
#define ID_REPLACE 1971
#define ID_SELECT_FRAME 1972
#define ID_COPY_WITH_ADDRESSES 1973
#define ID_CHAR_ASCII 1974
#define ID_CHAR_GRADATION 1980
#define ID_SAVE_SELECTION 1983
#define ID_APP_ABOUT 32786
#define ID_TOOL_FILL 32784
#define ID_TOOL_SUM_HASH 32788
#define ID_TOOL_SORT 32792
#define ID_TOOL_NUMERIC 32793
#define ID_TOOL_CRC 32794
#define ID_MARK_DIALOG 32796
#define ID_MARK_QUICK 32797
#define ID_MARK_PREVIOUS 32798
#define ID_MARK_NEXT 32799
#define ID_SELECT_RANGE 32801
#define ID_CHAR_COPY 32803
#define ID_JUMP_EX 32804
#define ID_JUMP_HISTORY 32805
#define ID_PANE_LUA 32774          // shows or hides the Command pane
#define ID_SCRIPT_SLOT_FIRST 32806 // Ctrl+0 .. Ctrl+3: 32806..32809, Ctrl+4 .. Ctrl+9: 32812..32817
#define ID_SCRIPT_SLOT_LAST 32817
#define IDW_PANE_LUA 4             // the Command pane's window
#define ID_MARK_SELECT_AT_CURSOR 34785

// --- docking panes
#define IDB_STRUCT_IMAGES 310      // struct view images: a struct, a member (white transparent)
#define IDR_PANE_STRUCT 311        // Struct pane toolbar (bitmap and button list)
#define IDR_PANE_PALETTE 313       // Palette pane toolbar
#define IDI_PANE_STRUCT 314
#define IDI_PANE_COMMAND 315
#define IDI_PANE_PALETTE 316
#define ID_PANE_STRUCT_WND 3       // pane window ids
#define ID_PANE_PALETTE_WND 5
#define IDC_STRUCT_LIST 1          // controls inside the panes
#define IDC_STRUCT_VIEW 2
#define IDC_PALETTE_LIST 6
#define ID_PANE_STRUCT 32772
#define ID_PANE_PALETTE 32773
#define ID_STRUCT_PREV_BYTE 32775
#define ID_STRUCT_NEXT_BYTE 32776
#define ID_STRUCT_PREV_BLOCK 32777
#define ID_STRUCT_NEXT_BLOCK 32778
#define ID_STRUCT_COPY 32779
#define ID_STRUCT_AT_CURSOR 32780
#define ID_STRUCT_ADD 32781
#define ID_STRUCT_REMOVE 32791
#define ID_PALETTE_ROWS 34784

// --- dialogs
#define IDD_FILE_NEW_OPTION 105
#define IDC_NEW_SIZE_1M 1023
#define IDC_NEW_SIZE_16M 1034
#define IDC_NEW_SIZE_256M 1036
#define IDD_ABOUTBOX 133
#define IDC_ABOUT_VERSION 1022
#define IDC_ABOUT_FILE 1030
#define IDD_ROM_SAVE 136
#define IDC_ROM_WRITE_FILL 1026
#define IDC_ROM_OFFSET 1028
#define IDC_ROM_FILL_BYTE 1029
#define IDC_ROM_HEADER 1031
#define IDD_COMPARE 106
#define IDC_COMPARE_LIST 1025
#define IDD_PATCH 115
#define IDC_PATCH_DATA 1054
#define IDC_PATCH_LABEL 1058
#define IDD_CFG_ETC 1047
#define IDC_DIR_STRUCT 1046
#define IDC_DIR_LUA 1012
#define IDC_DIR_PLUGIN 1013
#define IDC_BROWSE_STRUCT 1052
#define IDC_BROWSE_LUA 1051
#define IDC_BROWSE_PLUGIN 1053
#define IDD_CFG_PLUGIN 1050
// The Lua page (script slots) and its registration dialog.
#define IDD_CFG_LUA 1045
#define IDC_LUA_SLOTS 1047
#define IDC_LUA_REGISTER 1035
#define IDD_LUA_REG 112
#define IDC_LUA_REG_SCRIPT 1046
#define IDC_LUA_REG_BROWSE 1021
#define IDC_LUA_REG_ARGUMENT 1012
#define IDC_LUA_REG_DIALOG 1015
#define IDS_LUA_REG_SEPARATOR 181
#define IDS_LUA_FILTER 182
#define IDC_PLUGIN_LIST 1007
#define IDC_PLUGIN_ADD 1005
#define IDC_PLUGIN_REMOVE 1010
#define IDD_PALETTE 1055
#define IDC_PALETTE_ROWS 1056
#define IDC_PALETTE_TYPES 1057
#define IDC_PALETTE_FORMAT 1009
#define IDC_PALETTE_BIG 1015
#define IDC_PALETTE_ADD 1035
#define IDC_PALETTE_DELETE 1033
#define IDC_PALETTE_SAVE 1041
#define IDC_PALETTE_OPEN 1032

// --- dialogs of the tools
#define IDD_FILL 131
#define IDC_FILL_START 1016
#define IDC_FILL_END 1018
#define IDC_FILL_BYTE 1020
#define IDC_FILL_FIXED 1032
#define IDC_FILL_RANDOM 1034
#define IDC_FILL_INCREMENT 1036
#define IDC_FILL_DECREMENT 1045
#define IDD_SELECT_RANGE 1044
#define IDC_SELECT_START 1016
#define IDC_SELECT_END 1018
#define IDD_INFO 1048
#define IDC_INFO_TEXT 1030
#define IDD_CRC 104
#define IDC_CRC_TYPE 1009
#define IDC_CRC_BITS 1046
#define IDC_CRC_POLYNOMIAL 1012
#define IDC_CRC_INITIAL 1013
#define IDC_CRC_FINAL_XOR 1014
#define IDC_CRC_REFLECT_INPUT 1015
#define IDC_CRC_REFLECT_REMAINDER 1017
#define IDC_CRC_DIRECT 1048
#define IDC_CRC_OUTPUT 1019
#define IDC_CRC_CALC 1021
#define IDD_MARKS 1043
#define IDC_MARK_LIST 1024
#define IDC_MARK_ADD 1035
#define IDC_MARK_DELETE 1033
#define IDC_MARK_SAVE 1041
#define IDC_MARK_OPEN 1032
#define IDD_SORT 138
#define IDC_SORT_UNIT 1038
#define IDC_SORT_FORWARD 1039
#define IDC_SORT_REVERSE 1040
#define IDC_SORT_UP 1051
#define IDC_SORT_DOWN 1042
#define IDC_SORT_ORDER 1037
#define IDC_SORT_RANGE 1016
#define IDC_SORT_CORRECTED 1018
#define IDD_JUMP_EX 110
#define IDC_JUMP_EX_BIG 1044
#define IDC_JUMP_EX_LITTLE 1034
#define IDC_JUMP_EX_WIDTH1 1046
#define IDC_JUMP_EX_WIDTH2 1045
#define IDC_JUMP_EX_WIDTH4 1027
#define IDC_JUMP_EX_ADDRESS 1043
#define IDD_JUMP_HISTORY 111
#define IDC_JUMP_HISTORY_LIST 1047
#define IDC_JUMP_HISTORY_CLEAR 1049
