// CControlBar: a bar docked on a side of a frame (toolbar, status bar, dialog bar).
// A bar joins its parent frame's list when it is created; at every idle pass the
// frame asks each bar to bring its items up to date with the command states
// (OnUpdateCmdUI); when the frame is laid out each visible bar takes its strip from
// the top or the bottom of the free area, in the order the bars were created.
#pragma once
#include "classlib/wnd.h"

// Bar styles, given in the creation style beside the window style bits.
const DWORD CBRS_BORDER_LEFT = 0x0100;
const DWORD CBRS_BORDER_TOP = 0x0200;
const DWORD CBRS_BORDER_RIGHT = 0x0400;
const DWORD CBRS_BORDER_BOTTOM = 0x0800;
const DWORD CBRS_ALIGN_LEFT = 0x1000;
const DWORD CBRS_ALIGN_TOP = 0x2000;
const DWORD CBRS_ALIGN_RIGHT = 0x4000;
const DWORD CBRS_ALIGN_BOTTOM = 0x8000;
const DWORD CBRS_TOOLTIPS = 0x0010; // tooltips: the part of a command's prompt after its line break
const DWORD CBRS_FLYBY = 0x0020;    // the prompt of the button under the pointer goes to the status bar
const DWORD CBRS_ALL = 0x0040FFFF;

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
    // The bar's own visibility, whatever its frame's.
    bool IsShown() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0; }
    bool IsBottom() const { return (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    // The frame the bar belongs to: its parent, or the frame of the pane it sits in.
    CWnd* GetDockingFrame() const;

    // Keys go to the frame's accelerators before the bar handles them.
    BOOL PreTranslateMessage(MSG* message) override;

    // The bar style taken from a creation style.
    DWORD m_dwStyle = CBRS_ALIGN_TOP;

protected:
    // Keeps the bar-style bits of `style` (CCS_BOTTOM counts as CBRS_ALIGN_BOTTOM)
    // and answers the window style without them.
    DWORD take_bar_style(DWORD style);
    // Adds the bar to its parent frame's list (once).
    void join_frame();
};
