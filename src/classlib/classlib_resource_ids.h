// Ids of the class library's own resources (res/classlib.rc).
#pragma once
#define IDS_CLASSLIB_PARSE_INT 0xF110
#define IDS_CLASSLIB_PARSE_UINT 0xF111
#define IDS_CLASSLIB_PARSE_BYTE 0xF112
// The status bar's text while no menu prompt shows (AFX_IDS_IDLEMESSAGE).
#define IDS_CLASSLIB_IDLE_MESSAGE 57345
