// CMainFrame: the script set-up and what the frame keeps for scripts.
#include "app/dovra_module.h"
#include "app/main_frame.h"
#include "app/script_view.h"
#include "registory/settings_store.h"
#include "script/script_request.h"

#include <cstring>

using tarno::registory::settings_lookup;

bool CMainFrame::SetUpScripts()
{
    tarno::script::script_request& request = tarno::script::shared_script_request;
    request.script_path = settings_lookup("ScriptName").GetString();
    request.argument = settings_lookup("ScriptArg").GetString();
    if (!dovra::attach_script_view(&m_wndView))
        return false;
    bool registered = false;
    for (const tarno::script::script_module& m : request.modules)
        registered = registered || std::strcmp(m.name, "dovra") == 0;
    if (!registered)
        request.modules.insert(request.modules.begin(), dovra::dovra_module());
    return true;
}

void CMainFrame::OnDestroy()
{
    CFrameWndEx::OnDestroy();
    const tarno::script::script_request& request = tarno::script::shared_script_request;
    settings_lookup("ScriptName").SetString(request.script_path);
    settings_lookup("ScriptArg").SetString(request.argument);
    // Scripts still running fail from now on instead of reaching a closing view.
    dovra::attach_script_view(nullptr);
}

bool CMainFrame::TakeStructDefinition(const dovra::struct_defined_notify& notify)
{
    return notify.definition && m_struct_receiver && m_struct_receiver(*notify.definition);
}
