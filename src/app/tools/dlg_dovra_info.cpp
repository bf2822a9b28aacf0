/*
 * Shows a finished report read-only. EditText turns each "\n" into "\r\n" for the multi-line edit.
 * OnInitDialog sets the caption and text and the tab stops, then leaves the caret at the start.
 */
#include "app/tools/dlg_dovra_info.h"

#include "app/app_resource.h"
#include "classlib/edit.h"

namespace dovra {

CDlgDovraInfo::CDlgDovraInfo(CWnd* parent) : CDialog(IDD_INFO, parent) {}

std::string CDlgDovraInfo::EditText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

BOOL CDlgDovraInfo::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    SetDlgItemText(IDC_INFO_TEXT, EditText(m_text).c_str());
    SetWindowText(m_caption.c_str());
    auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_INFO_TEXT));
    if (!edit)
        return result;
    edit->SetTabStops(4);
    // The report reads from its first line, nothing selected.
    edit->SetFocus();
    edit->SetSel(0, 0);
    // FALSE keeps the focus set above; returning nonzero would let the dialog move focus to its
    // first control instead.
    return FALSE;
}

} // namespace dovra
