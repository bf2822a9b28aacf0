/*
 * Plugin page. OnInitDialog fills a check list from m_text through parse_plugin_setting, one item
 * per entry, with the entry's enabled flag as its check. OnOK writes the items back, in list
 * order, through format_plugin_setting. Add and double-click both go through AskValidPlugin, which
 * runs the m_ask_path picker and then is_plugin_dll. If the file is refused, it calls m_invalid
 * and answers an empty path. After each change the horizontal extent is recomputed so that long
 * paths can be scrolled into view.
 */
#include "app/options/dovra_wnd_cfg_page_plugin.h"

#include "app/app_resource.h"
#include "app/plugins/plugin_abi.h"
#include "app/plugins/plugin_setting.h"
#include "classlib/file_dialog.h"
#include "classlib/message_map.h"
#include "classlib/resource.h"

namespace dovra {

BEGIN_MESSAGE_MAP(CDovraWndCfgPagePlugin, CPropertyPage)
    ON_BN_CLICKED(IDC_PLUGIN_ADD, OnAdd)
    ON_BN_CLICKED(IDC_PLUGIN_REMOVE, OnRemove)
    ON_LBN_DBLCLK(IDC_PLUGIN_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CDovraWndCfgPagePlugin::CDovraWndCfgPagePlugin() : CPropertyPage(IDD_CFG_PLUGIN)
{
    // The picker accepts only existing files. m_dir_plugin is the starting folder only when no
    // initial file name is given. On cancel, path is left as it was.
    m_ask_path = [this](std::string& path) {
        std::string filter;
        load_resource_string(IDS_PLUGIN_FILTER, filter);
        CFileDialog dialog(TRUE, nullptr, path.c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
        if (path.empty() && !m_dir_plugin.empty())
            dialog.m_ofn.lpstrInitialDir = m_dir_plugin.c_str();
        if (dialog.DoModal() != IDOK)
            return false;
        path = static_cast<const char*>(dialog.GetPathName());
        return true;
    };
    m_invalid = [this] { ::MessageBoxA(m_hWnd, "Invalid plugin dll.", nullptr, MB_OK); };
}

BOOL CDovraWndCfgPagePlugin::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_PLUGIN_LIST, this);
    int widest = 0;
    size_t longest = 0;
    for (const plugin_entry& e : parse_plugin_setting(m_text)) {
        int index = m_list.AddString(e.path.c_str());
        m_list.SetCheck(index, e.enabled);
        // The longest path by characters sets the extent.
        if (e.path.size() > longest) {
            longest = e.path.size();
            widest = m_list.TextWidth(e.path.c_str());
        }
    }
    m_list.SetHorizontalExtent(widest + 32);
    return TRUE;
}

void CDovraWndCfgPagePlugin::OnOK()
{
    std::vector<plugin_entry> entries;
    for (int i = 0; i < m_list.GetCount(); ++i)
        entries.push_back({m_list.GetCheck(i) != 0, static_cast<const char*>(m_list.GetText(i))});
    m_text = format_plugin_setting(entries);
}

std::string CDovraWndCfgPagePlugin::AskValidPlugin(const std::string& initial)
{
    std::string path = initial;
    if (!m_ask_path(path))
        return std::string();
    if (!is_plugin_dll(path.c_str())) {
        m_invalid();
        return std::string();
    }
    return path;
}

void CDovraWndCfgPagePlugin::FitExtent(int margin)
{
    int widest = 0;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        int w = m_list.TextWidth(m_list.GetText(i));
        if (w > widest)
            widest = w;
    }
    m_list.SetHorizontalExtent(widest + margin);
}

void CDovraWndCfgPagePlugin::OnAdd()
{
    std::string path = AskValidPlugin(std::string());
    if (path.empty())
        return;
    m_list.SetCheck(m_list.AddString(path.c_str()), 1);
    FitExtent(5);
}

void CDovraWndCfgPagePlugin::OnRemove()
{
    int index = m_list.GetCurSel();
    if (index < 0)
        return;
    // With nothing selected, Remove does nothing.
    m_list.DeleteString(index);
    FitExtent(5);
}

void CDovraWndCfgPagePlugin::OnDoubleClick()
{
    int index = m_list.GetCurSel();
    if (index < 0)
        return;
    std::string path = AskValidPlugin(static_cast<const char*>(m_list.GetText(index)));
    if (path.empty())
        return;
    // The replacement is deleted and added again, so it lands wherever AddString puts it. It is
    // also checked even if the old entry was unchecked.
    m_list.DeleteString(index);
    m_list.SetCheck(m_list.AddString(path.c_str()), 1);
    FitExtent(5);
}

} // namespace dovra
