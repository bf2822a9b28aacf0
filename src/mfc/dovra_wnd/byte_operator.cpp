/*
 * Maps the hex column's one-key operator characters to byte transforms. is_byte_operator
 * recognises the nine codes, and apply_byte_operator computes each result in 8 bits, so steps and
 * shifts wrap or drop bits.
 */
#include "mfc/dovra_wnd/byte_operator.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

bool is_byte_operator(unsigned code)
{
    switch (code) {
    case '(': case ')': case '*': case '/': case '+': case '-': case '<': case '>': case '~':
        return true;
    default:
        return false;
    }
}

unsigned char apply_byte_operator(unsigned code, unsigned char b)
{
    switch (code) {
    // Rotate left: 0x81 becomes 0x03, because the top bit comes back in at the bottom.
    case '(': return static_cast<unsigned char>((b << 1) | (b >> 7));
    case ')': return static_cast<unsigned char>((b >> 1) | (b << 7));
    // The cast wraps the step: 0xF5 + 0x10 gives 0x05.
    case '*': return static_cast<unsigned char>(b + 0x10);
    case '/': return static_cast<unsigned char>(b - 0x10);
    case '+': return static_cast<unsigned char>(b + 1);
    case '-': return static_cast<unsigned char>(b - 1);
    case '<': return static_cast<unsigned char>(b << 1);
    case '>': return static_cast<unsigned char>(b >> 1);
    case '~': return static_cast<unsigned char>(~b);
    default: return b;
    }
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
