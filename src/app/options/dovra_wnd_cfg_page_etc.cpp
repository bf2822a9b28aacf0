/*
 * Option page for three folders. DDX moves each folder between its edit control and a CString
 * field. Each browse button calls m_browse (by default the folder picker) with the field's current
 * text as the starting folder. An empty answer leaves the field unchanged; any other answer
 * replaces the field and is written back to the control.
 */
#include "app/options/dovra_wnd_cfg_page_etc.h"

#include "app/app_resource.h"
#include "classlib/message_map.h"
#include "misc/win32_util.h"

namespace dovra {

BEGIN_MESSAGE_MAP(CDovraWndCfgPageEtc, CPropertyPage)
    ON_BN_CLICKED(IDC_BROWSE_STRUCT, OnBrowseStruct)
    ON_BN_CLICKED(IDC_BROWSE_LUA, OnBrowseLua)
    ON_BN_CLICKED(IDC_BROWSE_PLUGIN, OnBrowsePlugin)
END_MESSAGE_MAP()

CDovraWndCfgPageEtc::CDovraWndCfgPageEtc()
    : CPropertyPage(IDD_CFG_ETC), m_browse([](HWND owner, const char* initial) {
          return tarno::misc::browse_folder(owner, initial, nullptr);
      })
{
}

void CDovraWndCfgPageEtc::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_DIR_STRUCT, m_dir_struct);
    DDX_Text(dx, IDC_DIR_LUA, m_dir_lua);
    DDX_Text(dx, IDC_DIR_PLUGIN, m_dir_plugin);
}

void CDovraWndCfgPageEtc::Browse(CString& field)
{
    // Reading the controls first means text typed but not yet saved becomes the starting folder
    // and is not overwritten by UpdateData(FALSE).
    if (!UpdateData(TRUE))
        return;
    std::string chosen = m_browse(m_hWnd, field);
    if (chosen.empty())
        return;
    field = chosen.c_str();
    UpdateData(FALSE);
}

} // namespace dovra
