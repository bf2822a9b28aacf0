// Folding form of the CRC engine for long inputs: the bytes are folded 64 at a time
// with carry-less multiplication into one 16-byte remainder that has the same CRC
// (under a zero register) as everything folded, so the table-driven code finishes
// with those 16 bytes and the tail. Works for any width by treating the register
// as 32 bits wide with the polynomial shifted to the top (or reflected).
#pragma once
#include <cstddef>
#include <cstdint>

namespace tarno {
namespace misc {

struct crc_fold_constants {
    // Multipliers for folding forward by 512, 384, 256 and 128 bits, each a pair for
    // the two 64-bit halves of a 16-byte block (in the lanes where the kernel uses them).
    uint64_t k[4][2];
    bool reflected;
};

// poly32: the truncated polynomial shifted to the top of 32 bits (the generator is
// x^32 + poly32); reflected: the bytes enter least significant bit first.
void crc_fold_prepare(crc_fold_constants& constants, uint32_t poly32, bool reflected);

// Whether the processor (within the current limit) runs crc_fold.
bool crc_fold_available();

// Folds blocks (at least 4) of 16 bytes starting at p, with the table-form register
// reg XORed into the first four bytes as the table code does, into out.
void crc_fold(const crc_fold_constants& constants, uint32_t reg, const unsigned char* p, size_t blocks,
              unsigned char out[16]);

} // namespace misc
} // namespace tarno
