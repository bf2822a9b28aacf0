// Ids of the struct view's resources (res/struct_control.rc).
#pragma once
#define IDR_STRUCT_VIEW_MENU 2000
// Kept as one block, 41001 to 41011: the view handles them as a single range, and odd ids count as
// big-endian.
#define ID_DISP_CHAR 41001
#define ID_DISP_BIN_LITTLE 41002
#define ID_DISP_BIN_BIG 41003
#define ID_DISP_OCT_LITTLE 41004
#define ID_DISP_OCT_BIG 41005
#define ID_DISP_DEC_LITTLE 41006
#define ID_DISP_DEC_BIG 41007
#define ID_DISP_INT_LITTLE 41008
#define ID_DISP_INT_BIG 41009
#define ID_DISP_HEX_LITTLE 41010
#define ID_DISP_HEX_BIG 41011
