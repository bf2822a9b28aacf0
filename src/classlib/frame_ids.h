// Ids and private messages shared by frames, their bars and their views.
#pragma once
#include <windows.h>

// Child windows of a frame.
const UINT AFX_IDW_TOOLBAR = 0xE800;
const UINT AFX_IDW_STATUS_BAR = 0xE801;
const UINT AFX_IDW_PANE_FIRST = 0xE900;

// Commands that show and hide the bar of the same id.
const UINT ID_VIEW_TOOLBAR = 0xE800;
const UINT ID_VIEW_STATUS_BAR = 0xE801;

// Frame style: the document's name goes into the title.
const DWORD FWS_ADDTOTITLE = 0x8000;

// The status bar shows this string when no menu prompt is showing.
const UINT AFX_IDS_IDLEMESSAGE = 57345;

// wParam: a string id whose text (up to the first line break) the frame shows in its
// status bar; 0 with lParam a text shows that text.
const UINT WM_SETMESSAGESTRING = 0x362;
// Sent by the application's idle pass to the main frame: update the bars' command states.
const UINT WM_IDLEUPDATECMDUI = 0x363;
