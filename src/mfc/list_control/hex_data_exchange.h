// Dialog data exchange of numbers shown in hexadecimal, and of standard strings.
// A hexadecimal field shows "0x" and the digits; the user may type any integer
// expression (numbers without a prefix are hexadecimal), and a field that is not
// one fails the exchange like the class library's own number fields.
#pragma once
#include <windows.h>
#include <string>

class CDataExchange;

namespace tarno {
namespace mfc {
namespace list_control {

// digits: the least number of digits shown.
void DDX_HexInt(CDataExchange* dx, int id, unsigned int& value, int digits);
void DDX_HexLong(CDataExchange* dx, int id, unsigned long& value, int digits);
// Always two digits; width is accepted for symmetry and not used. Saving keeps
// the low eight bits of the expression's value.
void DDX_HexByte(CDataExchange* dx, int id, BYTE& value, int width);
void DDX_StdString(CDataExchange* dx, int id, std::string& value);

} // namespace list_control
} // namespace mfc
} // namespace tarno
