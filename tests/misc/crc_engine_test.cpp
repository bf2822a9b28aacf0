/*
 * Checks crc_engine against catalogue check values and against reference_crc, a bit-at-a-time
 * model of the same parameters. A refused set-up leaves the engine computing 0 until a later
 * set-up succeeds. Randomised tests draw widths, polynomials, start and final values, reflections
 * and the direct flag from seeded generators, so any failure repeats. The last test runs each
 * entry of testing_support::code_paths against one expected value per round.
 */
#include "misc/crc_engine.h"
#include "code_paths.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>

using tarno::misc::crc_engine;

namespace {

// direct marks init as the start value of the non-augmented form; reference_crc converts it for
// its augmented loop.
struct Params {
    const char* name;
    uint32_t width, poly, init, xorout;
    bool refin, refout, direct;
    uint32_t check; // CRC of the ASCII digits 1 to 9
};

const char k_digits[] = "123456789";

// The bit-by-bit model with augmentation, kept here as the reference that the
// table-driven engine must match.
uint32_t reference_crc(const Params& p, const unsigned char* data, size_t n)
{
    // top is the register's highest bit and mask covers all width bits. For width 32, 2 *
    // 0x80000000 wraps to 0 in uint32_t, so mask becomes 0xFFFFFFFF without shifting by 32.
    uint32_t top = uint32_t(1) << (p.width - 1);
    uint32_t mask = 2 * top - 1;
    uint32_t r = p.init;
    // Runs the zero-bit step backwards width times. With an odd polynomial, a set low bit can only
    // come from the XOR, so it is undone and the top bit restored. For 16-bit 0x1021, the start
    // 0xFFFF becomes 0x84CF, the table's non-direct value.
    if (p.direct)
        for (uint32_t i = 0; i < p.width; ++i)
            r = (r & 1) ? ((r ^ p.poly) >> 1) | top : r >> 1;
    // Shifts one message bit in at the bottom and reduces by the polynomial when the bit leaving
    // the top was set. Bits pushed above the width are never tested and are cleared by the final
    // mask.
    auto step = [&](uint32_t bit) {
        bool t = (r & top) != 0;
        r = (r << 1) | bit;
        if (t)
            r ^= p.poly;
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t b = data[i];
        // With reflected input each byte is bit-reversed, so its least significant bit enters
        // first.
        if (p.refin) {
            uint32_t x = 0;
            for (int k = 0; k < 8; ++k)
                x |= ((b >> k) & 1) << (7 - k);
            b = x;
        }
        for (int k = 7; k >= 0; --k)
            step((b >> k) & 1);
    }
    // Augmentation: width zero bits push every message bit through the register before the
    // remainder is read.
    for (uint32_t i = 0; i < p.width; ++i)
        step(0);
    // Reflected output reverses the low width bits before the final XOR.
    if (p.refout) {
        uint32_t x = 0;
        for (uint32_t k = 0; k < p.width; ++k)
            x |= ((r >> k) & 1) << (p.width - 1 - k);
        r = x;
    }
    return (r ^ p.xorout) & mask;
}

} // namespace

TEST(CrcEngine, CatalogueCheckValues)
{
    // Each row is checked against both the engine and the model, so a wrong expected value cannot
    // go unnoticed.
    const Params cases[] = {
        // The nine presets of the CRC tool, with the check values its table lists.
        {"CRC-8", 8, 0x07, 0x00, 0x00, false, false, true, 0xF4},
        {"CRC-16", 16, 0x8005, 0x0000, 0x0000, true, true, true, 0xBB3D},
        {"CRC-16/FILE", 16, 0x1021, 0xFFFF, 0x0000, true, true, true, 0x6F91},
        {"CRC-16/CCITT", 16, 0x1021, 0xFFFF, 0x0000, false, false, true, 0x29B1},
        {"CRC-16/XMODEM", 16, 0x8408, 0x0000, 0x0000, true, true, true, 0x0C73},
        {"CRC-16/USB", 16, 0x8005, 0xFFFF, 0xFFFF, true, true, true, 0xB4C8},
        {"CRC-16/MODBUS", 16, 0x8005, 0xFFFF, 0x0000, true, true, true, 0x4B37},
        {"CRC-32", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true, 0xCBF43926},
        {"CRC-32C", 32, 0x1EDC6F41, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true, 0xE3069283},
        // Further catalogued CRCs: odd widths, mixed reflections, the non-direct form.
        {"CRC-16/CCITT non-direct", 16, 0x1021, 0x84CF, 0x0000, false, false, false, 0x29B1},
        {"CRC-3/ROHC", 3, 0x3, 0x7, 0x0, true, true, true, 0x6},
        {"CRC-4/G-704", 4, 0x3, 0x0, 0x0, true, true, true, 0x7},
        {"CRC-5/USB", 5, 0x05, 0x1F, 0x1F, true, true, true, 0x19},
        {"CRC-7/MMC", 7, 0x09, 0x00, 0x00, false, false, true, 0x75},
        {"CRC-10/ATM", 10, 0x233, 0x000, 0x000, false, false, true, 0x199},
        {"CRC-12/3GPP", 12, 0x80F, 0x000, 0x000, false, true, true, 0xDAF},
        {"CRC-16/XMODEM (catalogue)", 16, 0x1021, 0x0000, 0x0000, false, false, true, 0x31C3},
        {"CRC-16/GENIBUS", 16, 0x1021, 0xFFFF, 0xFFFF, false, false, true, 0xD64E},
        {"CRC-24/OPENPGP", 24, 0x864CFB, 0xB704CE, 0x000000, false, false, true, 0x21CF02},
        {"CRC-31/PHILIPS", 31, 0x04C11DB7, 0x7FFFFFFF, 0x7FFFFFFF, false, false, true, 0x0CE9E46C},
        {"CRC-32/BZIP2", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, false, false, true, 0xFC891918},
    };
    for (const auto& c : cases) {
        crc_engine e;
        ASSERT_TRUE(e.setup(c.width, c.poly, c.init, c.xorout, c.refin, c.refout, c.direct)) << c.name;
        EXPECT_TRUE(e.error_text().empty());
        EXPECT_EQ(e.compute(k_digits, 9), c.check) << c.name;
        EXPECT_EQ(reference_crc(c, reinterpret_cast<const unsigned char*>(k_digits), 9), c.check) << c.name;
    }
}

TEST(CrcEngine, SetupRefusesInvalidParameters)
{
    struct Case {
        uint32_t width, poly, init, xorout;
        const char* message;
    } cases[] = {
        {0, 0, 0, 0, "Invalid Bits, It must be between 1 to 32."},
        {33, 0, 0, 0, "Invalid Bits, It must be between 1 to 32."},
        {0xFFFFFFFF, 0, 0, 0, "Invalid Bits, It must be between 1 to 32."},
        {16, 0x1FFFF, 0, 0, "Invalid Truncated Polynominal."},
        {8, 0x1FF, 0, 0, "Invalid Truncated Polynominal."},
        {16, 0x1021, 0x10000, 0, "Invalid Initial Remainder."},
        {1, 1, 0, 2, "Invalid Final Xor Value."},
        // Checked in order: the polynomial is reported before the remainder.
        {4, 0x10, 0x10, 0x10, "Invalid Truncated Polynominal."},
    };
    // A valid CRC-32 set-up precedes each invalid one, so compute returning 0 shows the earlier
    // parameters were dropped. The following valid set-up must clear the message and compute
    // correctly again.
    for (const auto& c : cases) {
        crc_engine e;
        ASSERT_TRUE(e.setup(32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true));
        EXPECT_FALSE(e.setup(c.width, c.poly, c.init, c.xorout, false, false, true)) << c.width;
        EXPECT_EQ(e.error_text(), c.message) << c.width;
        // A refused set-up leaves no stale parameters in use.
        EXPECT_EQ(e.compute(k_digits, 9), 0u);
        ASSERT_TRUE(e.setup(16, 0x1021, 0xFFFF, 0, false, false, true));
        EXPECT_TRUE(e.error_text().empty());
        EXPECT_EQ(e.compute(k_digits, 9), 0x29B1u);
    }
    crc_engine e;
    // All-ones values are accepted at width 32, and mask and top_bit come out right without
    // overflow.
    EXPECT_TRUE(e.setup(32, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, true, false));
    EXPECT_EQ(e.mask(), 0xFFFFFFFFu);
    EXPECT_EQ(e.top_bit(), 0x80000000u);
}

TEST(CrcEngine, SmallCasesOfTheModel)
{
    crc_engine e;
    // Width 1, polynomial 1: the parity of the message bits.
    ASSERT_TRUE(e.setup(1, 1, 0, 0, false, false, true));
    // Parity: odd has 1 + 2 + 0 = 3 set bits, giving 1; even has 2 + 4 = 6, giving 0.
    const unsigned char odd[] = {0x01, 0x30, 0x00}, even[] = {0x03, 0xF0};
    EXPECT_EQ(e.compute(odd, 3), 1u);
    EXPECT_EQ(e.compute(even, 2), 0u);
    // The empty message with CRC-32 parameters.
    ASSERT_TRUE(e.setup(32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true));
    // In the model, the augmentation steps undo the direct conversion of an empty message, leaving
    // 0xFFFFFFFF. Reflection keeps that value, and the final XOR with 0xFFFFFFFF gives 0.
    EXPECT_EQ(e.compute(nullptr, 0), 0u);
    // Direct 0xFFFF and non-direct 0x84CF agree over any data.
    crc_engine nd;
    ASSERT_TRUE(e.setup(16, 0x1021, 0xFFFF, 0, false, false, true));
    ASSERT_TRUE(nd.setup(16, 0x1021, 0x84CF, 0, false, false, false));
    // register_start reports the converted start, which must equal the non-direct 0x84CF, so both
    // engines then process data alike.
    EXPECT_EQ(e.register_start(), 0x84CFu);
    std::vector<unsigned char> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + 7);
    for (size_t n : {0, 1, 7, 8, 9, 100, 1000})
        EXPECT_EQ(e.compute(data.data(), n), nd.compute(data.data(), n)) << n;
}

TEST(CrcEngine, TableFormMatchesTheBitModel)
{
    std::mt19937 rng(12345);
    std::vector<unsigned char> buf(80);
    for (auto& b : buf)
        b = static_cast<unsigned char>(rng());
    for (int round = 0; round < 600; ++round) {
        Params p{};
        p.width = 1 + round % 32;
        // Width 32 is special-cased because shifting a uint32_t by 32 is undefined.
        uint32_t mask = p.width == 32 ? 0xFFFFFFFF : (uint32_t(1) << p.width) - 1;
        p.poly = rng() & mask;
        // Two rounds in three force an odd polynomial; the third keeps bit 0 as drawn, and the
        // engine must match the model there too.
        if (round % 3)
            p.poly |= 1; // mostly real generators; even ones too
        p.init = rng() & mask;
        p.xorout = rng() & mask;
        p.refin = rng() & 1;
        p.refout = rng() & 1;
        p.direct = rng() & 1;
        crc_engine e;
        ASSERT_TRUE(e.setup(p.width, p.poly, p.init, p.xorout, p.refin, p.refout, p.direct));
        // Offsets 0 to 3 misalign the data, and lengths 0 to 69 include the empty message.
        size_t offset = rng() % 4, n = rng() % 70;
        EXPECT_EQ(e.compute(buf.data() + offset, n), reference_crc(p, buf.data() + offset, n))
            << "width " << p.width << " poly " << p.poly << " init " << p.init << " refin " << p.refin
            << " refout " << p.refout << " direct " << p.direct << " n " << n;
    }
}

// Every code path (table-driven only, and folding where the processor allows) gives
// the bit model's result: every width with both reflections, direct and non-direct
// start values, random parameters, lengths from 0 to beyond the folding threshold and
// far past it, at every alignment.
TEST(CrcEngine, EveryCodePathMatchesTheBitModel)
{
    std::mt19937 rng(777);
    // The extra 64 bytes cover the largest case: offset 63 plus 39999 bytes stays within 40064.
    std::vector<unsigned char> buf(40000 + 64);
    for (auto& b : buf)
        b = static_cast<unsigned char>(rng());
    for (int round = 0; round < 640; ++round) {
        Params p{};
        p.width = 1 + round % 32;
        uint32_t mask = p.width == 32 ? 0xFFFFFFFF : (uint32_t(1) << p.width) - 1;
        p.poly = (rng() & mask) | (round % 5 ? 1 : 0);
        p.init = rng() & mask;
        p.xorout = rng() & mask;
        // refin flips every 32 rounds, so each run of 32 covers every width with one reflection,
        // and the 640 rounds give each width both.
        p.refin = (round / 32) & 1;
        p.refout = rng() & 1;
        p.direct = rng() & 1;
        size_t offset = rng() % 64;
        // Lengths fall in three bands chosen by round modulo 4: up to 39999, 240 to 299, or 0 to
        // 300.
        size_t n = round % 4 == 0 ? rng() % 40000 : round % 4 == 1 ? 240 + rng() % 60 : rng() % 301;
        const unsigned char* data = buf.data() + offset;
        // The expected value is computed once per round, so every code path is held to the same
        // number.
        uint32_t expected = reference_crc(p, data, n);
        crc_engine e;
        ASSERT_TRUE(e.setup(p.width, p.poly, p.init, p.xorout, p.refin, p.refout, p.direct));
        for (const auto& path : testing_support::code_paths) {
            testing_support::code_path_scope scope(path);
            ASSERT_EQ(e.compute(data, n), expected)
                << path.name << " width " << p.width << " poly " << p.poly << " init " << p.init << " refin "
                << p.refin << " refout " << p.refout << " direct " << p.direct << " offset " << offset << " n " << n;
        }
    }
}
