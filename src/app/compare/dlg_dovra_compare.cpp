/*
 * Runs the compare dialog. OnInitDialog fills the list box with the captions in candidate order.
 * OnOK stores the selected index before closing, and GetCurSel gives -1 when nothing is selected.
 * top_level_caption supplies the captions from each view's root window.
 */
#include "app/compare/dlg_dovra_compare.h"

#include "app/app_resource.h"

namespace dovra {

CDlgDovraCompare::CDlgDovraCompare(CWnd* parent) : CDialog(IDD_COMPARE, parent) {}

BOOL CDlgDovraCompare::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_COMPARE_LIST, this);
    for (const std::string& caption : m_captions)
        m_list.AddString(caption.c_str());
    return TRUE;
}

void CDlgDovraCompare::OnOK()
{
    m_chosen = m_list.GetCurSel();
    CDialog::OnOK();
}

std::string top_level_caption(HWND view)
{
    // The buffer is one larger than the count passed and zero-filled, so the text stays
    // terminated.
    char text[1025] = {};
    ::GetWindowTextA(::GetAncestor(view, GA_ROOT), text, 1024);
    return text;
}

} // namespace dovra
