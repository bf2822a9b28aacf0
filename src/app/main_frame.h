// CMainFrame: dovra2's one top-level window. It places itself beside the other
// running instances (or where it was closed), owns the view, the toolbar and the
// status bar, leaves room below the view for the docking panes, hands every command
// to the view first, reacts to the view's notifications, translates its own small
// accelerator table before the main one, opens the command-line files and stores
// its normal window rectangle when it closes.
#pragma once
#include "app/child_view.h"
#include "app/cmd_line_option.h"
#include "app/info_bar.h"
#include "app/panes/pane_pallet.h"
#include "app/panes/pane_struct.h"
#include "classlib/frame_wnd.h"
#include "classlib/toolbar.h"
#include "mfc/pane_lua/pane_log_wnd.h"

#include <functional>
#include <string>

class CMainFrame : public CFrameWndEx {
public:
    CMainFrame();

    // --- options and settings
    dovra::option::cmd_line_option m_options;

    // --- docking panes (tabs of the bottom panel; Palette active after creation)
    dovra::CPaneStruct m_wndStruct;
    // The "Command" pane with the command console.
    tarno::mfc::pane_lua::CPaneLogWnd m_wndPaneLua;
    dovra::CPanePallet m_wndPalette;
    // Keys typed into an edit box of a pane that the box handles itself rather
    // than the frame's accelerators.
    static bool IsEditBoxKey(UINT key, bool ctrl, bool shift, bool alt);
    std::string GetIniPath() const { return m_options.ini_path(); }
    // The rectangle the frame opens at: the stored one, beside the other instances,
    // and on a monitor.
    static RECT InitialRect();

    // --- creation
    BOOL LoadFrame(UINT resource_id, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                   void* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* message) override;
    // The first command-line file opens here, the rest go to one new process.
    void ProcessCommandLine();

    // --- scripts
    // Where struct definitions closed by scripts go (the Struct pane); true when
    // taken. Without a receiver they are not taken.
    std::function<bool(const dovra::pending_struct&)> m_struct_receiver;
    bool TakeStructDefinition(const dovra::struct_defined_notify& notify);
    // Runs script slot n (Ctrl+n) of the LuaScripts setting on the command console.
    void OnScriptSlot(int n);

    // The application's frame lives on the heap and goes with its window.
    bool m_delete_on_destroy = false;

    CChildView m_wndView;
    CInfoBar m_wndStatusBar;
    CMFCToolBar m_wndToolBar;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnClose();
    void OnDestroy();
    // The shared script request from ScriptName and ScriptArg, this view as the
    // scripts' view, the dovra module first in the request's list.
    bool SetUpScripts();
    // The Command pane: the console takes the shared request, then the window.
    bool CreateCommandPane();
    void OnScriptSlotCommand(UINT id);
    void OnAppExit();
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);
    void OnViewNotify(NMHDR* header);
    // --- panes (app/panes/main_frame_docking.cpp)
    bool CreatePanes();
    bool CreatePane(CDockablePane& pane, const char* caption, UINT id, UINT icon);
    void OnViewNotifyPanes(NMHDR* header);
    void OnStructPaneNotify(NMHDR* header);
    // Lets the Struct pane analyse at the cursor, reporting its member when asked.
    void AnalyzeStructAtCursor(bool report_member);
    void TogglePane(CDockablePane& pane);
    void OnPaneStruct();
    void OnPanePalette();
    void OnPaneCommand();
    void OnUpdatePane(CCmdUI* ui);
    void OnNextPane();
    void OnPrevPane();
    bool PanesExist() const;
    // Stores the normal (restored) rectangle, whatever the window's state now.
    void StoreWindowRect();

    CAcceleratorTable m_frame_keys; // table 128

    DECLARE_MESSAGE_MAP()
};
