/*
 * Lays out a docked bar and links it to its frame. Place takes the bar's clamped height off the
 * top or bottom of the free area, so successive calls stack bars inward. take_bar_style splits a
 * creation style into bar bits and window bits. join_frame registers the bar with a parent frame
 * or a dockable pane.
 */
#include "classlib/control_bar.h"

#include "classlib/frame_wnd.h"

void CControlBar::Place(RECT& area)
{
    if (!IsShown())
        return;
    int width = area.right - area.left;
    int height = CalcHeight(width);
    // Example: in a 100-pixel-high area a bar wanting 120 gets 100, and a negative height becomes
    // 0.
    if (height > area.bottom - area.top)
        height = area.bottom - area.top;
    if (height < 0)
        height = 0;
    if (IsBottom()) {
        area.bottom -= height;
        MoveWindow(area.left, area.bottom, width, height);
    } else {
        MoveWindow(area.left, area.top, width, height);
        area.top += height;
    }
}

DWORD CControlBar::take_bar_style(DWORD style)
{
    DWORD bar = style & CBRS_ALL;
    // The common controls' own alignment bits share the low word.
    if ((style & CCS_BOTTOM) == CCS_BOTTOM && !(bar & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)))
        bar |= CBRS_ALIGN_BOTTOM;
    if (!(bar & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)))
        bar |= CBRS_ALIGN_TOP;
    m_dwStyle = bar & ~static_cast<DWORD>(CCS_BOTTOM);
    return style & ~CBRS_ALL;
}

void CControlBar::join_frame()
{
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->AddControlBar(this);
    else if (auto* pane = dynamic_cast<CDockablePane*>(parent))
        pane->AddBar(this); // laid out by the pane, updated at the frame's idle passes
}

CWnd* CControlBar::GetDockingFrame() const
{
    CWnd* parent = GetParent();
    if (auto* pane = dynamic_cast<CDockablePane*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        return pane->GetDockingFrame();
    return parent;
}

BOOL CControlBar::PreTranslateMessage(MSG* message)
{
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST)
        if (CWnd* frame = CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
            return frame->PreTranslateMessage(message);
    return FALSE;
}
