// Reading bytes out of free hex text: runs of hex digits, each read on its own.
#pragma once
#include <vector>

namespace tarno {
namespace xdata {

// Appends the bytes of every run in text. A run may start with 0x or 0X; a run of an
// odd number of digits begins with a byte of one digit. An "x" inside a run starts a
// new byte (a lone high digit before it is dropped), and so does the end of a run.
void parse_hex_text(const char* text, std::vector<unsigned char>& bytes);

} // namespace xdata
} // namespace tarno
