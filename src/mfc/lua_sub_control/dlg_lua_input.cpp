/*
 * Edits one line of text kept in m_text, with buttons that fill it from a file or folder picker.
 * Each button first reads the edit box into m_text, so the picker starts from what was typed, and
 * writes the box back only when the picker was not cancelled.
 */
#include "mfc/lua_sub_control/dlg_lua_input.h"

#include "classlib/file_dialog.h"
#include "misc/win32_util.h"
#include "mfc/list_control/hex_data_exchange.h"
#include "mfc/lua_sub_control/lua_sub_control_resource.h"

namespace tarno {
namespace mfc {
namespace lua_sub_control {

BEGIN_MESSAGE_MAP(CDlgLuaInput, CDialog)
    ON_BN_CLICKED(IDC_LUA_INPUT_FILE, OnChooseFile)
    ON_BN_CLICKED(IDC_LUA_INPUT_FOLDER, OnChooseFolder)
END_MESSAGE_MAP()

CDlgLuaInput::CDlgLuaInput(CWnd* parent) : CDialog(IDD_LUA_INPUT, parent) {}

void CDlgLuaInput::DoDataExchange(CDataExchange* dx)
{
    list_control::DDX_StdString(dx, IDC_LUA_INPUT_TEXT, m_text);
}

BOOL CDlgLuaInput::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // Runs after the base initialisation, once the dialog window exists to take the new title.
    if (!m_caption.empty())
        SetWindowText(m_caption.c_str());
    return result;
}

bool CDlgLuaInput::AskFile(std::string& path)
{
    CFileDialog dialog(TRUE, nullptr, path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    return true;
}

bool CDlgLuaInput::AskFolder(std::string& folder)
{
    std::string chosen = misc::browse_folder(m_hWnd, folder.c_str(), "Select");
    // An empty answer counts as a cancel and leaves folder as it was.
    if (chosen.empty())
        return false;
    folder = chosen;
    return true;
}

void CDlgLuaInput::OnChooseFile()
{
    UpdateData(TRUE);
    if (AskFile(m_text))
        UpdateData(FALSE);
}

void CDlgLuaInput::OnChooseFolder()
{
    UpdateData(TRUE);
    if (AskFolder(m_text))
        UpdateData(FALSE);
}

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
