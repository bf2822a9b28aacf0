// Save options of an S-record or Intel HEX file: the offset added to every
// address, whether the gaps are written with the fill byte, and (S-record only)
// the header text.
#pragma once
#include "classlib/dialog.h"

#include <string>

namespace dovra {

class CDlgRomSave : public CDialog {
public:
    explicit CDlgRomSave(CWnd* parent = nullptr);

    bool m_header_enabled = false; // S-record: the name box is enabled
    unsigned m_offset = 0;
    int m_write_fill = 0;
    unsigned m_fill_byte = 0;
    std::string m_header;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnWriteFillClicked();
    DECLARE_MESSAGE_MAP()
};

// A hexadecimal number of the dialog's fields: digits only (an optional 0x
// first), at most `max`. False for anything else.
bool parse_hex_field(const char* text, unsigned max, unsigned& value);

} // namespace dovra
