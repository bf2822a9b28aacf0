/*
 * Builds hex dialog fields on top of DDX_Text. Loading formats the value as "0x" and zero-padded
 * digits. Saving reads the text, evaluates it with calc_evaluate_hex and cuts the result to the
 * target's width. When DDX_Text or the evaluation fails, the target keeps its old value.
 */
#include "mfc/list_control/hex_data_exchange.h"

#include "classlib/classlib_resource_ids.h"
#include "classlib/data_exchange.h"
#include "misc/calc.h"

namespace tarno {
namespace mfc {
namespace list_control {

namespace {

// Reads the field as an expression; on failure the exchange fails with the
// library's message and the field takes the focus.
bool save_hex(CDataExchange* dx, int id, UINT message, unsigned long long& value)
{
    CString text;
    DDX_Text(dx, id, text);
    // If DDX_Text has already failed the exchange, the value is not parsed.
    if (dx->failed())
        return false;
    long long result = 0;
    if (!misc::calc_evaluate_hex(text.GetString(), result)) {
        data_exchange_message(dx, message);
        dx->Fail();
        return false;
    }
    // A negative result keeps its two's-complement bits, so each caller keeps the low bits. For
    // example, -1 saved into a byte gives 0xFF.
    value = static_cast<unsigned long long>(result);
    return true;
}

void load_hex(CDataExchange* dx, int id, unsigned long value, int digits)
{
    CString text;
    // %0*lx pads with zeros to the given number of digits; 0x1A with 4 digits shows "0x001a".
    text.Format("0x%0*lx", digits, value);
    DDX_Text(dx, id, text);
}

} // namespace

void DDX_HexInt(CDataExchange* dx, int id, unsigned int& value, int digits)
{
    if (dx->m_bSaveAndValidate) {
        unsigned long long read = 0;
        if (save_hex(dx, id, IDS_CLASSLIB_PARSE_UINT, read))
            value = static_cast<unsigned int>(read);
    } else {
        load_hex(dx, id, value, digits);
    }
}

void DDX_HexLong(CDataExchange* dx, int id, unsigned long& value, int digits)
{
    if (dx->m_bSaveAndValidate) {
        unsigned long long read = 0;
        if (save_hex(dx, id, IDS_CLASSLIB_PARSE_UINT, read))
            value = static_cast<unsigned long>(read & 0xFFFFFFFFu);
    } else {
        load_hex(dx, id, value, digits);
    }
}

void DDX_HexByte(CDataExchange* dx, int id, BYTE& value, int)
{
    if (dx->m_bSaveAndValidate) {
        unsigned long long read = 0;
        if (save_hex(dx, id, IDS_CLASSLIB_PARSE_BYTE, read))
            value = static_cast<BYTE>(read & 0xFF);
    } else {
        load_hex(dx, id, value, 2);
    }
}

void DDX_StdString(CDataExchange* dx, int id, std::string& value)
{
    CString text(value);
    DDX_Text(dx, id, text);
    // The string changes only on a successful save.
    if (dx->m_bSaveAndValidate && !dx->failed())
        value = text.str();
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
