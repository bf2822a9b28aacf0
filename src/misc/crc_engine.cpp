/*
 * Computes CRCs of any width from 1 to 32 bits with a table-driven form, preceded for long inputs
 * by carry-less folding. setup() checks the parameters, derives the start registers, and builds
 * eight 256-entry tables and the fold constants. compute() then aligns the start register for the
 * tables and folds whole 16-byte blocks when the processor allows it. It runs the tables over the
 * rest and returns the register to natural bit order before output reflection and the final XOR.
 * compute() gives 0 until a setup() succeeds.
 */
#include "misc/crc_engine.h"

namespace tarno {
namespace misc {

namespace {

// Reverses the low width bits and drops any above them; value 0b0011 with width 4 gives 0b1100.
uint32_t reflect_bits(uint32_t value, uint32_t width)
{
    uint32_t result = 0;
    for (uint32_t i = 0; i < width; ++i, value >>= 1)
        result = (result << 1) | (value & 1);
    return result;
}

inline uint32_t load_le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t load_be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

} // namespace

crc_engine::crc_engine() = default;

bool crc_engine::setup(uint32_t width, uint32_t polynomial, uint32_t initial_remainder, uint32_t final_xor,
                       bool reflect_input, bool reflect_output, bool direct)
{
    // Cleared first so that a refused set-up makes compute() return 0, even after an earlier
    // success.
    ready_ = false;
    width_ = width;
    polynomial_ = polynomial;
    initial_remainder_ = initial_remainder;
    final_xor_ = final_xor;
    reflect_input_ = reflect_input;
    reflect_output_ = reflect_output;
    direct_ = direct;
    error_text_.clear();

    // The width is checked before it is used as a shift count.
    if (width == 0 || width > 32) {
        top_bit_ = mask_ = 0;
        error_text_ = "Invalid Bits, It must be between 1 to 32.";
        return false;
    }
    top_bit_ = uint32_t(1) << (width - 1);
    // Width 16 gives top_bit_ 0x8000 and mask_ 0xFFFF; width 32 gives 0x80000000 and, by unsigned
    // wrap-around of 2 * 0x80000000, mask_ 0xFFFFFFFF.
    mask_ = 2 * top_bit_ - 1;
    if (polynomial & ~mask_) {
        error_text_ = "Invalid Truncated Polynominal.";
        return false;
    }
    if (initial_remainder & ~mask_) {
        error_text_ = "Invalid Initial Remainder.";
        return false;
    }
    if (final_xor & ~mask_) {
        error_text_ = "Invalid Final Xor Value.";
        return false;
    }

    // The bit-by-bit model feeds width zero bits after the message (augmentation)
    // and starts from the non-direct form of the initial remainder. Feeding those
    // zero bits to the start value first gives the start of the table form, which
    // then matches the bit-by-bit model for every polynomial.
    uint32_t r = initial_remainder;
    // A direct initial remainder is run backwards through width steps of the bit-by-bit shift,
    // each step undoing one left shift with its polynomial XOR, to get the non-direct form kept in
    // register_start_.
    if (direct) {
        for (uint32_t i = 0; i < width; ++i)
            r = (r & 1) ? ((r ^ polynomial) >> 1) | top_bit_ : r >> 1;
    }
    register_start_ = r;
    for (uint32_t i = 0; i < width; ++i)
        r = (r & top_bit_) ? (r << 1) ^ polynomial : r << 1;
    table_start_ = r & mask_;

    build_tables();
    crc_fold_prepare(fold_, polynomial << (32 - width), reflect_input);
    ready_ = true;
    return true;
}

void crc_engine::build_tables()
{
    // table_[0][i] is the register change for byte i, and table_[t][i] is that change carried
    // through t further zero bytes, so run_tables can take eight bytes with eight lookups.
    // Reflected tables use the bit-reversed polynomial on a right-aligned register.
    if (reflect_input_) {
        uint32_t poly = reflect_bits(polynomial_, width_);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ poly : c >> 1;
            table_[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t)
                table_[t][i] = (table_[t - 1][i] >> 8) ^ table_[0][table_[t - 1][i] & 0xFF];
    } else {
        uint32_t poly = polynomial_ << (32 - width_);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ poly : c << 1;
            table_[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t)
                table_[t][i] = (table_[t - 1][i] << 8) ^ table_[0][table_[t - 1][i] >> 24];
    }
}

uint32_t crc_engine::run_tables(uint32_t c, const unsigned char* p, size_t length) const
{
    const uint32_t(*t)[256] = table_;
    if (reflect_input_) {
        // Single bytes are taken until p is 4-byte aligned, then eight bytes per step, then the
        // tail of fewer than eight.
        for (; length && (reinterpret_cast<uintptr_t>(p) & 3); --length)
            c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        for (; length >= 8; length -= 8, p += 8) {
            // The register is XORed into the first four bytes; the first byte has seven bytes
            // after it in the step, so it goes through table 7, and the last byte goes through
            // table 0.
            uint32_t a = load_le32(p) ^ c;
            uint32_t b = load_le32(p + 4);
            c = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
                t[3][b & 0xFF] ^ t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
        }
        for (; length; --length)
            c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    } else {
        for (; length && (reinterpret_cast<uintptr_t>(p) & 3); --length)
            c = t[0][(c >> 24) ^ *p++] ^ (c << 8);
        for (; length >= 8; length -= 8, p += 8) {
            uint32_t a = load_be32(p) ^ c;
            uint32_t b = load_be32(p + 4);
            c = t[7][a >> 24] ^ t[6][(a >> 16) & 0xFF] ^ t[5][(a >> 8) & 0xFF] ^ t[4][a & 0xFF] ^
                t[3][b >> 24] ^ t[2][(b >> 16) & 0xFF] ^ t[1][(b >> 8) & 0xFF] ^ t[0][b & 0xFF];
        }
        for (; length; --length)
            c = t[0][(c >> 24) ^ *p++] ^ (c << 8);
    }
    return c;
}

uint32_t crc_engine::compute(const void* data, size_t length) const
{
    if (!ready_)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The register in the tables' alignment: right-aligned and bit-reversed, or
    // left-aligned in 32 bits.
    const uint32_t shift = 32 - width_;
    uint32_t c = reflect_input_ ? reflect_bits(table_start_, width_) : table_start_ << shift;
    // 256 bytes give at least 16 blocks, well above the four crc_fold needs; fewer than 16
    // leftover bytes go to the tables afterwards.
    if (length >= 256 && crc_fold_available()) {
        // The folded 16 bytes under a zero register have the CRC of all blocks folded.
        size_t blocks = length / 16;
        unsigned char folded[16];
        crc_fold(fold_, c, p, blocks, folded);
        c = run_tables(0, folded, sizeof folded);
        p += blocks * 16;
        length -= blocks * 16;
    }
    c = run_tables(c, p, length);
    uint32_t r = reflect_input_ ? reflect_bits(c, width_) : c >> shift; // natural bit order, width bits
    if (reflect_output_)
        r = reflect_bits(r, width_);
    return (r ^ final_xor_) & mask_;
}

} // namespace misc
} // namespace tarno
