/*
 * Holds the named CRC parameter sets, finds a row by name regardless of ASCII case, and passes a
 * row's fields to crc_engine::setup() in that function's parameter order.
 */
#include "misc/crc_presets.h"

namespace tarno {
namespace misc {

// "CRC-16/XMODEM" and "CRC-16/FILE" deliberately differ from the usual
// catalogues (a reflected 0x8408, and CCITT with both reflections): stored
// results and scripts depend on these values.
const crc_preset crc_presets[crc_preset_count] = {
    {"CRC-8", 8, 0x07, 0x00, 0x00, false, false, true},
    {"CRC-16", 16, 0x8005, 0x0000, 0x0000, true, true, true},
    {"CRC-16/FILE", 16, 0x1021, 0xFFFF, 0x0000, true, true, true},
    {"CRC-16/CCITT", 16, 0x1021, 0xFFFF, 0x0000, false, false, true},
    {"CRC-16/XMODEM", 16, 0x8408, 0x0000, 0x0000, true, true, true},
    {"CRC-16/USB", 16, 0x8005, 0xFFFF, 0xFFFF, true, true, true},
    {"CRC-16/MODBUS", 16, 0x8005, 0xFFFF, 0x0000, true, true, true},
    {"CRC-32", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true},
    {"CRC-32C", 32, 0x1EDC6F41, 0xFFFFFFFF, 0xFFFFFFFF, true, true, true},
};

namespace {

char ascii_lower(char c)
{
    // Only A to Z are folded, so bytes outside that range compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (ascii_lower(*a) != ascii_lower(*b))
            return false;
    // Reached when either text ends; equal only when both end together, so "crc-16" does not match
    // "CRC-16/USB".
    return *a == *b;
}

} // namespace

const crc_preset* find_crc_preset(const char* name)
{
    if (!name)
        return nullptr;
    // Linear search over all rows; the first match is returned, and the table's names differ even
    // when case is ignored.
    for (const crc_preset& preset : crc_presets)
        if (equal_ignoring_case(preset.name, name))
            return &preset;
    return nullptr;
}

bool setup_crc_engine(crc_engine& engine, const crc_preset& preset)
{
    return engine.setup(preset.bits, preset.polynomial, preset.initial_remainder, preset.final_xor,
                        preset.reflect_input, preset.reflect_output, preset.direct);
}

} // namespace misc
} // namespace tarno
