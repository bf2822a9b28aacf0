/*
 * The palette dialog shows m_table in a single text column. The type list holds the names of
 * struct_type_table up to the entry with an empty name. The format combo holds a blank entry plus
 * every modifier marked is_format, each carrying its modifier-table row as item data. Add composes
 * a row with RowText and appends it to the end. Save and Open go through save_rows_file and
 * open_rows_file, with m_prompt for messages. OK ends any edit in progress and copies the list
 * into m_table.
 */
#include "app/palette/dlg_dovra_palette.h"

#include "app/app_resource.h"
#include "app/list_rows_file.h"
#include "misc/struct_type.h"
#include "misc/type_word.h"

using namespace tarno::mfc::list_control;

namespace dovra {

BEGIN_MESSAGE_MAP(CDlgDovraPalette, CDialog)
    ON_BN_CLICKED(IDC_PALETTE_ADD, OnAdd)
    ON_BN_CLICKED(IDC_PALETTE_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_PALETTE_SAVE, OnSave)
    ON_BN_CLICKED(IDC_PALETTE_OPEN, OnOpen)
END_MESSAGE_MAP()

CDlgDovraPalette::CDlgDovraPalette(file_prompt& prompt, CWnd* parent) : CDialog(IDD_PALETTE, parent), m_prompt(prompt)
{
}

std::string CDlgDovraPalette::RowText(const std::string& type, int modifier_row, bool big)
{
    // Example: type "T", the row of format word "F" and big true give "T:F:big"; -1 and false give
    // just "T".
    std::string row = type;
    if (modifier_row >= 0)
        row += std::string(":") + tarno::misc::struct_modifier_table[modifier_row].word;
    if (big)
        row += ":big";
    return row;
}

BOOL CDlgDovraPalette::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_PALETTE_ROWS, this);
    m_types.SubclassDlgItem(IDC_PALETTE_TYPES, this);
    m_format.SubclassDlgItem(IDC_PALETTE_FORMAT, this);
    const std::vector<int> flags = {column_text};
    table_rows shown = m_table;
    // An empty table still gets one blank single-field row, so the list has its one column.
    if (shown.empty())
        shown.push_back({""});
    m_list.SetTable(shown, false, &flags);
    RECT client;
    ::GetClientRect(m_list.m_hWnd, &client);
    // The single column is as wide as the list's client area.
    m_list.SendMessage(LVM_SETCOLUMNWIDTH, 0, client.right - client.left);
    for (const tarno::misc::struct_type* t = tarno::misc::struct_type_table; t->name && *t->name; ++t)
        m_types.AddString(t->name);
    m_format.SetItemData(m_format.AddString(""), static_cast<DWORD_PTR>(-1));
    for (int i = 0; tarno::misc::struct_modifier_table[i].word; ++i)
        if (tarno::misc::struct_modifier_table[i].is_format)
            m_format.SetItemData(m_format.AddString(tarno::misc::struct_modifier_table[i].word), i);
    m_format.SetCurSel(0);
    return result;
}

void CDlgDovraPalette::OnAdd()
{
    int type = m_types.GetCurSel();
    if (type < 0)
        return;
    int format = m_format.GetCurSel();
    // With no format selected, modifier_row is -1. The blank entry's item data, (DWORD_PTR)-1,
    // also casts back to -1.
    int modifier_row = format < 0 ? -1 : static_cast<int>(m_format.GetItemData(format));
    bool big = IsDlgButtonChecked(IDC_PALETTE_BIG) == BST_CHECKED;
    m_list.InsertRow({RowText(static_cast<const char*>(m_types.GetText(type)), modifier_row, big)}, -1);
}

void CDlgDovraPalette::OnDelete()
{
    delete_selected_rows(m_list);
}

bool CDlgDovraPalette::AskPath(bool save, std::string& path)
{
    if (m_ask_path)
        return m_ask_path(save, path);
    return ask_rows_file(this, save, path);
}

void CDlgDovraPalette::OnSave()
{
    table_rows rows;
    // Ending the edit first makes sure a cell still being typed is included in what gets saved.
    m_list.EndEdit();
    m_list.GetTable(rows, false);
    save_rows_file(rows, [this](bool save, std::string& path) { return AskPath(save, path); }, m_prompt);
}

void CDlgDovraPalette::OnOpen()
{
    table_rows rows;
    // Only single-field rows from the file are kept, and they are appended after the existing rows
    // rather than replacing them.
    if (open_rows_file([this](bool save, std::string& path) { return AskPath(save, path); }, m_prompt, rows))
        for (const table_row& row : rows)
            if (row.size() == 1)
                m_list.InsertRow(row, -1);
}

void CDlgDovraPalette::OnOK()
{
    m_list.EndEdit();
    table_rows rows;
    m_list.GetTable(rows, false);
    m_table = rows;
    EndDialog(IDOK);
}

} // namespace dovra
