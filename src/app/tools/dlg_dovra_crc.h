// The CRC tool ("CRC計算"): a preset list that fills the parameter fields, the
// fields themselves, and Calc, which prints a parameter report (or the engine's
// reason for refusing the parameters) into a terminal window over the output item. The dialog has no OK
// or Cancel button; Escape or the close box ends it.
#pragma once
#include "classlib/dialog.h"
#include "mfc/dovra_wnd/highlight_range.h"
#include "mfc/term_wnd/term_wnd.h"
#include "xdata/xdt_base.h"

#include <memory>

namespace dovra {

class CDlgDovraCrc : public CDialog {
public:
    CDlgDovraCrc(const tarno::mfc::dovra_wnd::highlight_range& selection, const tarno::xdata::XDtBase& data,
                 CWnd* parent = nullptr);

    UINT m_bits = 0;
    unsigned long m_polynomial = 0;
    unsigned long m_initial_remainder = 0;
    unsigned long m_final_xor = 0;
    int m_reflect_input = 0;
    int m_reflect_output = 0;
    int m_direct = 0;
    int m_preset = 0;
    int m_digits = 4;

    // Null until the dialog has its terminal window.
    tarno::mfc::term_wnd::CTermWnd* Output() { return m_output.GetSafeHwnd() ? &m_output : nullptr; }
    // Calc's work: reads the fields and appends the report.
    void Calculate();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnPresetChanged();
    void OnCalc();
    // No OK button: Enter presses Calc.
    void OnOK() override { OnCalc(); }
    void ApplyPreset();

    const tarno::mfc::dovra_wnd::highlight_range& m_selection;
    const tarno::xdata::XDtBase& m_data;
    tarno::mfc::term_wnd::CTermWnd m_output;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
