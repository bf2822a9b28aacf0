// CMainFrame: the Command pane and the script slots.
#include "app/app_resource.h"
#include "app/dlg_lua_select.h"
#include "app/main_frame.h"
#include "app/script_slots.h"
#include "classlib/cmd_ui.h"
#include "classlib/wait_cursor.h"
#include "registory/settings_store.h"
#include "script/script_request.h"

using tarno::registory::settings_lookup;

bool CMainFrame::CreateCommandPane()
{
    tarno::mfc::term_wnd::g_command_console = &m_wndPaneLua.Console();
    m_wndPaneLua.Console().SetScriptRequest(&tarno::script::shared_script_request);
    return CreatePane(m_wndPaneLua, "Command", IDW_PANE_LUA, IDI_PANE_COMMAND);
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
