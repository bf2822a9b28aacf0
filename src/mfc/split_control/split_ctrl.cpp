/*
 * Lays out one or two child panes side by side or stacked, with a bar between them that the user
 * drags. compute_split_layout turns the stored position into pane rectangles without changing it,
 * and layout_now feeds it the client size after each pane change, position change and resize. A
 * drag captures the mouse, draws an inverted tracker, and on release stores the new position, lays
 * out again and tells the parent with WM_SPLIT_SIZE.
 */
#include "mfc/split_control/split_ctrl.h"

#include "classlib/dc.h"
#include "classlib/dialog.h"
#include "classlib/frame_ids.h"
#include "classlib/halftone_brush.h"
#include "classlib/resource.h"

namespace tarno {
namespace mfc {
namespace split_control {

split_layout compute_split_layout(int orientation, int split_position, int bar_width, int client_width,
                                  int client_height, bool present0, bool present1)
{
    split_layout out;
    // With both panes present the along axis is split; with one, that pane fills the client; with
    // none, nothing is moved.
    if (present0 && present1) {
        int along = orientation ? client_height : client_width;
        int across = orientation ? client_width : client_height;
        int room = along - bar_width;
        // Too small for the bar: both panes keep their old places.
        if (room <= 0)
            return out;
        // A position the user could not have dragged to is laid out where both panes
        // show: one past the far end of the band (the window shrank, or the size was
        // stored from a larger window, a maximised one) puts the bar in the middle, so
        // the second pane keeps room to be seen; one before the near end (a stored 0)
        // lies at that end.
        int position = split_position;
        // For example width 300, bar 4 and a stored 1000 give room 296 and position 148 before the
        // margin clamps.
        if (position > along - split_margin)
            position = room / 2;
        if (position < split_margin)
            position = split_margin;
        if (position > room)
            position = room;
        if (position < 0)
            position = 0;
        // Rectangles are left, top, right, bottom; the bar-wide gap between them shows the class
        // background.
        out.moved[0] = out.moved[1] = true;
        if (orientation) {
            out.pane[0] = {0, 0, across, position};
            out.pane[1] = {0, position + bar_width, across, along};
        } else {
            out.pane[0] = {0, 0, position, across};
            out.pane[1] = {position + bar_width, 0, along, across};
        }
        return out;
    }
    RECT whole = {0, 0, client_width, client_height};
    for (int i = 0; i < 2; ++i) {
        if (i == 0 ? present0 : present1) {
            out.moved[i] = true;
            out.pane[i] = whole;
        }
    }
    return out;
}

bool in_drag_band(int coordinate, int extent)
{
    return coordinate >= split_margin && coordinate <= extent - split_margin;
}

BEGIN_MESSAGE_MAP(CSplitCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSplitCtrl::CSplitCtrl(int orientation) : m_orientation(orientation) {}

BOOL CSplitCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    const char* name = m_orientation ? "split#Stacked" : "split#SideBySide";
    WNDCLASSA wc = {};
    // One class per orientation, so the cursor over the bar is the matching resize arrow and the
    // gap is painted button-face.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = resource_instance();
    wc.hCursor = ::LoadCursor(nullptr, m_orientation ? IDC_SIZENS : IDC_SIZEWE);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    if (!register_window_class(wc))
        return FALSE;
    cs.lpszClass = name;
    return TRUE;
}

bool CSplitCtrl::Create(CWnd* parent)
{
    RECT empty = {0, 0, 0, 0};
    return CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, parent, AFX_IDW_PANE_FIRST) != FALSE;
}

int CSplitCtrl::OnCreate(LPCREATESTRUCTA)
{
    return Default() == -1 ? -1 : 0;
}

// ---------------------------------------------------------------- panes

bool CSplitCtrl::SetPane(CWnd* window, bool first, bool show)
{
    if (!window)
        return false;
    pane& p = m_panes[first ? 0 : 1];
    // The pane just set becomes the one that takes focus when both are present.
    m_first_active = first ? 1 : 0;
    p.shown = show ? 1 : 0;
    // A different window replacing this slot is hidden; the same window is hidden on request. When
    // show is false the stored window is not replaced.
    if (p.window && p.window != window && p.window->m_hWnd)
        p.window->ShowWindow(SW_HIDE);
    else if (p.window == window && !show && window->m_hWnd)
        window->ShowWindow(SW_HIDE);
    if (show) {
        p.window = window;
        window->ShowWindow(SW_SHOW);
        window->SetFocus();
    }
    // Lays out even after a hide, so the other pane grows to the whole client.
    layout_now();
    return true;
}

void CSplitCtrl::SetActivePane(bool first)
{
    m_first_active = first ? 1 : 0;
    OnSetFocus(nullptr);
}

void CSplitCtrl::OnSetFocus(CWnd*)
{
    CWnd* w0 = m_panes[0].window;
    CWnd* w1 = m_panes[1].window;
    // With both windows stored the active flag picks; otherwise whichever exists, shown or not.
    CWnd* target = w0 && w1 ? (m_first_active ? w0 : w1) : (w0 ? w0 : w1);
    if (target && target->m_hWnd)
        target->SetFocus();
}

void CSplitCtrl::SetSplitPos(int position)
{
    // Stored unclamped: compute_split_layout clamps only its copy, so a position from a larger
    // window comes back when the window grows again.
    m_split_pos = position;
    layout_now();
}

// ---------------------------------------------------------------- layout

int CSplitCtrl::extent_along() const
{
    RECT client;
    GetClientRect(&client);
    return m_orientation ? client.bottom - client.top : client.right - client.left;
}

void CSplitCtrl::layout_now()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // RecalcLayout takes the across extent and reads the along one itself: height when side by
    // side, width when stacked.
    RecalcLayout(m_orientation ? client.right - client.left : client.bottom - client.top);
}

void CSplitCtrl::RecalcLayout(int extent_across)
{
    int along = extent_along();
    int width = m_orientation ? extent_across : along;
    int height = m_orientation ? along : extent_across;
    bool present[2];
    for (int i = 0; i < 2; ++i)
        present[i] = m_panes[i].window && m_panes[i].window->m_hWnd && m_panes[i].shown;
    split_layout layout =
        compute_split_layout(m_orientation, m_split_pos, m_bar_width, width, height, present[0], present[1]);
    for (int i = 0; i < 2; ++i) {
        if (!layout.moved[i])
            continue;
        const RECT& r = layout.pane[i];
        // Rectangles become width and height here; no z-order or activation change, so focus stays
        // where it is.
        m_panes[i].window->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                        SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CSplitCtrl::OnSize(UINT, int, int)
{
    Default();
    layout_now();
}

// The paint DC validates the update region; without it WM_PAINT would keep arriving.
void CSplitCtrl::OnPaint()
{
    // The panes paint themselves; the bar is the class background.
    CPaintDC dc(this);
}

// ---------------------------------------------------------------- dragging

void CSplitCtrl::DrawTracker(int x, int y)
{
    CClientDC dc(this);
    RECT client;
    GetClientRect(&client);
    // PATINVERT with the halftone brush is reversible: drawing the same place twice erases it, so
    // each draw at a new point follows one at the old point.
    HGDIOBJ old = dc.SelectObject(halftone_brush());
    if (m_orientation)
        dc.PatBlt(0, y, client.right, m_bar_width, PATINVERT);
    else
        dc.PatBlt(x, 0, m_bar_width, client.bottom, PATINVERT);
    dc.SelectObject(old);
}

void CSplitCtrl::OnLButtonDown(UINT, CPoint point)
{
    // The capture marks a drag in progress for OnMouseMove and OnLButtonUp.
    SetCapture();
    m_tracker = point;
    DrawTracker(m_tracker.x, m_tracker.y);
    Default();
}

void CSplitCtrl::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd) {
        int coordinate = m_orientation ? point.y : point.x;
        // Outside the band the tracker stays at its last place; an unchanged point skips the erase
        // and redraw.
        if (in_drag_band(coordinate, extent_along()) && (point.x != m_tracker.x || point.y != m_tracker.y)) {
            DrawTracker(m_tracker.x, m_tracker.y);
            m_tracker = point;
            DrawTracker(m_tracker.x, m_tracker.y);
        }
    }
    Default();
}

void CSplitCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd) {
        Default();
        return;
    }
    ::ReleaseCapture();
    DrawTracker(m_tracker.x, m_tracker.y);
    int coordinate = m_orientation ? point.y : point.x;
    // A release outside the band ends the drag with the position unchanged.
    if (!in_drag_band(coordinate, extent_along()))
        return;
    m_split_pos = coordinate;
    layout_now();
    ::InvalidateRect(::GetAncestor(m_hWnd, GA_ROOT), nullptr, TRUE);
    ::SendMessageA(::GetParent(m_hWnd), WM_SPLIT_SIZE, static_cast<WPARAM>(m_split_pos), 0);
}

// ---------------------------------------------------------------- routing

BOOL CSplitCtrl::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    // Panes are asked in order, first then second, skipping hidden ones and dialogs; the
    // splitter's own handlers come last.
    for (pane& p : m_panes) {
        if (!p.window || !p.window->m_hWnd || !p.shown || dynamic_cast<CDialog*>(p.window))
            continue;
        if (p.window->OnCmdMsg(id, code, extra, handler_info))
            return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handler_info);
}

BOOL CSplitCtrl::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return CWnd::OnNotify(wp, lp, result);
    *result = ::SendMessageA(parent, WM_NOTIFY, wp, lp);
    return TRUE;
}

} // namespace split_control
} // namespace mfc
} // namespace tarno
