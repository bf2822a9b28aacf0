// MD5 message digest (RFC 1321).
#pragma once
#include <cstdint>
#include <vector>

namespace tarno {
namespace misc {

struct md5_context {
    // Byte count as two 32-bit words (low, high).
    uint32_t count[2];
    uint32_t state[4];
    unsigned char buffer[64];

    md5_context();
    void init();

    // Absorbs bytes; any number of calls, length 0 changes nothing.
    void update(const void* data, uint32_t length);
    // Pads, processes the last blocks and writes the 16 digest bytes.
    // The context is spent afterwards.
    void final(std::vector<unsigned char>& digest);
};

} // namespace misc
} // namespace tarno
