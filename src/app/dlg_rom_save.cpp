/*
 * Shows and checks the save options of an S-record or Intel HEX file. On loading, DoDataExchange
 * formats the offset as eight hex digits and the fill byte as two, and fills the header box. On
 * saving, it parses both numbers with parse_hex_field, the offset first, and stops at the first
 * bad field by focusing it, beeping and failing the exchange. The fill-byte box is enabled and
 * read only while write-fill is checked, and OnWriteFillClicked keeps it in step with the
 * checkbox. The header is cut by limit_header_text.
 */
#include "app/dlg_rom_save.h"

#include "app/app_resource.h"
#include "app/data_file_reader.h"

#include <cctype>
#include <cstdio>

namespace dovra {

bool parse_hex_field(const char* text, unsigned max, unsigned& value)
{
    while (*text == ' ')
        ++text;
    // A 0x prefix is taken only right after the leading spaces; "0x" alone leaves no digits and is
    // refused below.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    unsigned long long v = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text, ++digits) {
        int c = std::tolower(static_cast<unsigned char>(*text));
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
        // Checked after every digit, so a long run of digits is refused before v can grow far:
        // with max 0xFF, "100" fails at its third digit (0x100).
        if (v > max)
            return false;
    }
    while (*text == ' ')
        ++text;
    // Nothing but spaces may follow the digits, and an empty field has no digit; in both failing
    // cases value keeps what it held.
    if (digits == 0 || *text)
        return false;
    value = static_cast<unsigned>(v);
    return true;
}

BEGIN_MESSAGE_MAP(CDlgRomSave, CDialog)
    ON_BN_CLICKED(IDC_ROM_WRITE_FILL, OnWriteFillClicked)
END_MESSAGE_MAP()

CDlgRomSave::CDlgRomSave(CWnd* parent) : CDialog(IDD_ROM_SAVE, parent) {}

BOOL CDlgRomSave::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ROM_HEADER), m_header_enabled);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ROM_FILL_BYTE), m_write_fill != 0);
    // This matches the 263-byte limit that limit_header_text applies when the text is read back.
    SendDlgItemMessage(IDC_ROM_HEADER, EM_LIMITTEXT, 263);
    return result;
}

void CDlgRomSave::OnWriteFillClicked()
{
    bool on = IsDlgButtonChecked(IDC_ROM_WRITE_FILL) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ROM_FILL_BYTE), on);
}

void CDlgRomSave::DoDataExchange(CDataExchange* dx)
{
    CString offset, fill, header;
    // On loading, the members are formatted into the strings first; on saving, the same strings
    // receive the control text and are parsed after the exchange.
    if (!dx->m_bSaveAndValidate) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", m_offset);
        offset = text;
        // Masked so the box always shows exactly two digits.
        std::snprintf(text, sizeof text, "%02X", m_fill_byte & 0xFF);
        fill = text;
        header = m_header.c_str();
    }
    DDX_Text(dx, IDC_ROM_OFFSET, offset);
    DDX_Check(dx, IDC_ROM_WRITE_FILL, m_write_fill);
    DDX_Text(dx, IDC_ROM_FILL_BYTE, fill);
    DDX_Text(dx, IDC_ROM_HEADER, header);
    if (!dx->m_bSaveAndValidate)
        return;
    unsigned value = 0;
    if (!parse_hex_field(offset, 0xFFFFFFFFu, value)) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_ROM_OFFSET));
        MessageBeep(MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    m_offset = value;
    // While write-fill is unchecked the box is not parsed, so m_fill_byte keeps its earlier value
    // even if the box holds bad text.
    if (m_write_fill) {
        if (!parse_hex_field(fill, 0xFF, value)) {
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_ROM_FILL_BYTE));
            MessageBeep(MB_ICONEXCLAMATION);
            dx->Fail();
            return;
        }
        m_fill_byte = value;
    }
    m_header = limit_header_text(static_cast<const char*>(header));
}

} // namespace dovra
