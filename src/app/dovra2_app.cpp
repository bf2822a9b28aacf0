#include "app/dovra2_app.h"

#include "app/app_resource.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "classlib/resource.h"
#include "registory/settings_store.h"
#include "script/comm_libraries.h"

#include <commctrl.h>
#include <cstdlib>
#include <new>

BOOL CDovra2App::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {8, 0xFF};
    InitCommonControlsEx(&controls);
    if (!CWinAppEx::InitInstance())
        return FALSE;
    SetRegistryKey("tarno");
    if (!AfxOleInit()) {
        std::string text;
        load_resource_string(IDS_OLE_INIT_FAILED, text);
        MessageBoxA(nullptr, text.c_str(), "dovra2", MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    EnableControlContainer();

    CMainFrame* frame = new (std::nothrow) CMainFrame;
    if (!frame)
        return FALSE;
    if (m_argv)
        frame->m_options.parse(m_argc, m_argv);
    else
        frame->m_options.parse(__argc, __argv);

    tarno::registory::settings_open(frame->GetIniPath(), dovra::settings_section);
    dovra::define_settings_keys(resource_instance());

    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        // A frame that could not be made has nothing to show: end at once.
        m_pMainWnd = nullptr;
        delete frame;
        return FALSE;
    }
    frame->m_delete_on_destroy = true;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    frame->SetFocus();
    return TRUE;
}

int CDovra2App::ExitInstance()
{
    // The links scripts left open end here, while their receiver threads can still
    // be joined normally, not in the static destructors after the program's end.
    tarno::script::comm_stop_all();
    return CWinAppEx::ExitInstance();
}
