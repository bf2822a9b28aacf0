/*
 * Runs the CRC dialog. OnInitDialog fills the preset list and applies the chosen preset, which
 * copies its parameters into the members and pushes them to the fields. Calc, and Enter too, reads
 * the fields back, sets up a crc_engine, computes the CRC over the selected bytes that lie inside
 * the data, and prints a report or the engine's error into the terminal window. m_digits, a
 * quarter of the bit count, is passed to the three hex fields' exchange.
 */
#include "app/tools/dlg_dovra_crc.h"

#include "app/app_resource.h"
#include "app/tools/report_text.h"
#include "classlib/combo_box.h"
#include "classlib/wait_cursor.h"
#include "misc/crc_presets.h"
#include "mfc/list_control/hex_data_exchange.h"

using tarno::mfc::list_control::DDX_HexLong;
using namespace tarno::misc;
using tarno::mfc::term_wnd::CTermWnd;

namespace dovra {

BEGIN_MESSAGE_MAP(CDlgDovraCrc, CDialog)
    ON_CBN_SELCHANGE(IDC_CRC_TYPE, OnPresetChanged)
    ON_BN_CLICKED(IDC_CRC_CALC, OnCalc)
END_MESSAGE_MAP()

CDlgDovraCrc::CDlgDovraCrc(const tarno::mfc::dovra_wnd::highlight_range& selection,
                           const tarno::xdata::XDtBase& data, CWnd* parent)
    : CDialog(IDD_CRC, parent), m_selection(selection), m_data(data)
{
}

BOOL CDlgDovraCrc::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // The report goes to a terminal window in place of the output item.
    m_output.CreateOnDlgItem(this);
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CRC_TYPE));
    for (const crc_preset& preset : crc_presets)
        list->AddString(preset.name);
    // An m_preset set before the dialog opens is kept when it names a preset; any other value
    // falls back to the first.
    if (m_preset < 0 || static_cast<size_t>(m_preset) >= crc_preset_count)
        m_preset = 0;
    list->SetCurSel(m_preset);
    ApplyPreset();
    return result;
}

void CDlgDovraCrc::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CRC_BITS, m_bits);
    DDX_HexLong(dx, IDC_CRC_POLYNOMIAL, m_polynomial, m_digits);
    DDX_HexLong(dx, IDC_CRC_INITIAL, m_initial_remainder, m_digits);
    DDX_HexLong(dx, IDC_CRC_FINAL_XOR, m_final_xor, m_digits);
    DDX_Check(dx, IDC_CRC_REFLECT_INPUT, m_reflect_input);
    DDX_Check(dx, IDC_CRC_REFLECT_REMAINDER, m_reflect_output);
    DDX_Check(dx, IDC_CRC_DIRECT, m_direct);
}

void CDlgDovraCrc::ApplyPreset()
{
    int index = static_cast<CComboBox*>(GetDlgItem(IDC_CRC_TYPE))->GetCurSel();
    // No selection (-1) leaves the members and fields as they are.
    if (index < 0 || static_cast<size_t>(index) >= crc_preset_count)
        return;
    m_preset = index;
    const crc_preset& p = crc_presets[index];
    m_bits = p.bits;
    m_polynomial = p.polynomial;
    m_initial_remainder = p.initial_remainder;
    m_final_xor = p.final_xor;
    m_reflect_input = p.reflect_input;
    m_reflect_output = p.reflect_output;
    m_direct = p.direct;
    // Four bits per hex digit: a 32-bit preset gives 8 and a 16-bit one gives 4.
    m_digits = static_cast<int>(p.bits / 4);
    UpdateData(FALSE);
}

void CDlgDovraCrc::OnPresetChanged()
{
    ApplyPreset();
}

void CDlgDovraCrc::OnCalc()
{
    Calculate();
}

void CDlgDovraCrc::Calculate()
{
    CWaitCursor wait;
    // A field that does not read keeps the value held before.
    UpdateData(TRUE);
    crc_engine engine;
    bool ok = engine.setup(m_bits, static_cast<uint32_t>(m_polynomial), static_cast<uint32_t>(m_initial_remainder),
                           static_cast<uint32_t>(m_final_xor), m_reflect_input != 0, m_reflect_output != 0,
                           m_direct != 0);
    // Without the terminal window, nothing is computed or printed.
    CTermWnd* output = Output();
    if (!output)
        return;
    if (!ok) {
        output->Printf("%s\n\n", engine.error_text().c_str());
        return;
    }
    // Only bytes inside the data are read, whatever the selection record says.
    unsigned first = m_selection.First(), last = m_selection.Last();
    unsigned size = m_data.GetSize();
    const unsigned char* bytes = m_data.GetData();
    size_t count = 0;
    // The range runs from first to last, with last clamped to the final byte. For example, first
    // 4, last 100 and size 10 give (9 - 4) + 1 = 6. No data, or a first at or past the end, gives
    // 0.
    if (bytes && first < size)
        count = static_cast<size_t>((last < size ? last : size - 1) - first) + 1;
    // An empty range passes null with a count of 0.
    uint32_t crc = engine.compute(count ? bytes + first : nullptr, count);
    // Recomputed from the bits just read, so the next field exchange uses the new width.
    m_digits = static_cast<int>(m_bits / 4);
    crc_parameters p;
    p.bits = m_bits;
    p.polynomial = static_cast<uint32_t>(m_polynomial);
    p.initial_remainder = static_cast<uint32_t>(m_initial_remainder);
    p.final_xor = static_cast<uint32_t>(m_final_xor);
    p.reflect_input = m_reflect_input != 0;
    p.reflect_output = m_reflect_output != 0;
    p.direct = m_direct != 0;
    output->Printf("%s", crc_report(p, crc).c_str());
}

} // namespace dovra
