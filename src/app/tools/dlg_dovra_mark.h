// The marks dialog ("マーク設定"): every user mark as a row of start, end, text
// colour and back colour, with add, delete, and save and open of a marks file.
// It works on its own copy; the view takes the rows only after OK.
#pragma once
#include "app/file_prompt.h"
#include "app/tools/jump_marks.h"
#include "classlib/dialog.h"
#include "mfc/list_control/color_list_ctrl.h"

#include <functional>
#include <string>
#include <vector>

namespace dovra {

class CDlgDovraMark : public CDialog {
public:
    explicit CDlgDovraMark(file_prompt& prompt, CWnd* parent = nullptr);

    // In: the marks shown; out (after OK): the list's rows.
    std::vector<mark_row> m_rows;
    COLORREF m_text_color = 0;
    COLORREF m_back_color = 0;

    // Asks for the marks file to write (save) or read; false when cancelled.
    // Tests answer instead of the file dialogs.
    std::function<bool(bool save, std::string& path)> m_ask_path;

    tarno::mfc::list_control::CColorListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnDelete();
    void OnSave();
    void OnOpen();
    std::vector<mark_row> ListRows();
    bool AskPath(bool save, std::string& path);

    file_prompt& m_prompt;
    tarno::mfc::list_control::CColorListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
