// Block functions of SHA-1 and SHA-256 that use the processor's SHA instructions
// (sha_x86.cpp), for the contexts in sha1.cpp and sha256.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tarno {
namespace misc {

extern const uint32_t sha256_round_constants[64];

// Whether the processor (within the current limit) runs the two functions below.
bool sha_instructions_available();

// Compress `blocks` 64-byte blocks from p into the chaining words.
void sha1_blocks_sha_ni(uint32_t state[5], const unsigned char* p, size_t blocks);
void sha256_blocks_sha_ni(uint32_t state[8], const unsigned char* p, size_t blocks);

} // namespace misc
} // namespace tarno
