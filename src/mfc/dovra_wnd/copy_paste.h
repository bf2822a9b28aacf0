// What a paste inserts: clipboard text read as hex text in the hex pane, or as
// characters in the current character mode. Text typed into search fields goes
// through the same character conversion.
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Every run of hex digits in the text, as xdata::XDtMem::AssignHexText reads it:
// "41 42 4" gives 41 42 04. Anything that is not a hex digit separates.
std::vector<unsigned char> paste_hex_bytes(const std::string& text);

// The text (Shift_JIS) as bytes of the data in the character mode: ASCII, Shift_JIS
// and gradation as they are, EBCDIC translated byte by byte, EUC-JP and UTF-8
// converted without a terminating zero, UCS-2 as 16-bit units low byte first.
// False, with bytes empty, when nothing results or the text does not convert.
bool text_to_bytes(int char_mode, const std::string& text, std::vector<unsigned char>& bytes);

// The bytes a paste inserts. as_characters: the character pane is active or the
// input method is open; then the converted text, or the text's own bytes when it
// does not convert. Otherwise the hex bytes of the text. Empty: nothing to paste.
std::vector<unsigned char> paste_bytes(const std::string& text, bool as_characters, int char_mode);

// Whether paste is offered while the input method is closed: the clipboard text
// (only its first 1023 characters when it is longer than 1024) holds a hex byte.
bool paste_probe(const std::string& text);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
