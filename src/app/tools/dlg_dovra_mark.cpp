#include "app/tools/dlg_dovra_mark.h"

#include "app/app_resource.h"
#include "classlib/file_dialog.h"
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
    m_list.InsertRow(mark_row_of(0, 0, m_text_color, m_back_color), -1);
}

void CDlgDovraMark::OnDelete()
{
    for (int i = m_list.GetItemCount() - 1; i >= 0; --i)
        if (m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            m_list.DeleteItem(i);
}

bool CDlgDovraMark::AskPath(bool save, std::string& path)
{
    if (m_ask_path)
        return m_ask_path(save, path);
    DWORD flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    CFileDialog dialog(save ? FALSE : TRUE, nullptr, nullptr, flags, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    return true;
}

void CDlgDovraMark::OnSave()
{
    std::vector<mark_row> rows = ListRows();
    if (rows.empty())
        return;
    std::string path;
    if (!AskPath(true, path))
        return;
    if (!tarno::misc::csv_write(path.c_str(), rows))
        m_prompt.show_message(IDS_SAVE_FAILED);
}

void CDlgDovraMark::OnOpen()
{
    std::string path;
    if (!AskPath(false, path))
        return;
    std::vector<std::vector<std::string>> rows;
    if (!tarno::misc::csv_read(path.c_str(), rows)) {
        m_prompt.show_message(IDS_LOAD_FAILED);
        return;
    }
    for (const mark_row& row : filter_mark_rows(rows))
        m_list.InsertRow(row, -1);
}

void CDlgDovraMark::OnOK()
{
    m_list.EndEdit();
    m_rows = ListRows();
    EndDialog(IDOK);
}

} // namespace dovra
