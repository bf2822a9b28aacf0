// SHA-256 message digest (FIPS 180).
#pragma once
#include <cstdint>
#include <vector>

namespace tarno {
namespace misc {

struct sha256_context {
    uint32_t state[8];
    // Message schedule; the first 16 words collect the current block, big-endian.
    uint32_t schedule[64];
    // Byte index within the current block.
    uint32_t index;
    // Message length in bits.
    uint64_t bit_count;

    sha256_context();
    void init();

    // Absorbs bytes; any number of calls, length 0 changes nothing.
    void update(const void* data, uint32_t length);
    // Pads, processes the last blocks and writes the 32 digest bytes.
    // The context is spent afterwards.
    void final(std::vector<unsigned char>& digest);
};

} // namespace misc
} // namespace tarno
