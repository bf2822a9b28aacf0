// The "Command" pane: the command console under a toolbar of its four script
// commands (settings, clear, run, stop). Commands go to the console first; the
// toolbar's states follow the console.
#pragma once
#include <string>

#include "classlib/docking_pane.h"
#include "mfc/term_wnd/lua_wnd.h"

namespace tarno {
namespace mfc {
namespace pane_lua {

class CPaneLogWnd : public CDockablePane {
public:
    term_wnd::CLuaWndEx& Console() { return m_console; }
    HWND ToolBar() const { return m_toolbar; }
    // Runs a script file with arguments on the console (the script slots).
    void RunScriptFile(const std::string& path, const std::string& arguments);
    // Enables the toolbar's buttons as the console's update handlers say.
    void UpdateToolBar();

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info) override;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCTA create);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnTimer(UINT_PTR id);
    void Layout();
    DECLARE_MESSAGE_MAP()

    term_wnd::CLuaWndEx m_console;
    HWND m_toolbar = nullptr;
    std::string m_tip;
};

} // namespace pane_lua
} // namespace mfc
} // namespace tarno
