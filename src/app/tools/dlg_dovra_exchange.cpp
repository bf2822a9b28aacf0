/*
 * Runs the byte-order dialog for the range start to stop - 1. The unit list offers the sizes
 * sort_units allows for the range's length. Choosing a unit refills the order list with that
 * unit's byte positions and shows the range and its corrected end. Up and Down move the selected
 * position, and OK reads the list back into m_order.
 */
#include "app/tools/dlg_dovra_exchange.h"

#include "app/app_resource.h"
#include "app/tools/report_text.h"
#include "app/tools/sort_plan.h"
#include "classlib/combo_box.h"
#include "classlib/list_box.h"

#include <cstdlib>

namespace dovra {

BEGIN_MESSAGE_MAP(CDlgDovraExchange, CDialog)
    ON_CBN_SELCHANGE(IDC_SORT_UNIT, OnUnitChanged)
    ON_BN_CLICKED(IDC_SORT_FORWARD, OnForward)
    ON_BN_CLICKED(IDC_SORT_REVERSE, OnReverse)
    ON_BN_CLICKED(IDC_SORT_UP, OnUp)
    ON_BN_CLICKED(IDC_SORT_DOWN, OnDown)
END_MESSAGE_MAP()

CDlgDovraExchange::CDlgDovraExchange(unsigned start, unsigned stop, CWnd* parent)
    : CDialog(IDD_SORT, parent), m_start(start), m_end(stop - 1), m_corrected_end(stop - 1)
{
}

BOOL CDlgDovraExchange::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    auto* units = static_cast<CComboBox*>(GetDlgItem(IDC_SORT_UNIT));
    // The length is computed in 64 bits, so a range over the whole 32-bit space gives 2^32 instead
    // of wrapping to 0.
    for (unsigned unit : sort_units(static_cast<unsigned long long>(m_end) - m_start + 1))
        units->AddString(sort_unit_text(unit).c_str());
    units->SetCurSel(0);
    OnUnitChanged();
    return result;
}

void CDlgDovraExchange::OnUnitChanged()
{
    int index = static_cast<CComboBox*>(GetDlgItem(IDC_SORT_UNIT))->GetCurSel();
    // No selection counts as the first entry.
    m_unit_index = index < 0 ? 0 : index;
    // Units double with the index: index 0 gives 2 bytes, 1 gives 4 and 2 gives 8.
    m_unit = 2u << m_unit_index;
    FillOrder(false);
    m_corrected_end = sort_corrected_end(m_start, m_end, m_unit);
    SetDlgItemText(IDC_SORT_RANGE, sort_range_text(m_start, m_end).c_str());
    SetDlgItemText(IDC_SORT_CORRECTED, sort_corrected_text(m_start, m_corrected_end).c_str());
}

void CDlgDovraExchange::FillOrder(bool reverse)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SORT_ORDER));
    list->ResetContent();
    for (unsigned char position : sort_order(m_unit, reverse)) {
        std::string text;
        append_format(text, "%02x", position);
        list->AddString(text.c_str());
    }
}

void CDlgDovraExchange::MoveSelected(int step)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SORT_ORDER));
    int index = list->GetCurSel();
    int other = index + step;
    // The entry moves only when both positions lie inside the list; focus returns to the list
    // either way.
    if (index >= 0 && other >= 0 && other < list->GetCount()) {
        CString text = list->GetText(index);
        list->DeleteString(index);
        list->InsertString(other, text);
        list->SetCurSel(other);
    }
    list->SetFocus();
}

void CDlgDovraExchange::OnOK()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SORT_ORDER));
    m_order.clear();
    for (int i = 0, n = list->GetCount(); i < n; ++i)
        m_order.push_back(static_cast<unsigned char>(std::strtoul(list->GetText(i), nullptr, 16)));
    EndDialog(IDOK);
}

} // namespace dovra
