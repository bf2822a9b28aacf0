/*
 * Routes the test frame's messages to the handlers it declares: window creation, status prompts,
 * split resizing, Enter in the calculator bar, showing and hiding the bar, and the toolbar
 * commands, whose handlers do nothing.
 */
#include "classic_frame.h"

BEGIN_MESSAGE_MAP(CClassicTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(tarno::mfc::split_control::WM_SPLIT_SIZE, OnSplitSize)
    ON_COMMAND(ID_CALC_ENTER, OnCalcEnter)
    ON_COMMAND_EX(ID_VIEW_CALC_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CALC_BAR, OnUpdateControlBarMenu)
    // The toolbar's commands, so that the buttons stay enabled.
    ON_COMMAND(ID_TEST_NEW, OnNothing)
    ON_COMMAND(ID_TEST_OPEN, OnNothing)
    ON_COMMAND(ID_TEST_SAVE, OnNothing)
    ON_COMMAND(ID_TEST_COPY, OnNothing)
    ON_COMMAND(ID_TEST_PASTE, OnNothing)
    ON_COMMAND(ID_TEST_UNDO, OnNothing)
    ON_COMMAND(ID_TEST_REDO, OnNothing)
    ON_COMMAND(ID_TEST_FIND, OnNothing)
END_MESSAGE_MAP()
