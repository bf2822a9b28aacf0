/*
 * Opens the system folder picker and returns the chosen file-system folder as a path. The initial
 * folder travels as the browse callback's lParam, and the callback selects it once the dialog
 * reports it is ready.
 */
#include "classlib/folder_dialog.h"

#include "classlib/wnd.h"

#include <shlobj.h>

namespace {

int CALLBACK select_initial(HWND window, UINT message, LPARAM, LPARAM initial)
{
    if (message == BFFM_INITIALIZED && initial)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, initial);
    return 0;
}

} // namespace

CString choose_folder(CWnd* owner, const char* initial_folder, const char* title)
{
    char display[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = owner ? owner->m_hWnd : nullptr;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = select_initial;
    info.lParam = reinterpret_cast<LPARAM>(initial_folder && *initial_folder ? initial_folder : nullptr);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen)
        return CString();
    char path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListA(chosen, path);
    // The item list returned by the picker is freed here whether or not it converts to a path.
    CoTaskMemFree(chosen);
    return ok ? CString(path) : CString();
}
