// The palette row dialog ("パレット設定"): composes rows of the analysis palette
// (a type name, an optional format, ":big") from the built-in types, and edits,
// deletes, saves and opens them. It edits a table handed in (the header row
// first) and hands it back after OK.
#pragma once
#include "app/file_prompt.h"
#include "classlib/button.h"
#include "classlib/combo_box.h"
#include "classlib/dialog.h"
#include "classlib/list_box.h"
#include "mfc/list_control/edit_list_ctrl.h"

#include <functional>
#include <string>

namespace dovra {

class CDlgDovraPalette : public CDialog {
public:
    explicit CDlgDovraPalette(file_prompt& prompt, CWnd* parent = nullptr);

    // In: the header row, then one single-field row per palette row. Out (after
    // OK): the rows of the list, without the header.
    tarno::mfc::list_control::table_rows m_table;

    // Asks for the rows file to write (save) or read; false when cancelled.
    std::function<bool(bool save, std::string& path)> m_ask_path;

    // The row text of a type, the chosen format entry's modifier-table row (-1 for
    // none) and the byte order.
    static std::string RowText(const std::string& type, int modifier_row, bool big);

    tarno::mfc::list_control::CEditListCtrl m_list;
    CListBox m_types;
    CComboBox m_format;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnDelete();
    void OnSave();
    void OnOpen();
    bool AskPath(bool save, std::string& path);

    file_prompt& m_prompt;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
