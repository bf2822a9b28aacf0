/*
 * Shows the colour table in a colour list and reads it back when the sheet confirms. OnInitDialog
 * builds the table from a heading row and one row per colour, pairing the lines of the names
 * resource with m_colors. The three gradation edits and their spins are enabled by channel,
 * following the chosen base component. If the list was never created or cannot be read, OnOK keeps
 * m_colors unchanged.
 */
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_color.h"

#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/option_color_table.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// Both tables are indexed by channel: 0 red, 1 green, 2 blue, the order of m_gradation.
const int gradation_edits[3] = {IDC_HV_GRAD_RED, IDC_HV_GRAD_GREEN, IDC_HV_GRAD_BLUE};
const int gradation_spins[3] = {IDC_HV_GRAD_RED_SPIN, IDC_HV_GRAD_GREEN_SPIN, IDC_HV_GRAD_BLUE_SPIN};

std::string string_resource(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    return text;
}

} // namespace

// All three base radios share one handler, which re-reads the choice.
BEGIN_MESSAGE_MAP(CDovraWndCfgPageColor, CPropertyPage)
    ON_BN_CLICKED(IDC_HV_GRAD_BASE_RED, OnGradationChanged)
    ON_BN_CLICKED(IDC_HV_GRAD_BASE_GREEN, OnGradationChanged)
    ON_BN_CLICKED(IDC_HV_GRAD_BASE_BLUE, OnGradationChanged)
END_MESSAGE_MAP()

CDovraWndCfgPageColor::CDovraWndCfgPageColor(UINT names_id) : CPropertyPage(IDD_HV_CFG_COLOR), m_names_id(names_id) {}

CPropertyPage* CDovraWndCfgPageColor::CreateObject() { return new CDovraWndCfgPageColor(IDS_HV_COLOR_NAMES); }

void CDovraWndCfgPageColor::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_HV_COLOR_LIST, m_color_list);
    // The radios form one group starting at the red button; the chosen button's position in it, 0
    // to 2, becomes m_gradation_component.
    DDX_Radio(dx, IDC_HV_GRAD_BASE_RED, m_gradation_component);
    for (int i = 0; i < 3; ++i) DDX_Text(dx, gradation_edits[i], m_gradation[i]);
}

BOOL CDovraWndCfgPageColor::OnInitDialog()
{
    // The base call runs the exchange, which attaches m_color_list and loads the radio and edit
    // values used below.
    CPropertyPage::OnInitDialog();
    // Each spin's range 0 to 255 matches the BYTE it edits.
    for (int spin : gradation_spins) SendDlgItemMessage(spin, UDM_SETRANGE32, 0, 255);

    // The helpers take plain 32-bit values, so the COLORREFs are copied over.
    const std::vector<std::uint32_t> colors(m_colors.begin(), m_colors.end());
    list_control::table_rows table;
    table.push_back(option_split_lines(string_resource(IDS_HV_COLOR_HEADING)));
    for (const auto& row : option_color_rows(string_resource(m_names_id), colors)) table.push_back(row);
    const std::vector<int> flags = {list_control::column_fixed, list_control::column_color};
    m_color_list.SetTable(table, false, &flags);

    EnableGradationEdits();
    return TRUE;
}

void CDovraWndCfgPageColor::OnGradationChanged()
{
    // Reads the controls first so m_gradation_component already holds the newly clicked radio.
    UpdateData(TRUE);
    EnableGradationEdits();
}

void CDovraWndCfgPageColor::EnableGradationEdits()
{
    for (int channel = 0; channel < 3; ++channel) {
        const BOOL on = option_gradation_edit_enabled(m_gradation_component, channel);
        if (HWND edit = ::GetDlgItem(m_hWnd, gradation_edits[channel])) ::EnableWindow(edit, on);
        if (HWND spin = ::GetDlgItem(m_hWnd, gradation_spins[channel])) ::EnableWindow(spin, on);
    }
}

void CDovraWndCfgPageColor::OnOK()
{
    list_control::table_rows rows;
    // GetSafeHwnd is null when the list has no window, for instance when the page was never shown.
    if (m_color_list.GetSafeHwnd() && m_color_list.GetTable(rows, false)) {
        const std::vector<std::uint32_t> previous(m_colors.begin(), m_colors.end());
        const std::vector<std::uint32_t> read = option_colors_from_rows(rows, previous);
        m_colors.assign(read.begin(), read.end());
    }
    // The base OnOK runs after m_colors has been read back from the list.
    CPropertyPage::OnOK();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
