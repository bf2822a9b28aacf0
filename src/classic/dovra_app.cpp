#include "classic/dovra_app.h"

#include "app/app_resource.h"
#include "app/settings_keys.h"
#include "classic/main_frame.h"
#include "classlib/resource.h"
#include "registory/settings_store.h"
#include "script/comm_libraries.h"

#include <commctrl.h>
#include <cstdlib>
#include <ctime>
#include <new>

BOOL CDovraApp::InitInstance()
{
    InitCommonControls();
    // The fill command's random bytes differ from run to run.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    CMainFrame* frame = new (std::nothrow) CMainFrame;
    if (!frame)
        return FALSE;
    if (m_argv)
        frame->m_options.parse(m_argc, m_argv);
    else
        frame->m_options.parse(__argc, __argv);

    tarno::registory::settings_open(frame->GetIniPath(), dovra::settings_section);
    dovra::define_settings_keys(resource_instance(), dovra::classic_settings_key_table());

    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A frame that could not be made has nothing to show: end at once.
        m_pMainWnd = nullptr;
        delete frame;
        return FALSE;
    }
    frame->m_delete_on_destroy = true;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

int CDovraApp::ExitInstance()
{
    tarno::script::comm_stop_all();
    return CWinApp::ExitInstance();
}
