// CSplitCtrl: a plain child window holding two other windows, its panes, side by
// side (orientation 0, a vertical bar) or one above the other (non-zero, a
// horizontal bar), separated by a thin bar the user drags with the mouse. It lays
// the panes out, hides and shows them, hands the focus to the active one, offers
// commands to panes that are not dialogs and passes every notification of its
// panes on to its own parent. It never creates or destroys its panes: their owner
// creates them as children of the splitter, puts them in and keeps them alive.
#pragma once
#include "classlib/wnd.h"

namespace tarno {
namespace mfc {
namespace split_control {

// Sent to the parent after each accepted drag: wParam the new split position in
// pixels, lParam 0.
const UINT WM_SPLIT_SIZE = 0x540;

// A drop closer than this to either end of the client is refused; a stored split
// position before that band is laid out at its start, one past it in the middle.
const int split_margin = 10;

// Where the two panes go in a client area. A rectangle is empty when its pane does
// not move; when `moved` is false nothing moves at all.
struct split_layout {
    bool moved[2] = {false, false};
    RECT pane[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
};

// present: the pane has a window and is marked shown. The position actually used is
// the stored one when it lies in the drag band (10 to extent - 10); one past the
// band goes to the middle of the room (both panes stay visible), one before it to
// the band's start; either way it stays inside the room the client has.
split_layout compute_split_layout(int orientation, int split_position, int bar_width, int client_width,
                                  int client_height, bool present0, bool present1);
// Whether a drag or a drop at `coordinate` along the split lies in the band.
bool in_drag_band(int coordinate, int extent);

class CSplitCtrl : public CWnd {
public:
    explicit CSplitCtrl(int orientation = 1);

    // A visible child of parent with the id of a frame's client pane (0xE900).
    virtual bool Create(CWnd* parent);
    // Puts a window into pane 0 (first) or pane 1, shown or hidden; false without a window.
    bool SetPane(CWnd* window, bool first, bool show);
    // Chooses the active pane and gives it the focus.
    void SetActivePane(bool first);
    void SetSplitPos(int position);

    // --- state
    int GetSplitPos() const { return m_split_pos; }
    int GetBarWidth() const { return m_bar_width; }
    int GetOrientation() const { return m_orientation; }
    bool IsFirstPaneActive() const { return m_first_active != 0; }
    CWnd* GetPaneWindow(bool first) const { return m_panes[first ? 0 : 1].window; }
    bool IsPaneShown(bool first) const { return m_panes[first ? 0 : 1].shown != 0; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    // extent_across: the client width when stacked, the height when side by side.
    void RecalcLayout(int extent_across);
    void DrawTracker(int x, int y);
    void layout_now();
    // The client extent along the split direction.
    int extent_along() const;

    int OnCreate(LPCREATESTRUCTA cs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();
    void OnSetFocus(CWnd* previous);
    void OnSize(UINT type, int width, int height);

    struct pane {
        CWnd* window = nullptr; // not owned
        int shown = 1;
    };

    int m_orientation;
    int m_split_pos = 200;
    int m_bar_width = 2;
    int m_first_active = 1;
    pane m_panes[2];
    POINT m_tracker = {0, 0};

    DECLARE_MESSAGE_MAP()
};

} // namespace split_control
} // namespace mfc
} // namespace tarno
