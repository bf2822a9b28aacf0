// CControlBar: a bar docked on a side of a frame (toolbar, status bar). At every
// idle pass the frame asks each bar to bring its items up to date with the command
// states (OnUpdateCmdUI); when the frame is laid out each visible bar takes its
// strip from the top or the bottom of the free area.
#pragma once
#include "classlib/wnd.h"

class CControlBar : public CWnd {
public:
    // --- idle update
    // target: where the commands are routed (the frame).
    virtual void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) = 0;

    // --- layout
    // Moves the bar to its edge of `area` and takes its height out of it.
    void Place(RECT& area);
    // Height of the bar across a client area this wide.
    virtual int CalcHeight(int width) = 0;
    bool IsBottom() const { return (GetStyle() & CCS_BOTTOM) == CCS_BOTTOM; }
};
