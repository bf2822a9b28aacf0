#include "classic/dlg_view_palette.h"

#include "app/child_view.h"
#include "app/palette/dlg_dovra_palette.h"
#include "app/palette_row.h"
#include "app/panes/pane_pallet.h"
#include "classic/classic_resource.h"
#include "classlib/data_exchange.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"

using tarno::mfc::list_control::table_rows;

namespace dovra {
namespace classic {

void stretch_to_margin(CWnd& parent, CWnd& child, bool right)
{
    if (!parent.m_hWnd || !child.m_hWnd)
        return;
    RECT client, r;
    parent.GetClientRect(&client);
    child.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    int width = right ? client.right - pane_margin - r.left : r.right - r.left;
    int height = client.bottom - pane_margin - r.top;
    child.MoveWindow(r.left, r.top, width > 0 ? width : 0, height > 0 ? height : 0);
}

BEGIN_MESSAGE_MAP(CDlgViewPalette, CDialog)
    ON_WM_SIZE()
    ON_COMMAND(ID_PALETTE_COPY, OnCopy)
    ON_COMMAND(ID_PALETTE_SETTINGS, OnEditRows)
END_MESSAGE_MAP()

CDlgViewPalette::CDlgViewPalette() : CDialog(IDD_VIEW_PALETTE), m_titles{"\x8C\x5E", "\x92\x6C"} // 型, 値
{
}

bool CDlgViewPalette::CreatePane(CWnd* parent)
{
    return Create(IDD_VIEW_PALETTE, parent) != FALSE;
}

void CDlgViewPalette::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_VIEW_PALETTE_LIST, m_list);
}

BOOL CDlgViewPalette::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetTable(table_rows{m_titles}, false);
    m_list.LoadContextMenu(IDR_PALETTE_MENU, this);
    FillRows(m_formats);
    return TRUE;
}

void CDlgViewPalette::OnSize(UINT, int, int)
{
    stretch_to_margin(*this, m_list, true);
}

void CDlgViewPalette::Refresh()
{
    FillRows(m_formats);
}

void CDlgViewPalette::FillRows(const std::vector<std::string>& formats)
{
    m_formats = formats;
    if (!m_list.m_hWnd)
        return;
    std::vector<palette_row> rows;
    if (!formats.empty() && m_view)
        parse_palette_rows(formats, rows);
    if (m_view && m_view->m_hWnd)
        evaluate_palette_rows(rows, m_view->PaletteSource());
    bool same = m_list.GetItemCount() == static_cast<int>(rows.size());
    for (size_t i = 0; same && i < rows.size(); ++i)
        same = rows[i].text == static_cast<const char*>(m_list.GetItemText(static_cast<int>(i), 0));
    if (same) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].value != static_cast<const char*>(m_list.GetItemText(static_cast<int>(i), 1)))
                m_list.SetItemText(static_cast<int>(i), 1, rows[i].value.c_str());
        return;
    }
    m_list.DeleteAllItems();
    table_rows table;
    for (const palette_row& row : rows)
        table.push_back({row.text, row.value});
    m_list.SetTable(table, true);
    for (int column = 0; column < 2; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgViewPalette::OnCopy()
{
    if (m_list.GetSelectedCount() != 1)
        return;
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    CString value = m_list.GetItemText(row, 1);
    tarno::misc::clipboard_set_text(m_hWnd, value);
}

void CDlgViewPalette::OnEditRows()
{
    if (!m_view || !m_view->m_prompt)
        return;
    CDlgDovraPalette dialog(*m_view->m_prompt, CWnd::FromHandle(m_view->FrameWindow()));
    dialog.m_table.push_back({m_titles[0]});
    for (const std::string& format : m_formats)
        dialog.m_table.push_back({format});
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<std::string> formats;
    for (const auto& row : dialog.m_table)
        if (!row.empty())
            formats.push_back(row[0]);
    FillRows(formats);
    tarno::registory::settings_lookup("Palette").SetString(tarno::misc::join_strings(",", formats));
}

} // namespace classic
} // namespace dovra
