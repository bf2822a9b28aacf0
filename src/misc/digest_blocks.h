// 64-byte block buffering and final padding shared by MD5 and SHA-1. The byte count
// is kept as two 32-bit words (low, high); the two digests differ only in their
// block function and in the byte order of the bit count that ends the message.
// The block function takes a run of whole blocks: blocks(p, count).
#pragma once
#include <cstdint>
#include <cstring>

namespace tarno {
namespace misc {

template <class BlockFunction>
void digest_update(uint32_t (&count)[2], unsigned char (&buffer)[64], const void* data, uint32_t length,
                   BlockFunction block)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint32_t used = count[0] & 63;
    uint32_t low = count[0] + length;
    if (low < count[0])
        ++count[1];
    count[0] = low;

    if (used) {
        uint32_t room = 64 - used;
        if (length < room) {
            std::memcpy(buffer + used, p, length);
            return;
        }
        std::memcpy(buffer + used, p, room);
        block(buffer, 1);
        p += room;
        length -= room;
    }
    if (length >= 64) {
        block(p, length / 64);
        p += length & ~uint32_t(63);
        length &= 63;
    }
    if (length)
        std::memcpy(buffer, p, length);
}

// Appends 0x80, zeros and the message length in bits (little- or big-endian) and
// processes the last block or two.
template <class BlockFunction>
void digest_pad(uint32_t (&count)[2], unsigned char (&buffer)[64], bool big_endian, BlockFunction block)
{
    uint32_t used = count[0] & 63;
    uint64_t bits = ((uint64_t(count[1]) << 32) | count[0]) << 3;

    buffer[used++] = 0x80;
    if (used > 56) {
        std::memset(buffer + used, 0, 64 - used);
        block(buffer, 1);
        used = 0;
    }
    std::memset(buffer + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        buffer[56 + i] = static_cast<unsigned char>(bits >> (big_endian ? 56 - 8 * i : 8 * i));
    block(buffer, 1);
}

} // namespace misc
} // namespace tarno
