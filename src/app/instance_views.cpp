/*
 * Walks every top-level window. For each main frame other than this program's own, it enumerates
 * the frame's children with the same callback and collects the windows of the control class into
 * the vector passed through the LPARAM.
 */
#include "app/instance_views.h"

#include "classlib/win_app.h"
#include "classlib/wnd.h"

#include <cstring>

namespace dovra {

const char main_frame_class_name[] = "dovra#MainFrame";

BOOL CALLBACK EnumInstanceViewsProc(HWND window, LPARAM list)
{
    // The buffer is zero-filled and one char larger than the count passed to GetClassNameA, so the
    // name always ends in a terminator.
    char name[1025] = {};
    GetClassNameA(window, name, 1024);
    CWinApp* app = AfxGetApp();
    HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    if (std::strcmp(name, main_frame_class_name) == 0) {
        if (window != main)
            EnumChildWindows(window, EnumInstanceViewsProc, list);
    } else if (std::strcmp(name, "dovra#Control") == 0) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    // Returning TRUE keeps the enumeration going, so all windows are visited.
    return TRUE;
}

std::vector<HWND> other_instance_views()
{
    std::vector<HWND> views;
    EnumWindows(EnumInstanceViewsProc, reinterpret_cast<LPARAM>(&views));
    return views;
}

} // namespace dovra
