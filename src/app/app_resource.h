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
#define IDS_ASK_MARK_LOADED 59406
#define IDS_ASK_SAVE_MARKED 59407
#define IDS_TRUNCATED_SAVE_AS 150
#define IDS_START_INSTANCE_FAILED 151

// --- string table: status bar
#define IDS_STATUS_BAR1 32
#define IDS_STATUS_BAR2 33
#define IDS_MODE_OVERWRITE 34
#define IDS_MODE_INSERT 35
#define IDS_MODE_READ_ONLY 60
#define IDS_PALETTE 63
