#include "misc/crc_fold.h"

namespace tarno {
namespace misc {

namespace {

// x^power modulo x^32 + poly32, bit i holding the coefficient of x^i.
uint32_t x_power_mod(unsigned power, uint32_t poly32)
{
    uint32_t r = 1;
    for (unsigned i = 0; i < power; ++i)
        r = (r << 1) ^ ((r & 0x80000000u) ? poly32 : 0);
    return r;
}

uint32_t reverse32(uint32_t v)
{
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i, v >>= 1)
        r = (r << 1) | (v & 1);
    return r;
}

} // namespace

void crc_fold_prepare(crc_fold_constants& c, uint32_t poly32, bool reflected)
{
    c.reflected = reflected;
    static const unsigned distance[4] = {512, 384, 256, 128};
    for (int i = 0; i < 4; ++i) {
        unsigned d = distance[i];
        if (reflected) {
            // Bit-reversed operands give a product one place too high, so each
            // multiplier is one power of x lower; the low half of the block holds
            // the message's leading 64 bits.
            c.k[i][0] = uint64_t(reverse32(x_power_mod(d + 63, poly32))) << 32;
            c.k[i][1] = uint64_t(reverse32(x_power_mod(d - 1, poly32))) << 32;
        } else {
            c.k[i][0] = x_power_mod(d, poly32);
            c.k[i][1] = x_power_mod(d + 64, poly32);
        }
    }
}

} // namespace misc
} // namespace tarno
