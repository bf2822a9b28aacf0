/*
 * Fills the Palette pane's two-column list with row formats evaluated at the view's cursor, and
 * keeps those formats in the Palette setting. The frame sets m_formats and m_view before creation.
 * OnCreate builds the list and toolbar, then fills them from m_formats. Refresh and OnEditRows
 * read the formats back from the list's first column and pass them to FillRows. fill_palette_list
 * parses and evaluates them through the view's PaletteSource, and it rewrites only changed values
 * when the row texts match those already shown. edit_palette_rows runs the palette dialog and
 * saves the accepted rows.
 */
#include "app/panes/pane_pallet.h"

#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/palette/dlg_dovra_palette.h"
#include "app/palette_row.h"
#include "classlib/cmd_ui.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"

using tarno::mfc::list_control::table_rows;

namespace dovra {

// For example, "a,,b" gives the two rows "a" and "b".
std::vector<std::string> split_palette_setting(const std::string& setting)
{
    return tarno::misc::split_tokens(",", setting.c_str());
}

BEGIN_MESSAGE_MAP(CPanePallet, CDockablePane)
    ON_WM_CREATE()
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_PALETTE_ROWS, OnEditRows)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_PALETTE_ROWS, OnUpdateAlways)
END_MESSAGE_MAP()

CPanePallet::CPanePallet() : m_titles{"\x8C\x5E", "\x92\x6C"} // 型, 値
{
}

int CPanePallet::OnCreate(LPCREATESTRUCTA cs)
{
    if (CDockablePane::OnCreate(cs) == -1)
        return -1;
    RECT empty = {0, 0, 0, 0};
    // Starts with an empty rectangle; AdjustLayout sizes it once the toolbar exists too.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                       empty, this, IDC_PALETTE_LIST))
        return -1;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    if (!m_toolbar.CreateInPane(this, IDR_PANE_PALETTE))
        return -1;
    // The column titles go in before FillRows adds any rows.
    AdjustLayout();
    m_list.SetTable(table_rows{m_titles}, false);
    FillRows(m_formats);
    return 0;
}

void CPanePallet::AdjustLayout()
{
    if (!m_list.m_hWnd || !m_toolbar.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    int bar = m_toolbar.CalcHeight(client.right);
    m_toolbar.MoveWindow(0, 0, client.right, bar);
    // The toolbar's height follows the client width, and the list takes the rest. If the pane is
    // shorter than the toolbar, the list's height is clamped to 0.
    m_list.MoveWindow(0, bar, client.right, client.bottom > bar ? client.bottom - bar : 0);
}

void CPanePallet::Refresh()
{
    // The list holds only texts that compiled to a row, so after a Refresh m_formats holds only
    // those as well.
    std::vector<std::string> formats;
    for (int i = 0, n = m_list.GetItemCount(); i < n; ++i)
        formats.push_back(static_cast<const char*>(m_list.GetItemText(i, 0)));
    FillRows(formats);
}

void CPanePallet::FillRows(const std::vector<std::string>& formats)
{
    m_formats = formats;
    // Before the window exists only m_formats is kept, and OnCreate fills the list from it later.
    if (m_list.m_hWnd)
        fill_palette_list(m_list, formats, m_view);
}

void CPanePallet::OnCopy()
{
    copy_palette_value(m_list);
}

void CPanePallet::OnEditRows()
{
    // Without a view there is no prompt to open the dialog with, and nothing to evaluate.
    if (!m_view)
        return;
    std::vector<std::string> formats;
    for (int i = 0, n = m_list.GetItemCount(); i < n; ++i)
        formats.push_back(static_cast<const char*>(m_list.GetItemText(i, 0)));
    // Only an OK in the dialog changes the rows; a cancel leaves the list untouched.
    if (edit_palette_rows(m_titles[0], formats, *m_view, this))
        FillRows(formats);
}

void fill_palette_list(tarno::mfc::list_control::CEditListCtrl& list, const std::vector<std::string>& formats,
                       CChildView* view)
{
    std::vector<palette_row> rows;
    // With no formats or no view, rows stays empty, so a list that still shows rows is rebuilt
    // empty below.
    if (!formats.empty() && view) {
        parse_palette_rows(formats, rows);
        evaluate_palette_rows(rows, view->PaletteSource());
    }
    // The list is reused only if its row count and every first-column text match in order. For
    // example, if two rows are shown and a third is added, same turns false and the list is
    // rebuilt.
    bool same = list.GetItemCount() == static_cast<int>(rows.size());
    for (size_t i = 0; same && i < rows.size(); ++i)
        same = rows[i].text == static_cast<const char*>(list.GetItemText(static_cast<int>(i), 0));
    if (same) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].value != static_cast<const char*>(list.GetItemText(static_cast<int>(i), 1)))
                list.SetItemText(static_cast<int>(i), 1, rows[i].value.c_str());
        return;
    }
    // Redraw is off while the list is deleted and refilled, so it paints once at the end.
    list.SendMessage(WM_SETREDRAW, FALSE);
    list.DeleteAllItems();
    table_rows table;
    for (const palette_row& row : rows)
        table.push_back({row.text, row.value});
    list.SetTable(table, true);
    // Each column is sized to the wider of its header and its contents.
    for (int column = 0; column < 2; ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    list.SendMessage(WM_SETREDRAW, TRUE);
    list.Invalidate();
}

void copy_palette_value(tarno::mfc::list_control::CEditListCtrl& list)
{
    // Copies only when exactly one row is selected, taking its second column, the value text.
    if (list.GetSelectedCount() != 1)
        return;
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    CString value = list.GetItemText(row, 1);
    tarno::misc::clipboard_set_text(list.m_hWnd, value);
}

bool edit_palette_rows(const std::string& title, std::vector<std::string>& formats, CChildView& view, CWnd* parent)
{
    // The dialog needs the view's prompt; without it the formats stay as they were.
    if (!view.m_prompt)
        return false;
    CDlgDovraPalette dialog(*view.m_prompt, parent);
    // The title takes the table's first row, then comes one row per format. After OK, any row with
    // no cells is skipped.
    dialog.m_table.push_back({title});
    for (const std::string& format : formats)
        dialog.m_table.push_back({format});
    if (dialog.DoModal() != IDOK)
        return false;
    formats.clear();
    for (const auto& row : dialog.m_table)
        if (!row.empty())
            formats.push_back(row[0]);
    // Stored comma-joined, the form split_palette_setting reads at the next start.
    tarno::registory::settings_lookup("Palette").SetString(tarno::misc::join_strings(",", formats));
    return true;
}

void CPanePallet::OnUpdateAlways(CCmdUI* ui)
{
    // Copy and row editing stay enabled at all times.
    ui->Enable(TRUE);
}

} // namespace dovra
