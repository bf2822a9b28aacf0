// Resources of the terminal and console windows.
#pragma once

#define IDR_TERM_MENU 43001
#define ID_TERM_COPY 43002
#define ID_TERM_PASTE 43003
#define ID_TERM_SELECT_ALL 43004

#define IDR_LUA_TOOLBAR 2100
#define ID_LUA_CLEAR 42000
#define ID_LUA_SETTINGS 42001
#define ID_LUA_RUN 42002
#define ID_LUA_STOP 42003
