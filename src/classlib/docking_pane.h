// Docking panes of the docking frame: CDockablePane, a child window with a caption,
// an id and a small icon, and CDockPanel, the one panel at the bottom of the frame
// that holds the panes as tabs.
//
// A pane is visible when its own window is: it is the active tab of a shown panel.
// Switching tabs, the close button and ShowPane all show or hide the pane's own
// window, so a pane learns of it through WM_SHOWWINDOW. A hidden pane's tab leaves
// the panel; a panel without tabs hides and gives its room back to the view.
// Panes tell the frame (not the panel) of their own events: NotifyFrame sends
// WM_NOTIFY with the pane's window and id as sender.
#pragma once
#include "classlib/wnd.h"

#include <vector>

class CControlBar;
class CDockPanel;

class CDockablePane : public CWnd {
public:
    ~CDockablePane() override;

    // --- creation
    // A pane of frame's bottom panel (parent: a CFrameWndEx), hidden until the frame
    // docks it. style may hold WS_VISIBLE: docking then shows it.
    virtual BOOL Create(const char* caption, CWnd* frame, const RECT& rect, BOOL has_gripper, UINT id,
                        DWORD style);
    void SetIcon(HICON icon, BOOL big);
    HICON GetIcon() const { return m_icon; }
    CString GetCaption() const { return GetWindowText(); }

    // --- showing
    // Shows the pane as a tab of the panel (active when asked, or when no tab is),
    // or hides it and takes its tab away.
    virtual void ShowPane(BOOL show, BOOL delay, BOOL activate);
    // The pane's window is visible: the active tab of a shown panel.
    virtual BOOL IsVisible() const;
    CDockPanel* GetPanel() const { return m_panel; }
    // The frame the pane belongs to (the panel's parent).
    CWnd* GetDockingFrame() const;

    // --- layout: places the pane's children; runs on every size change
    virtual void AdjustLayout() {}

    // --- bars inside the pane (brought up to date at the frame's idle passes)
    void AddBar(CControlBar* bar);
    const std::vector<CControlBar*>& Bars() const { return m_bars; }

    // WM_NOTIFY to the frame from this pane: the header's sender fields are filled.
    LRESULT NotifyFrame(UINT code, NMHDR* header = nullptr);

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnSize(UINT type, int width, int height);
    void OnSetFocus(CWnd* previous);

    friend class CDockPanel;
    CDockPanel* m_panel = nullptr;
    HICON m_icon = nullptr;
    std::vector<CControlBar*> m_bars;

    DECLARE_MESSAGE_MAP()
};

class CDockPanel : public CWnd {
public:
    // Height of a new panel; the frame never gives it more than half its room.
    static const int initial_height = 400;
    static const int splitter_height = 5;
    static const int caption_height = 20;
    static const int tab_height = 26;

    ~CDockPanel() override;

    // A hidden child of the frame.
    BOOL Create(CWnd* frame);

    // --- panes
    void AddPane(CDockablePane* pane);
    void RemovePane(CDockablePane* pane);
    void ShowPane(CDockablePane* pane, bool show, bool activate);
    // Hides the active pane (the close button).
    void CloseActivePane();
    CDockablePane* GetActivePane() const { return m_active; }
    int GetTabCount() const { return static_cast<int>(m_tabs_shown.size()); }
    CDockablePane* GetTabPane(int index) const;
    bool HasTab(const CDockablePane* pane) const;
    const std::vector<CDockablePane*>& Panes() const { return m_panes; }

    // --- layout
    // The panel's height within `available` pixels of the frame's free room.
    int HeightWithin(int available) const;
    int m_height = initial_height;

    // The tab control and the close button, for tests and screenshots.
    HWND TabControl() const { return m_tab_control.GetSafeHwnd(); }
    HWND CloseButton() const { return m_close.GetSafeHwnd(); }

protected:
    void Activate(CDockablePane* pane);
    void RebuildTabs();
    void Layout();
    void FrameLayout();
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnSize(UINT type, int width, int height);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnSetCursor(WPARAM wp, LPARAM lp);

    std::vector<CDockablePane*> m_panes;      // docked, in docking order
    std::vector<CDockablePane*> m_tabs_shown; // the panes with a tab, in docking order
    CDockablePane* m_active = nullptr;
    CWnd m_tab_control;
    CWnd m_close;
    // The tabs' images: each pane's icon is added once and keeps its place, since
    // adding an icon to an image list costs memory that Wine never gives back.
    HIMAGELIST m_icons = nullptr;
    struct tab_icon {
        const CDockablePane* pane;
        HICON icon;
        int image;
    };
    std::vector<tab_icon> m_tab_icons;
    int TabImage(const CDockablePane* pane);
    bool m_dragging = false;
    int m_drag_offset = 0;

    DECLARE_MESSAGE_MAP()
};
