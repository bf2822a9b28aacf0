/*
 * Moves the page's values between its members and controls: OnInitDialog fills the separator list
 * before the base class runs DoDataExchange, so the index exchange finds its items. OnFont edits
 * m_font and m_font_size directly through the system font dialog.
 */
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_basic.h"

#include "classlib/font_dialog.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/option_count_exchange.h"
#include "mfc/list_control/hex_data_exchange.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

BEGIN_MESSAGE_MAP(CDovraWndCfgPageBasic, CPropertyPage)
    ON_BN_CLICKED(IDC_HV_FONT, OnFont)
END_MESSAGE_MAP()

CDovraWndCfgPageBasic::CDovraWndCfgPageBasic() : CPropertyPage(IDD_HV_CFG_BASIC) {}

CPropertyPage* CDovraWndCfgPageBasic::CreateObject() { return new CDovraWndCfgPageBasic; }

BOOL CDovraWndCfgPageBasic::OnInitDialog()
{
    // The list's items exist before the exchange selects one.
    for (const char* item : {"1", "2", "4", "8"})
        SendDlgItemMessage(IDC_HV_SEPARATOR_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return CPropertyPage::OnInitDialog();
}

void CDovraWndCfgPageBasic::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_HV_ADDRESS_COLUMN, m_address_shown);
    DDX_Check(dx, IDC_HV_CHAR_COLUMN, m_chars_shown);
    DDX_Check(dx, IDC_HV_FRAME_LINES, m_frame_lines);
    // The index picks an item in the order the list was filled, so m_separator_kind 2 selects "4",
    // a separator every 4 bytes.
    DDX_CBIndex(dx, IDC_HV_SEPARATOR_KIND, m_separator_kind);
    DDX_Count(dx, IDC_HV_GROUP_SIZE, m_group_size);
    list_control::DDX_HexByte(dx, IDC_HV_FILL_BYTE, m_fill_byte, 2);
}

void CDovraWndCfgPageBasic::OnFont()
{
    // CF_INITTOLOGFONTSTRUCT opens the dialog on the font already in m_font; the other flags offer
    // only fixed-pitch, non-vertical screen fonts.
    CFontDialog dialog(&m_font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_NOVERTFONTS, this);
    // Cancel leaves both the font and its size as they were.
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&m_font);
    // GetSize answers tenths of a point, the unit m_font_size keeps.
    m_font_size = dialog.GetSize();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
