// Bytes of the data as Shift_JIS text and typed Shift_JIS text as bytes of the
// data, for the hex view's character modes (misc/charset.h holds the mode numbers).
#pragma once
#include <string>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// What a single byte shows as on its own: the byte when it is printable (in
// Shift_JIS mode half-width katakana too, in EBCDIC mode after translation), else ".".
char single_byte_glyph(int mode, unsigned char b);

// A multi-byte run of EUC-JP, UTF-8 or UCS-2 (little-endian) bytes as Shift_JIS;
// false when it does not convert to anything printable.
bool run_to_sjis(int mode, const std::string& run, std::string& text);

// Typed Shift_JIS bytes as bytes of the data in `mode`; the typed bytes themselves
// when the mode needs no conversion or the conversion fails.
std::string typed_to_bytes(int mode, const std::string& typed);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
