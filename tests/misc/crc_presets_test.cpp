/*
 * Checks the CRC preset table in two ways. Each row, in table order, must carry the expected name,
 * and once loaded into an engine it must give its check value for the nine digits "123456789".
 * Name lookup must ignore case but still match the whole name, and it returns nullptr when nothing
 * matches.
 */
#include "misc/crc_presets.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace tarno::misc;

TEST(CrcPresets, EachRowPrintsItsCheckValueInListOrder)
{
    const struct {
        const char* name;
        uint32_t check; // CRC of the ASCII digits 1 to 9
    } expected[] = {
        {"CRC-8", 0xF4},          {"CRC-16", 0xBB3D},        {"CRC-16/FILE", 0x6F91},
        {"CRC-16/CCITT", 0x29B1}, {"CRC-16/XMODEM", 0x0C73}, {"CRC-16/USB", 0xB4C8},
        {"CRC-16/MODBUS", 0x4B37}, {"CRC-32", 0xCBF43926},   {"CRC-32C", 0xE3069283},
    };
    // The count is asserted first, so a row added to or removed from the table stops the test
    // before the loop can index past expected.
    ASSERT_EQ(crc_preset_count, sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < crc_preset_count; ++i) {
        EXPECT_STREQ(crc_presets[i].name, expected[i].name);
        crc_engine engine;
        ASSERT_TRUE(setup_crc_engine(engine, crc_presets[i])) << expected[i].name;
        EXPECT_EQ(engine.compute("123456789", 9), expected[i].check) << expected[i].name;
    }
}

TEST(CrcPresets, LookupByNameIgnoresCase)
{
    const struct {
        const char* asked;
        const char* found; // nullptr: no row
    } cases[] = {
        {"CRC-32", "CRC-32"},
        {"crc-32c", "CRC-32C"},
        {"Crc-16/Modbus", "CRC-16/MODBUS"},
        {"crc-16/xmodem", "CRC-16/XMODEM"},
        {"CRC-32 ", nullptr},
        {"CRC-3", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const crc_preset* row = find_crc_preset(c.asked);
        // A null found means no row is expected. The message prints "(null)" because streaming a
        // null char pointer into the failure text is undefined.
        if (!c.found) {
            EXPECT_EQ(row, nullptr) << (c.asked ? c.asked : "(null)");
        } else {
            ASSERT_NE(row, nullptr) << c.asked;
            EXPECT_STREQ(row->name, c.found);
        }
    }
}
