/*
 * Moves values between a dialog's controls and variables, in the direction set by
 * m_bSaveAndValidate. Each DDX_ function first calls PrepareCtrl or PrepareEditCtrl, which records
 * the control and answers null once a failure has occurred, so every later exchange in the pass is
 * skipped. When a number is bad, the user sees a message from the string table, and Fail focuses
 * the offending control and selects its text if it is an edit.
 */
#include "classlib/data_exchange.h"

#include "classlib/classlib_resource_ids.h"
#include "classlib/resource.h"
#include "classlib/wnd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

HWND CDataExchange::PrepareCtrl(int id)
{
    if (failed_ || !m_pDlgWnd)
        return nullptr;
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control) {
        m_idLastControl = id;
        // It is reset here so that only PrepareEditCtrl marks controls whose text Fail should
        // select.
        m_bEditLastControl = FALSE;
    }
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    if (control)
        m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    failed_ = true;
    // The focus is moved back to the last prepared control only while saving.
    if (!m_bSaveAndValidate || !m_pDlgWnd)
        return;
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (!control)
        return;
    ::SetFocus(control);
    if (m_bEditLastControl)
        ::SendMessageA(control, EM_SETSEL, 0, -1);
}

void data_exchange_message(CDataExchange* dx, UINT string_id)
{
    CString text = load_string(string_id);
    ::MessageBoxA(dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

CString control_text(HWND control)
{
    int length = ::GetWindowTextLengthA(control);
    CString text;
    int got = ::GetWindowTextA(control, text.GetBufferSetLength(length + 1), length + 1);
    text.ReleaseBuffer(got < 0 ? 0 : got);
    return text;
}

// A decimal number with optional sign and surrounding blanks, nothing else.
bool parse_integer(const CString& text, bool allow_sign, long long& value)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    // A '-' fails for unsigned targets before strtoll runs, so "-1" never wraps to UINT_MAX; '+'
    // is always accepted.
    if (*p == '-' || *p == '+') {
        if (!allow_sign && *p == '-')
            return false;
        ++p;
    }
    // A digit must follow any sign, which rejects blank text and a lone sign.
    if (*p < '0' || *p > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(start, &end, 10);
    if (errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Trailing blanks are allowed but any other character fails, so " 42 " parses and "4 2" does
    // not.
    return *end == 0;
}

template <typename T>
void exchange_number(CDataExchange* dx, int id, T& value, long long low, long long high, UINT message,
                     const char* format)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        long long parsed = 0;
        // The range check runs on the 64-bit value before narrowing: 300 for a BYTE fails with the
        // byte message instead of wrapping to 44.
        if (!parse_integer(control_text(control), low < 0, parsed) || parsed < low || parsed > high) {
            data_exchange_message(dx, message);
            dx->Fail();
            return;
        }
        value = static_cast<T>(parsed);
    } else {
        CString text;
        // Loading widens the value to long long for the format, so %llu shows UINT and BYTE values
        // unsigned.
        text.Format(format, static_cast<long long>(value));
        ::SetWindowTextA(control, text);
    }
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = control_text(control);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    exchange_number(dx, id, value, INT_MIN, INT_MAX, IDS_CLASSLIB_PARSE_INT, "%lld");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    exchange_number(dx, id, value, 0, UINT_MAX, IDS_CLASSLIB_PARSE_UINT, "%llu");
}

void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    exchange_number(dx, id, value, 0, 255, IDS_CLASSLIB_PARSE_BYTE, "%llu");
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // When loading, a value outside 0 to 2 is sent as unchecked.
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // Starting at -1 leaves that value when no radio button in the group is checked.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        // The group ends at the next control with WS_GROUP; controls inside it that are not radio
        // buttons do not advance the index.
        if (button != control && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, CB_SETCURSEL, value, 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A control object already attached to a window is left as it is, so repeated exchanges
    // subclass it only once.
    if (control.m_hWnd)
        return;
    HWND item = dx->PrepareCtrl(id);
    if (item)
        control.SubclassWindow(item);
}
