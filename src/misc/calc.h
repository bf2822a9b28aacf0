// Integer expressions typed by the user for addresses, lengths and values:
// + - & | ^ << >> (all on one level, left to right), then * / %, unary - + ! ~,
// parentheses, and 32-bit literals in hexadecimal, decimal or octal, on signed
// 64-bit values that wrap.
#pragma once
#include <string>

namespace tarno {
namespace misc {

// True when the whole text, apart from blanks around it, is one expression;
// value is meaningful only then. Radix 8, 10 or 16 picks the form of numbers
// without a prefix; any other radix accepts nothing.
bool calc_evaluate(const std::string& expression, int radix, long long& value);
// The main program's form: radix 16. A null text fails.
bool calc_evaluate_hex(const char* text, long long& value);

} // namespace misc
} // namespace tarno
