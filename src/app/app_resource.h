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
#define IDS_CHAR_NAMES 59
#define IDS_ABOUT_SECOND_LINE 152
#define IDS_TOOLBAR_NAME 158
#define IDS_ABOUT_FILE_FORMAT 153
#define IDS_KIND_RAW 154
#define IDS_KIND_SRECORD 155
#define IDS_KIND_INTEL_HEX 156
#define IDS_KIND_NUMERIC_TEXT 157
#define IDS_OPEN_FILTER 134
#define IDS_SAVE_FILTER 139

// --- commands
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
