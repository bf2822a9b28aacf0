// Command, resource and control ids of the hex view: its menu, accelerators,
// strings, search dialog and option pages. Plain defines, so that the resource
// scripts include this file as well as the code.
#pragma once

// ---- commands shared with the application's menus ----
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_PRINT 57607
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644

// ---- the hex view's own commands ----
#define ID_HV_TOGGLE_PANE 1966
#define ID_HV_FIND_NEXT 1967
#define ID_HV_FIND_PREVIOUS 1968
#define ID_HV_JUMP 1969
#define ID_HV_FIND 1970
#define ID_HV_REPLACE 1971
#define ID_HV_SELECT_FRAME 1972
#define ID_HV_COPY_WITH_ADDRESS 1973
#define ID_HV_CHAR_ASCII 1974
#define ID_HV_CHAR_EBCDIC 1975
#define ID_HV_CHAR_SJIS 1976
#define ID_HV_CHAR_EUCJP 1977
#define ID_HV_CHAR_UTF8 1978
#define ID_HV_CHAR_UCS2 1979
#define ID_HV_CHAR_GRADATION 1980
#define ID_HV_SAVE_SELECTION 1983

// ---- menu and accelerator table (both 1961) ----
#define IDR_HV_COMMANDS 1961

// ---- strings ----
#define IDS_HV_DISABLED 1962
#define IDS_HV_FONT_FACE 1963
#define IDS_HV_FONT_SIZE 1964
#define IDS_HV_REPLACE_ASK 1965
#define IDS_HV_COLOR_NAMES 1966
#define IDS_HV_COLOR_HEADING 1982
#define IDS_HV_REPLACE_NO_ROOM 1984
#define IDS_HV_NUMBER_AT_LEAST_1 1985

// ---- dialogs ----
#define IDD_HV_CFG_BASIC 1957
#define IDD_HV_CFG_COLOR 1958
#define IDD_HV_CFG_EXPART 1959
#define IDD_HV_SEARCH 1960

// ---- search dialog controls ----
#define IDC_HV_ADDRESS 1900
#define IDC_HV_REPLACE_ALL 1901
#define IDC_HV_PATTERN 1928
#define IDC_HV_REPLACEMENT 1929
#define IDC_HV_SEARCH_UPWARD 1934
#define IDC_HV_MODE_FIND 1935
#define IDC_HV_MODE_REPLACE 1936
#define IDC_HV_REPLACEMENT_LABEL 1951
#define IDC_HV_PATTERN_LABEL 1952
#define IDC_HV_MODE_JUMP 1953
#define IDC_HV_MISMATCH 1954

// ---- option page controls ----
#define IDC_HV_ADDRESS_COLUMN 1902
#define IDC_HV_CHAR_COLUMN 1903
#define IDC_HV_EDGE_3D 1904
#define IDC_HV_FRAME_LINES 1905
#define IDC_HV_SEPARATOR_KIND 1918
#define IDC_HV_GROUP_GAP 1919
#define IDC_HV_GROUP_SIZE 1920
#define IDC_HV_CHAR_GAP 1921
#define IDC_HV_GRAD_RED 1922
#define IDC_HV_GRAD_GREEN 1923
#define IDC_HV_GRAD_BLUE 1924
#define IDC_HV_FILL_BYTE 1925
#define IDC_HV_FONT 1926
#define IDC_HV_GRAD_BASE_RED 1927
#define IDC_HV_GRAD_BASE_GREEN 1935
#define IDC_HV_GRAD_BASE_BLUE 1936
#define IDC_HV_GRAD_RED_SPIN 1937
#define IDC_HV_GRAD_GREEN_SPIN 1938
#define IDC_HV_GRAD_BLUE_SPIN 1939
#define IDC_HV_COLUMNS 1930
#define IDC_HV_ROWS 1931
#define IDC_HV_LEFT_MARGIN 1932
#define IDC_HV_TOP_MARGIN 1933
#define IDC_HV_ADDRESS_OFFSET 1955
#define IDC_HV_LINE_SPACING 1956
#define IDC_HV_COLOR_LIST 1981
