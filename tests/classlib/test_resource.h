// Ids of the resources of classlib_tests.exe.
#pragma once
#define IDD_TEST 100
#define IDD_PAGE1 101
#define IDD_PAGE2 102
#define IDC_NAME 1001
#define IDC_NUMBER 1002
#define IDC_COUNT 1003
#define IDC_BYTE 1004
#define IDC_CHECK 1005
#define IDC_RED 1006
#define IDC_GREEN 1007
#define IDC_BLUE 1008
#define IDC_COMBO 1009
#define IDC_PAGE1_VALUE 1101
#define IDC_PAGE2_VALUE 1201
#define IDR_TEST_MENU 200
// VIEW_A and VIEW_B must stay adjacent, because the menu test's update range covers every id from
// one to the other.
#define ID_TEST_CUT 300
#define ID_TEST_COPY 301
#define ID_TEST_PASTE 302
#define ID_TEST_VIEW_A 303
#define ID_TEST_VIEW_B 304
// No test window handles this id, so menus and toolbars show it disabled.
#define ID_TEST_NOBODY 305
#define IDR_TEST_ACCEL 210
#define IDS_TEST_TEXT 400
#define IDS_TEST_FORMAT 402
// Used by LoadFrame and LoadToolBar; the next id is the accelerator table the test frame tries
// before its own.
#define IDR_TEST_FRAME 220
#define IDR_TEST_FRAME_FIRST_KEYS 221
