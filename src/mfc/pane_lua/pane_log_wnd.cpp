#include "mfc/pane_lua/pane_log_wnd.h"

#include <algorithm>

#include "mfc/term_wnd/term_wnd_resource.h"

namespace tarno {
namespace mfc {
namespace pane_lua {

BEGIN_MESSAGE_MAP(CPaneLogWnd, CDockablePane)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

int CPaneLogWnd::OnCreate(LPCREATESTRUCTA create)
{
    if (CDockablePane::OnCreate(create) == -1) return -1;
    if (!m_console.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 0, 0), this, 1)) return -1;
    m_console.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // The toolbar's commands reach the pane (and through it the console), never
    // the frame; its states come from the same route at the frame's idle passes.
    if (!m_toolbar.CreateInPane(this, IDR_LUA_TOOLBAR)) return -1;
    AdjustLayout();
    return 0;
}

void CPaneLogWnd::OnDestroy()
{
    m_console.Stop();
    CWnd::OnDestroy();
}

void CPaneLogWnd::AdjustLayout()
{
    if (!m_toolbar.m_hWnd || !m_console.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int height = m_toolbar.CalcHeight(client.right);
    m_toolbar.MoveWindow(0, 0, client.right, height);
    m_console.MoveWindow(0, height, client.right, std::max<int>(client.bottom - height, 0));
}

void CPaneLogWnd::OnSetFocus(CWnd*) { m_console.SetFocus(); }

void CPaneLogWnd::RunScriptFile(const std::string& path, const std::string& arguments)
{
    m_console.RunScriptFile(path, arguments);
}

BOOL CPaneLogWnd::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    // The console first, then the pane itself.
    if (m_console.m_hWnd && m_console.OnCmdMsg(id, code, extra, handler_info)) return TRUE;
    return CDockablePane::OnCmdMsg(id, code, extra, handler_info);
}

} // namespace pane_lua
} // namespace mfc
} // namespace tarno
