#include "mfc/pane_lua/pane_log_wnd.h"

#include <commctrl.h>

#include "classlib/cmd_ui.h"
#include "classlib/resource.h"
#include "mfc/term_wnd/term_wnd_resource.h"

namespace tarno {
namespace mfc {
namespace pane_lua {

namespace {

const UINT update_timer = 1;
const UINT toolbar_commands[] = {ID_LUA_SETTINGS, ID_LUA_CLEAR, ID_LUA_RUN, ID_LUA_STOP};

} // namespace

BEGIN_MESSAGE_MAP(CPaneLogWnd, CDockablePane)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
END_MESSAGE_MAP()

int CPaneLogWnd::OnCreate(LPCREATESTRUCTA create)
{
    if (CDockablePane::OnCreate(create) == -1) return -1;
    if (!m_console.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 0, 0), this, 1)) return -1;
    m_toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                    CCS_NORESIZE | CCS_NOPARENTALIGN,
                                0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(IDR_LUA_TOOLBAR), resource_instance(),
                                nullptr);
    if (!m_toolbar) return -1;
    ::SendMessageA(m_toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(m_toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(16, 15));
    TBADDBITMAP bitmap{resource_instance(), IDR_LUA_TOOLBAR};
    ::SendMessageA(m_toolbar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&bitmap));
    TBBUTTON buttons[4]{};
    for (int i = 0; i < 4; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = static_cast<int>(toolbar_commands[i]);
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_BUTTON;
    }
    ::SendMessageA(m_toolbar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
    SetTimer(update_timer, 250);
    Layout();
    UpdateToolBar();
    return 0;
}

void CPaneLogWnd::OnDestroy()
{
    KillTimer(update_timer);
    m_console.Stop();
    CWnd::OnDestroy();
}

void CPaneLogWnd::Layout()
{
    if (!m_toolbar || !m_console.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    DWORD size = static_cast<DWORD>(::SendMessageA(m_toolbar, TB_GETBUTTONSIZE, 0, 0));
    int height = HIWORD(size) + 4;
    ::MoveWindow(m_toolbar, 0, 0, client.right, height, TRUE);
    m_console.MoveWindow(0, height, client.right, std::max<int>(client.bottom - height, 0));
}

void CPaneLogWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Layout();
}

void CPaneLogWnd::OnSetFocus(CWnd*) { m_console.SetFocus(); }

void CPaneLogWnd::OnTimer(UINT_PTR id)
{
    if (id == update_timer)
        UpdateToolBar();
    else
        CWnd::OnTimer(id);
}

void CPaneLogWnd::UpdateToolBar()
{
    if (!m_toolbar) return;
    for (UINT command : toolbar_commands) {
        CCmdUI ui;
        ui.m_nID = command;
        ui.DoUpdate(&m_console, true);
        ::SendMessageA(m_toolbar, TB_ENABLEBUTTON, command, MAKELONG(ui.m_bEnabled ? TRUE : FALSE, 0));
    }
}

void CPaneLogWnd::RunScriptFile(const std::string& path, const std::string& arguments)
{
    m_console.RunScriptFile(path, arguments);
    UpdateToolBar();
}

BOOL CPaneLogWnd::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    // The console first, then the pane itself.
    if (m_console.m_hWnd && m_console.OnCmdMsg(id, code, extra, handler_info)) return TRUE;
    return CDockablePane::OnCmdMsg(id, code, extra, handler_info);
}

BOOL CPaneLogWnd::OnCommand(WPARAM wp, LPARAM lp)
{
    BOOL done = CDockablePane::OnCommand(wp, lp);
    UpdateToolBar();
    return done;
}

BOOL CPaneLogWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    if (header->code == TTN_GETDISPINFOA) {
        // The tooltip is the part of the command's prompt after its line break.
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        std::string prompt;
        load_resource_string(static_cast<UINT>(header->idFrom), prompt);
        size_t nl = prompt.find('\n');
        m_tip = nl == std::string::npos ? prompt : prompt.substr(nl + 1);
        info->lpszText = const_cast<char*>(m_tip.c_str());
        return TRUE;
    }
    return CDockablePane::OnNotify(wp, lp, result);
}

} // namespace pane_lua
} // namespace mfc
} // namespace tarno
