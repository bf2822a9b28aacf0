/*
 * The extended jump dialog shows m_value read as an address. Each order or width click reads the
 * radios back and rewrites the address field through jump_ex_address and jump_ex_text. The history
 * dialog lists the view's positions. OK returns the selected position in m_chosen, a double-click
 * moves the view without closing, and Clear empties the caller's vector and closes.
 */
#include "app/tools/jump_dialogs.h"

#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/jump_marks.h"
#include "app/tools/report_text.h"
#include "classlib/list_box.h"

#include <cstdlib>

namespace dovra {

BEGIN_MESSAGE_MAP(CDlgDovraJumpEx, CDialog)
    ON_BN_CLICKED(IDC_JUMP_EX_BIG, OnRadio)
    ON_BN_CLICKED(IDC_JUMP_EX_LITTLE, OnRadio)
    ON_BN_CLICKED(IDC_JUMP_EX_WIDTH1, OnRadio)
    ON_BN_CLICKED(IDC_JUMP_EX_WIDTH2, OnRadio)
    ON_BN_CLICKED(IDC_JUMP_EX_WIDTH4, OnRadio)
END_MESSAGE_MAP()

CDlgDovraJumpEx::CDlgDovraJumpEx(unsigned value, CWnd* parent) : CDialog(IDD_JUMP_EX, parent), m_value(value) {}

BOOL CDlgDovraJumpEx::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // Fills the address field from the initial order and width before the dialog is shown.
    OnRadio();
    return result;
}

void CDlgDovraJumpEx::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_JUMP_EX_BIG, m_order);
    DDX_Radio(dx, IDC_JUMP_EX_WIDTH1, m_width);
    DDX_Text(dx, IDC_JUMP_EX_ADDRESS, m_address);
}

void CDlgDovraJumpEx::OnRadio()
{
    UpdateData(TRUE);
    // With no radio checked DDX_Radio gives -1, and little-endian and four bytes are used instead.
    if (m_order < 0)
        m_order = 1;
    if (m_width < 0)
        m_width = 2;
    m_address = jump_ex_text(jump_ex_address(m_value, m_order, m_width), m_width).c_str();
    UpdateData(FALSE);
}

BEGIN_MESSAGE_MAP(CDlgDovraJumpHist, CDialog)
    ON_LBN_DBLCLK(IDC_JUMP_HISTORY_LIST, OnDoubleClick)
    ON_BN_CLICKED(IDC_JUMP_HISTORY_CLEAR, OnClear)
END_MESSAGE_MAP()

CDlgDovraJumpHist::CDlgDovraJumpHist(std::vector<unsigned>& history, HWND view, CWnd* parent)
    : CDialog(IDD_JUMP_HISTORY, parent), m_history(history), m_view(view)
{
}

BOOL CDlgDovraJumpHist::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_JUMP_HISTORY_LIST));
    for (unsigned position : m_history) {
        std::string text;
        // Written as "0x%x" so that SelectedPosition's strtoul with base 0 reads it back as
        // hexadecimal.
        append_format(text, "0x%x", position);
        list->AddString(text.c_str());
    }
    return result;
}

bool CDlgDovraJumpHist::SelectedPosition(unsigned& position)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_JUMP_HISTORY_LIST));
    int index = list->GetCurSel();
    if (index < 0)
        return false;
    position = static_cast<unsigned>(std::strtoul(list->GetText(index), nullptr, 0));
    return true;
}

void CDlgDovraJumpHist::OnOK()
{
    // Without a selection the dialog closes as cancelled, so m_chosen is meaningful only after
    // IDOK.
    if (SelectedPosition(m_chosen))
        EndDialog(IDOK);
    else
        EndDialog(IDCANCEL);
}

void CDlgDovraJumpHist::OnDoubleClick()
{
    // The dialog stays open; each double-click moves the view again.
    unsigned position = 0;
    // Absolute, and reported as a synchronised move: it stays out of the history.
    if (SelectedPosition(position) && m_view)
        ::SendMessageA(m_view, WM_VIEW_JUMP, 5, static_cast<LPARAM>(position));
}

void CDlgDovraJumpHist::OnClear()
{
    // m_history refers to the view's own vector, so this clears the view's history itself.
    m_history.clear();
    static_cast<CListBox*>(GetDlgItem(IDC_JUMP_HISTORY_LIST))->ResetContent();
    EndDialog(IDCANCEL);
}

} // namespace dovra
