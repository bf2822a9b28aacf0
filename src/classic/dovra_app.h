// CDovraApp: start-up of the older program dovra. It registers the common
// controls, seeds the UI thread's random numbers with the time, builds the classic
// frame, reads the command line, opens the settings with their 59 keys, then loads
// and shows the frame.
#pragma once
#include "classlib/win_app.h"

class CDovraApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The command line start-up parses (the process's own unless set).
    int m_argc = 0;
    const char* const* m_argv = nullptr;
};
