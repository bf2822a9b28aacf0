// CDovra2App: start-up and shut-down of dovra2. Start-up prepares common controls,
// COM/OLE, the main frame, the command line and the settings with their 55 keys,
// then loads and shows the frame.
#pragma once
#include "classlib/win_app.h"

class CMainFrame;

class CDovra2App : public CWinAppEx {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The command line start-up parses (the process's own unless set).
    int m_argc = 0;
    const char* const* m_argv = nullptr;
};
