// CFrameWnd: a top-level window with a menu, an accelerator table, control bars
// (toolbar, status bar, dialog bars) and one client window filling the rest of its
// client area: the active view, else the child with the id AFX_IDW_PANE_FIRST
// (which need not be a view: a splitter, say).
//
// Routing: commands and notifications go to the active view first, then to the
// frame itself; a menu popup's items take their states from the update handlers
// when it opens; at every idle pass the bars do the same (WM_IDLEUPDATECMDUI).
// While a menu is open the status bar shows the prompt of the selected command:
// the text of the string with the command's id up to its first line break (what
// follows the line break is the command's tooltip). When the menu closes the idle
// text (AFX_IDS_IDLEMESSAGE) follows.
//
// Bars: the commands ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR show and hide the bar
// with that id and carry its check mark; a derived frame maps any other bar's id to
// OnBarCheck and OnUpdateControlBarMenu the same way.
//
// CFrameWndEx, the docking program's frame, is this frame with a bottom panel of
// docking panes.
#pragma once
#include "classlib/accelerator_table.h"
#include "classlib/docking_pane.h"
#include "classlib/frame_ids.h"
#include "classlib/string.h"
#include "classlib/wnd.h"

#include <vector>

class CControlBar;

class CFrameWnd : public CWnd {
public:
    // --- creation
    // Menu, accelerator table, icon and title (the string of that id, else none)
    // from resource_id; the window is created hidden unless style says WS_VISIBLE.
    // FWS_ADDTOTITLE is kept in the style: the view puts the document's name in the
    // title itself.
    virtual BOOL LoadFrame(UINT resource_id, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           void* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    // --- view and bars
    CWnd* GetActiveView() const { return m_view; }
    void SetActiveView(CWnd* view) { m_view = view; }
    // Bars are laid out in the order added: top bars downward, bottom bars upward.
    void AddControlBar(CControlBar* bar);
    // The status bar child (AFX_IDW_STATUS_BAR), if any.
    CWnd* GetMessageBar() const;
    // The bar child with this id, if any.
    CControlBar* GetControlBar(UINT id) const;
    // Shows or hides a bar; the layout follows at once, or with delay at the next
    // idle pass.
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    // Places the bars and gives the view the rest. Derived frames that show more
    // panes take their room from `client` in LayoutPanes.
    virtual void RecalcLayout();
    // The layout runs at the next idle pass.
    void DelayRecalcLayout() { m_layout_pending = true; }
    // The client window: the active view, else the child AFX_IDW_PANE_FIRST.
    CWnd* GetClientPane() const;

    // --- status bar messages
    void SetMessageText(const char* text);
    void SetMessageText(UINT string_id);
    // The prompt (before the line break) or the tooltip (after it) of a command.
    static CString GetCommandPrompt(UINT id);
    static CString GetCommandTip(UINT id);

    // --- routing
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info) override;
    BOOL PreTranslateMessage(MSG* message) override;

    UINT m_nIDResource = 0;
    CAcceleratorTable m_accelerators;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;
    // Room left after the bars: derived frames may carve docked panes from it.
    virtual void LayoutPanes(RECT& client) { (void)client; }
    // Brings every bar up to date with the command states.
    virtual void OnUpdateControlBars();

    // The bar toggles: show or hide the bar with the command's id / its check mark
    // (the command goes on when there is no such bar).
    BOOL OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* ui);

    // Message handlers
    void OnSize(UINT type, int width, int height);
    void OnSetFocus(CWnd* previous);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    LRESULT OnMenuSelect(WPARAM wp, LPARAM lp);
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);

    CWnd* m_view = nullptr;
    std::vector<CControlBar*> m_bars;
    // The command whose prompt shows, AFX_IDS_IDLEMESSAGE when none.
    UINT m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    bool m_layout_pending = false;

    DECLARE_MESSAGE_MAP()
};

// The docking frame: its panes are tabs of one panel at the bottom, carved from
// the room the bars leave before the view takes the rest.
class CFrameWndEx : public CFrameWnd {
public:
    // The bottom panel (its window is made on first use); null when that fails.
    CDockPanel* GetDockPanel();
    // Docks a pane as a tab of the bottom panel, shown and active.
    BOOL DockPane(CDockablePane* pane);

protected:
    void LayoutPanes(RECT& client) override;
    void OnUpdateControlBars() override;

    CDockPanel m_dock_panel;
};
