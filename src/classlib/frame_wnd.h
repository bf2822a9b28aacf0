// CFrameWndEx: a top-level window with a menu, an accelerator table, control bars
// (toolbar, status bar) and one view filling the rest of its client area.
//
// Routing: commands and notifications go to the active view first, then to the
// frame itself; a menu popup's items take their states from the update handlers
// when it opens; at every idle pass the bars do the same (WM_IDLEUPDATECMDUI).
// While a menu is open the status bar shows the prompt of the selected command:
// the text of the string with the command's id up to its first line break (what
// follows the line break is the command's tooltip).
#pragma once
#include "classlib/accelerator_table.h"
#include "classlib/frame_ids.h"
#include "classlib/string.h"
#include "classlib/wnd.h"

#include <vector>

class CControlBar;

class CFrameWndEx : public CWnd {
public:
    // --- creation
    // Menu, accelerator table and title (the string of that id, else none) from
    // resource_id; the window is created hidden unless style says WS_VISIBLE.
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
    // Places the bars and gives the view the rest. Derived frames that show more
    // panes take their room from `client` in LayoutPanes.
    virtual void RecalcLayout();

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

    DECLARE_MESSAGE_MAP()
};
