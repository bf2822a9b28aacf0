/*
 * A settings page that moves its plain int and UINT members to and from the dialog's controls in
 * DoDataExchange, so the members carry the values between exchanges. Every field goes both ways
 * except the rows count, which is only written into its control. OnInitDialog adds nothing to the
 * base class.
 */
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_expart.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/option_count_exchange.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

CDovraWndCfgPageExpart::CDovraWndCfgPageExpart() : CPropertyPage(IDD_HV_CFG_EXPART) {}

// Returns a page made with new, so whoever receives the pointer must delete it or hand it to an
// owner that will.
CPropertyPage* CDovraWndCfgPageExpart::CreateObject() { return new CDovraWndCfgPageExpart; }

BOOL CDovraWndCfgPageExpart::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    return TRUE;
}

void CDovraWndCfgPageExpart::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    // The columns field uses DDX_Count while the other number fields use DDX_Text.
    DDX_Count(dx, IDC_HV_COLUMNS, m_columns);
    DDX_Check(dx, IDC_HV_EDGE_3D, m_edge_3d);
    DDX_Text(dx, IDC_HV_GROUP_GAP, m_group_gap);
    DDX_Text(dx, IDC_HV_CHAR_GAP, m_char_gap);
    // Shown only: the rows follow from the window's height.
    if (!dx->m_bSaveAndValidate) DDX_Text(dx, IDC_HV_ROWS, m_rows);
    DDX_Text(dx, IDC_HV_LEFT_MARGIN, m_left_margin);
    DDX_Text(dx, IDC_HV_TOP_MARGIN, m_top_margin);
    DDX_Text(dx, IDC_HV_ADDRESS_OFFSET, m_address_offset);
    DDX_Text(dx, IDC_HV_LINE_SPACING, m_line_spacing);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
