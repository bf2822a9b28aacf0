// Ids of the resources of toolbar_control_tests.exe.
#pragma once
#define IDR_ODD24 100
#define IDR_ALPHA32 101
#define IDR_NO_BITMAP 102
#define ID_TB_FIRST 500
#define ID_TB_SECOND 501
#define ID_TB_THIRD 502
