/*
 * Edits a copy of the user marks in a colour list control. OnInitDialog builds the table from a
 * heading row followed by m_rows and sizes the columns. The buttons add, delete, save and open
 * rows, and OnOK reads the list back into m_rows. Save and open ask for a path through AskPath,
 * which uses m_ask_path when it is set and the ordinary file dialog otherwise. Cancel leaves
 * m_rows as it was passed in.
 */
#include "app/tools/dlg_dovra_mark.h"

#include "app/app_resource.h"
#include "app/list_rows_file.h"
#include "misc/string_util.h"

using namespace tarno::mfc::list_control;

namespace dovra {

BEGIN_MESSAGE_MAP(CDlgDovraMark, CDialog)
    ON_BN_CLICKED(IDC_MARK_ADD, OnAdd)
    ON_BN_CLICKED(IDC_MARK_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_MARK_SAVE, OnSave)
    ON_BN_CLICKED(IDC_MARK_OPEN, OnOpen)
END_MESSAGE_MAP()

CDlgDovraMark::CDlgDovraMark(file_prompt& prompt, CWnd* parent) : CDialog(IDD_MARKS, parent), m_prompt(prompt) {}

BOOL CDlgDovraMark::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MARK_LIST, this);
    table_rows table;
    // 開始位置, 終了位置, テキスト色, 背景色
    table.push_back({"\x8A\x4A\x8E\x6E\x88\xCA\x92\x75", "\x8F\x49\x97\xB9\x88\xCA\x92\x75",
                     "\x83\x65\x83\x4C\x83\x58\x83\x67\x90\x46", "\x94\x77\x8C\x69\x90\x46"});
    // The heading row stays element 0, so table[0] in the width loop below is always the headings.
    table.insert(table.end(), m_rows.begin(), m_rows.end());
    const std::vector<int> flags = {column_text, column_text, column_color, column_color};
    m_list.SetTable(table, false, &flags);
    // Every heading readable in full, and an address of eight digits too.
    for (int column = 0; column < 4; ++column) {
        const char* samples[] = {table[0][column].c_str(), "0xffffffff"};
        int width = 0;
        for (const char* sample : samples) {
            int w = static_cast<int>(m_list.SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(sample)));
            width = w > width ? w : width;
        }
        // Each column gets the wider of its heading and an eight-digit address, plus 16 pixels of
        // margin.
        m_list.SendMessage(LVM_SETCOLUMNWIDTH, column, width + 16);
    }
    return result;
}

std::vector<mark_row> CDlgDovraMark::ListRows()
{
    table_rows rows;
    m_list.GetTable(rows, false);
    return rows;
}

void CDlgDovraMark::OnAdd()
{
    // A new row starts as 0..0 in the dialog's mark colours, ready to be edited in place.
    m_list.InsertRow(mark_row_of(0, 0, m_text_color, m_back_color), -1);
}

void CDlgDovraMark::OnDelete()
{
    delete_selected_rows(m_list);
}

bool CDlgDovraMark::AskPath(bool save, std::string& path)
{
    if (m_ask_path)
        return m_ask_path(save, path);
    return ask_rows_file(this, save, path);
}

void CDlgDovraMark::OnSave()
{
    save_rows_file(ListRows(), [this](bool save, std::string& path) { return AskPath(save, path); }, m_prompt);
}

void CDlgDovraMark::OnOpen()
{
    table_rows rows;
    // Opened rows pass filter_mark_rows first and are added to the rows already listed; nothing is
    // cleared.
    if (open_rows_file([this](bool save, std::string& path) { return AskPath(save, path); }, m_prompt, rows))
        for (const mark_row& row : filter_mark_rows(rows))
            m_list.InsertRow(row, -1);
}

void CDlgDovraMark::OnOK()
{
    // Any cell edit still open is ended before the rows are read back.
    m_list.EndEdit();
    m_rows = ListRows();
    EndDialog(IDOK);
}

} // namespace dovra
