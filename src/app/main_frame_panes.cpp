// CMainFrame: the Command pane, the pane keys and the script slots.
#include "app/app_resource.h"
#include "app/dlg_lua_select.h"
#include "app/main_frame.h"
#include "app/script_slots.h"
#include "classlib/cmd_ui.h"
#include "classlib/wait_cursor.h"
#include "registory/settings_store.h"
#include "script/script_request.h"

#include <algorithm>

using tarno::registory::settings_lookup;

bool CMainFrame::CreateCommandPane()
{
    tarno::mfc::term_wnd::g_command_console = &m_wndPaneLua.Console();
    m_wndPaneLua.Console().SetScriptRequest(&tarno::script::shared_script_request);
    if (!m_wndPaneLua.Create("Command", this, CRect(0, 0, 400, 400), IDW_PANE_LUA))
        return false;
    // It waits behind the other panes until asked for.
    m_wndPaneLua.ShowWindow(SW_HIDE);
    return true;
}

void CMainFrame::LayoutPanes(RECT& client)
{
    if (!m_wndPaneLua.m_hWnd || !m_wndPaneLua.IsWindowVisible())
        return;
    int room = client.bottom - client.top;
    int height = std::min(std::max(room / 3, 120), std::max(room - 40, 0));
    m_wndPaneLua.MoveWindow(client.left, client.bottom - height, client.right - client.left, height);
    client.bottom -= height;
}

void CMainFrame::OnPaneLua()
{
    m_wndPaneLua.ShowWindow(m_wndPaneLua.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdatePaneLua(CCmdUI* ui)
{
    ui->SetCheck(m_wndPaneLua.m_hWnd && m_wndPaneLua.IsWindowVisible());
}

void CMainFrame::OnNextPane()
{
    if (!m_wndPaneLua.IsWindowVisible()) {
        m_wndPaneLua.ShowWindow(SW_SHOW);
        RecalcLayout();
    }
    m_wndPaneLua.Console().SetFocus();
}

void CMainFrame::OnPrevPane()
{
    m_wndView.SetFocus();
}

void CMainFrame::OnScriptSlotCommand(UINT id)
{
    int slot = dovra::script_slot_of_command(id);
    if (slot >= 0)
        OnScriptSlot(slot);
}

void CMainFrame::OnScriptSlot(int n)
{
    dovra::script_slot slot;
    if (!dovra::script_slot_of(settings_lookup("LuaScripts").GetString(), n, slot))
        return;
    if (slot.confirm) {
        dovra::CDlgLuaSelect dialog(this);
        dialog.m_request.script_path = slot.script;
        dialog.m_request.argument = slot.argument;
        if (dialog.DoModal() != IDOK)
            return;
        slot.script = dialog.m_request.script_path;
        slot.argument = dialog.m_request.argument;
    }
    // A slot without a script has nothing to run.
    if (slot.script.empty())
        return;
    CWaitCursor wait;
    m_wndPaneLua.RunScriptFile(slot.script, slot.argument);
}
