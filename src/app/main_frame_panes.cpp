// CMainFrame: the Command pane and the script slots.
#include "app/app_resource.h"
#include "app/frame_commands.h"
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
    // The first prompt follows the messages of the files the frame opens at its
    // start (ProcessCommandLine lets it go).
    m_wndPaneLua.Console().HoldPrompt(true);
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
    dovra::run_script_slot(n, this, m_wndPaneLua.Console());
}
