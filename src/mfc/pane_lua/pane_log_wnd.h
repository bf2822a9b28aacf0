// The "Command" pane: the command console under a toolbar of its four script
// commands (settings, clear, run, stop). Commands go to the console first; the
// toolbar's states follow the console's update handlers at the frame's idle
// passes, and the button under the pointer puts its prompt in the status bar.
#pragma once
#include <string>

#include "classlib/docking_pane.h"
#include "classlib/pane_toolbar.h"
#include "mfc/term_wnd/lua_wnd.h"

namespace tarno {
namespace mfc {
namespace pane_lua {

class CPaneLogWndToolBar : public CPaneToolBar {
};

class CPaneLogWnd : public CDockablePane {
public:
    term_wnd::CLuaWndEx& Console() { return m_console; }
    HWND ToolBar() const { return m_toolbar.m_hWnd; }
    // Runs a script file with arguments on the console (the script slots).
    void RunScriptFile(const std::string& path, const std::string& arguments);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info) override;
    // The toolbar across the top, the console filling the rest.
    void AdjustLayout() override;

protected:
    int OnCreate(LPCREATESTRUCTA create);
    void OnDestroy();
    void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

    term_wnd::CLuaWndEx m_console;
    CPaneLogWndToolBar m_toolbar;
};

} // namespace pane_lua
} // namespace mfc
} // namespace tarno
