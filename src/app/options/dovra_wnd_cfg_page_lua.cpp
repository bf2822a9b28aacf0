/*
 * Defines the Lua page and its registration dialog. The page shows the slots that lua_page_rows
 * builds from m_text. When exactly one row is selected, it opens the dialog on that row's script,
 * arguments and dialog flag (columns 1 to 3) and writes them back after OK. The dialog refuses any
 * text that slot_text_allowed rejects. The page's OK turns the list back into m_text through
 * lua_page_text. The picker, the refusal box and the modal run are std::function members set in
 * the constructors.
 */
#include "app/options/dovra_wnd_cfg_page_lua.h"

#include "app/app_resource.h"
#include "app/script_slots.h"
#include "classlib/file_dialog.h"
#include "classlib/message_map.h"
#include "classlib/resource.h"

namespace dovra {

// ---- Registration dialog ----

BEGIN_MESSAGE_MAP(CDovraWndLuaReg, CDialog)
    ON_BN_CLICKED(IDC_LUA_REG_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDovraWndLuaReg::CDovraWndLuaReg(CWnd* parent) : CDialog(IDD_LUA_REG, parent)
{
    // The current script is the picker's initial file name. m_dir_lua is used as the starting
    // folder only when no script is set. On cancel, path is left as it was.
    m_ask_path = [this](std::string& path) {
        std::string filter;
        load_resource_string(IDS_LUA_FILTER, filter);
        CFileDialog dialog(TRUE, nullptr, path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
        if (path.empty() && !m_dir_lua.empty())
            dialog.m_ofn.lpstrInitialDir = m_dir_lua.c_str();
        if (dialog.DoModal() != IDOK)
            return false;
        path = static_cast<const char*>(dialog.GetPathName());
        return true;
    };
    // A null caption makes MessageBoxA use its default "Error" title.
    m_refused = [this] {
        std::string text;
        load_resource_string(IDS_LUA_REG_SEPARATOR, text);
        ::MessageBoxA(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    };
}

void CDovraWndLuaReg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_LUA_REG_SCRIPT, m_script);
    DDX_Text(dx, IDC_LUA_REG_ARGUMENT, m_argument);
    DDX_Check(dx, IDC_LUA_REG_DIALOG, m_dialog);
}

void CDovraWndLuaReg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A "," or ";" would split the setting elsewhere and move or disable slots.
    if (!slot_text_allowed(static_cast<const char*>(m_script)) ||
        !slot_text_allowed(static_cast<const char*>(m_argument))) {
        m_refused();
        return;
    }
    EndDialog(IDOK);
}

void CDovraWndLuaReg::OnBrowse()
{
    if (!UpdateData(TRUE))
        return;
    std::string path = static_cast<const char*>(m_script);
    if (!m_ask_path(path))
        return;
    m_script = path.c_str();
    UpdateData(FALSE);
}

// ---- Page ----

BEGIN_MESSAGE_MAP(CDovraWndCfgPageLua, CPropertyPage)
    ON_BN_CLICKED(IDC_LUA_REGISTER, OnRegister)
END_MESSAGE_MAP()

CDovraWndCfgPageLua::CDovraWndCfgPageLua() : CPropertyPage(IDD_CFG_LUA)
{
    m_run_dialog = [](CDovraWndLuaReg& dialog) { return dialog.DoModal() == IDOK; };
}

BOOL CDovraWndCfgPageLua::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_LUA_SLOTS, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.SetTable(lua_page_rows(m_text), false);
    return TRUE;
}

void CDovraWndCfgPageLua::OnRegister()
{
    // With no row or with several rows selected, the button does nothing.
    if (m_list.GetSelectedCount() != 1)
        return;
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    CDovraWndLuaReg dialog(this);
    dialog.m_script = m_list.GetCellText(row, 1).c_str();
    dialog.m_argument = m_list.GetCellText(row, 2).c_str();
    // Any text in column 3 other than "No", including an empty cell, counts as checked.
    dialog.m_dialog = m_list.GetCellText(row, 3) != "No";
    dialog.m_dir_lua = m_dir_lua;
    if (!m_run_dialog(dialog))
        return;
    m_list.SetCellText(row, 1, static_cast<const char*>(dialog.m_script));
    m_list.SetCellText(row, 2, static_cast<const char*>(dialog.m_argument));
    m_list.SetCellText(row, 3, dialog.m_dialog ? "Yes" : "No");
}

void CDovraWndCfgPageLua::OnOK()
{
    tarno::mfc::list_control::table_rows rows;
    // If the page was never shown, its list was never created, so m_text keeps the value it was
    // loaded with.
    if (m_list.GetSafeHwnd() && m_list.GetTable(rows, false))
        m_text = lua_page_text(rows);
    CPropertyPage::OnOK();
}

} // namespace dovra
