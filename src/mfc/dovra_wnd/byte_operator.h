// The one-key byte operators of the hex column: ( ) rotate, * / step the high
// nibble, + - step the byte, < > shift, ~ complement.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

bool is_byte_operator(unsigned code);
// The byte after applying the operator typed as `code`; b unchanged for other codes.
unsigned char apply_byte_operator(unsigned code, unsigned char b);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
