// Resource ids of the hex view control (res/dovra_wnd.rc).
#pragma once

#define IDR_DOVRA_WND_ACCELERATORS 1961
#define IDS_DOVRA_WND_DISABLED 1962
#define IDS_DOVRA_WND_FONT_FACE 1963
#define IDS_DOVRA_WND_FONT_SIZE 1964
#define IDS_DOVRA_WND_COLOR_NAMES 1966
