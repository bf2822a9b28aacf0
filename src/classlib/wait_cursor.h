// CWaitCursor: shows the hourglass from construction until destruction, for work
// that runs on the UI thread without handling messages. Nested ones keep the
// hourglass until the outermost one ends, which brings back the cursor shown
// before it.
#pragma once
#include <windows.h>

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the hourglass again (after a message box changed the cursor).
    void Restore();

    // True while a wait cursor of this thread is alive.
    static bool IsWaiting();

private:
    HCURSOR previous_;
};
