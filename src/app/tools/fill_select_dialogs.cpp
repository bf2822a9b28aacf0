/*
 * Both dialogs exchange hexadecimal addresses shown with m_digits digits. The fill dialog is built
 * on the select dialog with its own template and controls, and adds the kind radios and the byte.
 * OnOK, shared by both, closes only when the end is not before the start.
 */
#include "app/tools/fill_select_dialogs.h"

#include "app/app_resource.h"
#include "app/tools/fill_plan.h"
#include "mfc/list_control/hex_data_exchange.h"

using tarno::mfc::list_control::DDX_HexByte;
using tarno::mfc::list_control::DDX_HexInt;

namespace dovra {

// A zero template id means the select-range template; the fill dialog passes its own.
CDlgDovraSelect::CDlgDovraSelect(file_prompt& prompt, CWnd* parent, UINT template_id)
    : CDialog(template_id ? template_id : IDD_SELECT_RANGE, parent), m_prompt(prompt)
{
}

void CDlgDovraSelect::DoDataExchange(CDataExchange* dx)
{
    DDX_HexInt(dx, IDC_SELECT_START, m_start, m_digits);
    DDX_HexInt(dx, IDC_SELECT_END, m_end, m_digits);
}

void CDlgDovraSelect::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A start equal to the end passes, as a range of one byte.
    if (m_end < m_start) {
        m_prompt.show_message(IDS_BAD_RANGE);
        return;
    }
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CDlgDovraEdit, CDlgDovraSelect)
    ON_BN_CLICKED(IDC_FILL_FIXED, OnKindClicked)
    ON_BN_CLICKED(IDC_FILL_RANDOM, OnKindClicked)
    ON_BN_CLICKED(IDC_FILL_INCREMENT, OnKindClicked)
    ON_BN_CLICKED(IDC_FILL_DECREMENT, OnKindClicked)
END_MESSAGE_MAP()

CDlgDovraEdit::CDlgDovraEdit(file_prompt& prompt, CWnd* parent) : CDlgDovraSelect(prompt, parent, IDD_FILL) {}

BOOL CDlgDovraEdit::OnInitDialog()
{
    BOOL result = CDlgDovraSelect::OnInitDialog();
    // Runs after the base init has loaded the radios, so the byte field's state matches the kind
    // shown.
    OnKindClicked();
    return result;
}

void CDlgDovraEdit::DoDataExchange(CDataExchange* dx)
{
    DDX_HexInt(dx, IDC_FILL_START, m_start, m_digits);
    DDX_HexInt(dx, IDC_FILL_END, m_end, m_digits);
    // The kind and the byte are exchanged in that order, as the user reads them.
    int kind = m_kind >= fill_fixed && m_kind <= fill_decrement ? m_kind : fill_fixed;
    DDX_Radio(dx, IDC_FILL_FIXED, kind);
    DDX_HexByte(dx, IDC_FILL_BYTE, m_byte, 2);
    // DDX_Radio yields -1 when no button is checked; m_kind then keeps its old value.
    if (dx->m_bSaveAndValidate && kind >= 0)
        m_kind = kind;
}

void CDlgDovraEdit::OnKindClicked()
{
    // The byte is greyed for random, since fill_bytes ignores it for that kind.
    bool random = IsDlgButtonChecked(IDC_FILL_RANDOM) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FILL_BYTE), !random);
}

} // namespace dovra
