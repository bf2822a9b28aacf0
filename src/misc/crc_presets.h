// The named CRC parameter sets offered by the CRC tool and looked up by name
// from scripts. The table order is the order of the tool's list and the index it
// remembers.
#pragma once
#include "misc/crc_engine.h"

#include <cstddef>
#include <cstdint>

namespace tarno {
namespace misc {

struct crc_preset {
    const char* name;
    uint32_t bits;
    uint32_t polynomial;
    uint32_t initial_remainder;
    uint32_t final_xor;
    bool reflect_input;
    bool reflect_output;
    bool direct;
};

const size_t crc_preset_count = 9;
extern const crc_preset crc_presets[crc_preset_count];

// The row named name, compared without regard to ASCII case; nullptr when none
// (or when name is null).
const crc_preset* find_crc_preset(const char* name);

// Sets the engine up with the row's parameters; the engine's result.
bool setup_crc_engine(crc_engine& engine, const crc_preset& preset);

} // namespace misc
} // namespace tarno
