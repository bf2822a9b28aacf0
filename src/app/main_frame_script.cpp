// CMainFrame: the script set-up and what the frame keeps for scripts.
#include "app/main_frame.h"
#include "app/script_view.h"

bool CMainFrame::SetUpScripts()
{
    return dovra::set_up_scripts(&m_wndView);
}

void CMainFrame::OnDestroy()
{
    CFrameWndEx::OnDestroy();
    dovra::store_script_settings();
}

bool CMainFrame::TakeStructDefinition(const dovra::struct_defined_notify& notify)
{
    return notify.definition && m_struct_receiver && m_struct_receiver(*notify.definition);
}
