/*
 * Binds m_request's script path and argument string to two edit boxes. Browsing and dropping a
 * single file both read the boxes into m_request first, so a typed argument survives, then replace
 * only the path and write the boxes back.
 */
#include "mfc/lua_sub_control/dlg_lua_select.h"

#include "classlib/file_dialog.h"
#include "mfc/list_control/hex_data_exchange.h"
#include "mfc/lua_sub_control/lua_sub_control_resource.h"

#include <shellapi.h>

namespace tarno {
namespace mfc {
namespace lua_sub_control {

BEGIN_MESSAGE_MAP(CDlgLuaSelect, CDialog)
    ON_BN_CLICKED(IDC_LUA_SCRIPT_BROWSE, OnBrowse)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CDlgLuaSelect::CDlgLuaSelect(CWnd* parent) : CDialog(IDD_LUA_SELECT, parent) {}

void CDlgLuaSelect::DoDataExchange(CDataExchange* dx)
{
    list_control::DDX_StdString(dx, IDC_LUA_SCRIPT_PATH, m_request.script_path);
    list_control::DDX_StdString(dx, IDC_LUA_SCRIPT_ARG, m_request.argument);
}

bool CDlgLuaSelect::AskScript(std::string& path)
{
    // An open-file dialog that starts at the current path and filters for .lua files, with an
    // all-files choice.
    CFileDialog dialog(TRUE, nullptr, path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Lua Script (*.lua)|*.lua|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    return true;
}

void CDlgLuaSelect::OnBrowse()
{
    UpdateData(TRUE);
    if (AskScript(m_request.script_path))
        UpdateData(FALSE);
}

void CDlgLuaSelect::OnDropFiles(HDROP drop)
{
    // Only a single dropped file names a script.
    if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        char path[MAX_PATH] = {};
        // Zero means no name was copied, and nothing changes.
        if (DragQueryFileA(drop, 0, path, sizeof path)) {
            UpdateData(TRUE);
            m_request.script_path = path;
            UpdateData(FALSE);
        }
    }
    // Releases the drop handle whether or not a path was taken.
    DragFinish(drop);
}

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
