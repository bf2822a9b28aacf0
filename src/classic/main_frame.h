// CMainFrame of the older program dovra: a classic frame with menu, colour
// toolbar, calculator bar, a splitter as client and the status bar. The
// splitter's first pane is the view; the second shows at most one of the struct
// pane, the palette and the Lua console (the pane mode: 0, 1, 2, or 3 for none),
// each mode with a split size of its own. The frame routes commands and
// notifications between them, gives the clipboard commands to the calculator
// bar's box while it has the focus, runs the script slots, and stores the mode,
// the sizes, the bars and its rectangle when it closes.
#pragma once
#include "app/child_view.h"
#include "app/cmd_line_option.h"
#include "app/info_bar.h"
#include "classic/calc_bar.h"
#include "classic/dlg_view_palette.h"
#include "classic/pane_struct.h"
#include "classlib/frame_wnd.h"
#include "mfc/split_control/split_ctrl.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "mfc/toolbar_control/color_toolbar.h"

#include <string>

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    enum { mode_struct = 0, mode_palette = 1, mode_lua = 2, mode_none = 3 };
    // A stored mode outside 0..3 is no second pane.
    static int valid_pane_mode(long stored) { return stored >= 0 && stored <= 3 ? static_cast<int>(stored) : 3; }

    // Members in construction order (destroyed in reverse).
    CInfoBar m_wndStatusBar;
    CChildView m_wndView;
    dovra::option::cmd_line_option m_options;
    dovra::classic::CPaneStruct m_wndStruct;
    tarno::mfc::term_wnd::CLuaWndEx m_wndLua;
    dovra::classic::CDlgViewPalette m_wndPalette;
    CCalcBar m_wndCalcBar;
    tarno::mfc::split_control::CSplitCtrl m_wndSplit;
    tarno::mfc::toolbar_control::CColorToolBar m_wndToolBar;
    int m_pane_mode = mode_none;
    int m_split_sizes[3] = {175, 175, 175};

    std::string GetIniPath() const { return m_options.ini_path(); }

    // --- pane modes
    // Leaves the current mode (keeping its split size) for `mode`; the shown
    // mode again hides the second pane.
    void SetPaneMode(int mode);
    // In the struct mode the struct pane analyses the view's data (at the cursor
    // when following it); in the other modes only the view's struct highlight goes
    // (the selection stays).
    void UpdateStructPane(bool follow_cursor, bool report_member);
    void RefreshPalette();

    // --- creation
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void ProcessCommandLine();

    // --- routing
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info) override;
    // Outside the view (bar, struct pane, console) only the keys that act
    // everywhere are translated; the data's editing keys stay with the view.
    BOOL PreTranslateMessage(MSG* message) override;
    // The calculator bar's text box has the focus.
    bool CalcBoxHasFocus() const;

    // The application's frame lives on the heap and goes with its window.
    bool m_delete_on_destroy = false;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSetFocus(CWnd* previous);
    void OnClose();
    void OnDestroy();
    void OnAppExit();
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);
    LRESULT OnSplitSize(WPARAM wp, LPARAM lp);
    void OnPaneStruct();
    void OnPanePalette();
    void OnPaneLua();
    void OnUpdatePaneMode(CCmdUI* ui);
    void OnScriptSlot(UINT id);
    void OnCalcEnter();
    BOOL OnCalcBarToggle(UINT id);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditBox(CCmdUI* ui);
    void OnViewNotify(NMHDR* header, LRESULT* result);
    void OnStructPaneNotify(NMHDR* header);

    DECLARE_MESSAGE_MAP()

private:
    // Puts the pane into the splitter's second place (shown unless no mode shows)
    // and gives the focus back to the view.
    void ShowSecondPane(CWnd* pane);
    bool CreatePanes();

    HACCEL m_everywhere_keys = nullptr; // built from table 129 when first needed
};
