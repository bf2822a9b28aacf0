// Resource ids of the script dialogs (res/lua_sub_control.rc).
#pragma once

#define IDD_LUA_INPUT 1502
#define IDC_LUA_INPUT_TEXT 1527
#define IDC_LUA_INPUT_FILE 1528
#define IDC_LUA_INPUT_FOLDER 1529

#define IDD_LUA_SELECT 2101
#define IDC_LUA_SCRIPT_PATH 2102
#define IDC_LUA_SCRIPT_ARG 2103
#define IDC_LUA_SCRIPT_BROWSE 2104
