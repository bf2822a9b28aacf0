// CRC engine: any parameters either are refused with a message or give, on every
// code path (table-driven only, folding where the processor allows), the result of
// the bit-by-bit model with augmentation.
#include "misc/cpu_features.h"
#include "misc/crc_engine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Assembles four bytes little-endian, so bytes 01 02 03 04 give 0x04030201.
uint32_t load32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Reference result: every message bit is shifted into the register from the low end, and the
// polynomial is XORed in whenever the bit leaving the top was set.
uint32_t bit_model(const tarno::misc::crc_engine& e, const uint8_t* data, size_t n)
{
    uint32_t top = e.top_bit(), r = e.register_start();
    auto step = [&](uint32_t bit) {
        bool t = (r & top) != 0;
        r = (r << 1) | bit;
        if (t)
            r ^= e.polynomial();
    };
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 8; ++k)
            step(e.reflect_input() ? (data[i] >> k) & 1 : (data[i] >> (7 - k)) & 1);
    // Shifting in width zero bits carries the last message bits through the register, so it ends
    // holding the remainder of the augmented message.
    for (uint32_t i = 0; i < e.width(); ++i)
        step(0);
    // Output reflection reverses the low width bits; with width 8, r = 0x01 becomes 0x80.
    if (e.reflect_output()) {
        uint32_t x = 0;
        for (uint32_t k = 0; k < e.width(); ++k)
            x |= ((r >> k) & 1) << (e.width() - 1 - k);
        r = x;
    }
    return (r ^ e.final_xor()) & e.mask();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 14)
        return 0;
    uint32_t width = data[0] % 34; // 0 and 33 are refused
    // For width 0 or 33 a shift by 32 would be undefined, so keep stays all ones there.
    uint32_t keep = width >= 1 && width <= 32 ? 0xFFFFFFFFu >> (32 - width) : 0xFFFFFFFFu;
    // Mostly parameters inside the width, sometimes not.
    uint32_t spill = (data[1] & 0xF0) == 0xF0 ? 0xFFFFFFFFu : keep;
    uint32_t poly = load32(data + 2) & spill, init = load32(data + 6) & keep, xorout = load32(data + 10) & keep;
    tarno::misc::crc_engine e;
    bool ok = e.setup(width, poly, init, xorout, data[1] & 1, data[1] & 2, data[1] & 4);
    if (ok != e.error_text().empty())
        std::abort();
    const uint8_t* bytes = data + 14;
    size_t n = size - 14;
    if (!ok) {
        // A refused engine must compute 0.
        if (e.compute(bytes, n) != 0)
            std::abort();
        return 0;
    }
    uint32_t expected = bit_model(e, bytes, n);
    // Limit 0 forces the table path, while ~0u allows every feature the processor offers. The
    // previous limit is restored so later runs start alike.
    const unsigned limits[] = {0, ~0u};
    for (unsigned limit : limits) {
        unsigned previous = tarno::misc::limit_cpu_features(limit);
        uint32_t got = e.compute(bytes, n);
        tarno::misc::limit_cpu_features(previous);
        if (got != expected)
            std::abort();
    }
    return 0;
}
