// Ids of the resources of classic_tests.exe and the demo frame.
#pragma once
#define IDR_TEST_CLASSIC 300
#define ID_TEST_NEW 57600
#define ID_TEST_OPEN 57601
#define ID_TEST_SAVE 57603
#define ID_TEST_CUT 57635
#define ID_TEST_COPY 57634
#define ID_TEST_PASTE 57637
#define ID_TEST_UNDO 57643
#define ID_TEST_REDO 57644
#define ID_TEST_FIND 1970
