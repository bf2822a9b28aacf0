/*
 * Computes SHA-1 digests. update passes bytes to digest_update, which hands whole 64-byte blocks
 * to sha1_blocks. final pads through digest_pad, then writes the five state words out big-endian.
 * sha1_blocks uses the processor's SHA instructions when sha_instructions_available reports them,
 * and otherwise the portable sha1_block compression. count, buffer and state carry a message
 * across calls, so init (which the constructor runs) starts a new message, and final comes last.
 */
#include "misc/sha1.h"
#include "misc/digest_blocks.h"
#include "misc/sha_blocks.h"

#include <cstring>

namespace tarno {
namespace misc {

namespace {

inline uint32_t load_be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The schedule is kept as a ring of 16 words.
#define SHA1_W(i) (w[(i) & 15] = rotl(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
// Rounds 0-19 use this choice function, (b AND c) OR (NOT b AND d), written with one operation
// fewer. F1 is the parity used in rounds 20-39 and 60-79, and F2 is the majority used in rounds
// 40-59.
#define SHA1_F0(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F1(b, c, d) ((b) ^ (c) ^ (d))
#define SHA1_F2(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// R0 reads the 16 loaded words directly for rounds 0-15. The other round macros first rebuild w[i]
// in place with SHA1_W. For i = 16, slots 13, 8, 2 and 0 hold words i-3, i-8, i-14 and i-16, and
// the result overwrites slot 0.
#define SHA1_R0(a, b, c, d, e, i) e += SHA1_F0(b, c, d) + w[i] + 0x5a827999 + rotl(a, 5); b = rotl(b, 30)
#define SHA1_R1(a, b, c, d, e, i) e += SHA1_F0(b, c, d) + SHA1_W(i) + 0x5a827999 + rotl(a, 5); b = rotl(b, 30)
#define SHA1_R2(a, b, c, d, e, i) e += SHA1_F1(b, c, d) + SHA1_W(i) + 0x6ed9eba1 + rotl(a, 5); b = rotl(b, 30)
#define SHA1_R3(a, b, c, d, e, i) e += SHA1_F2(b, c, d) + SHA1_W(i) + 0x8f1bbcdc + rotl(a, 5); b = rotl(b, 30)
#define SHA1_R4(a, b, c, d, e, i) e += SHA1_F1(b, c, d) + SHA1_W(i) + 0xca62c1d6 + rotl(a, 5); b = rotl(b, 30)

// Instead of moving five variables every round, each call shifts their roles by one position, so
// after five rounds the names are back in order.
#define SHA1_FIVE(R, i) \
    R(a, b, c, d, e, (i) + 0); \
    R(e, a, b, c, d, (i) + 1); \
    R(d, e, a, b, c, (i) + 2); \
    R(c, d, e, a, b, (i) + 3); \
    R(b, c, d, e, a, (i) + 4)

void sha1_block(uint32_t state[5], const unsigned char* p)
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = load_be32(p + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

    SHA1_FIVE(SHA1_R0, 0);
    SHA1_FIVE(SHA1_R0, 5);
    SHA1_FIVE(SHA1_R0, 10);
    SHA1_R0(a, b, c, d, e, 15);
    SHA1_R1(e, a, b, c, d, 16);
    SHA1_R1(d, e, a, b, c, 17);
    SHA1_R1(c, d, e, a, b, 18);
    SHA1_R1(b, c, d, e, a, 19);
    SHA1_FIVE(SHA1_R2, 20);
    SHA1_FIVE(SHA1_R2, 25);
    SHA1_FIVE(SHA1_R2, 30);
    SHA1_FIVE(SHA1_R2, 35);
    SHA1_FIVE(SHA1_R3, 40);
    SHA1_FIVE(SHA1_R3, 45);
    SHA1_FIVE(SHA1_R3, 50);
    SHA1_FIVE(SHA1_R3, 55);
    SHA1_FIVE(SHA1_R4, 60);
    SHA1_FIVE(SHA1_R4, 65);
    SHA1_FIVE(SHA1_R4, 70);
    SHA1_FIVE(SHA1_R4, 75);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void sha1_blocks(uint32_t state[5], const unsigned char* p, uint32_t n)
{
    if (sha_instructions_available()) {
        sha1_blocks_sha_ni(state, p, n);
        return;
    }
    for (; n; --n, p += 64)
        sha1_block(state, p);
}

} // namespace

sha1_context::sha1_context() { init(); }

void sha1_context::init()
{
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    state[4] = 0xc3d2e1f0;
    std::memset(buffer, 0, sizeof buffer);
}

void sha1_context::update(const void* data, uint32_t length)
{
    digest_update(count, buffer, data, length, [this](const unsigned char* b, uint32_t n) { sha1_blocks(state, b, n); });
}

void sha1_context::final(std::vector<unsigned char>& digest)
{
    digest_pad(count, buffer, true, [this](const unsigned char* b, uint32_t n) { sha1_blocks(state, b, n); });

    digest.resize(20);
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
}

} // namespace misc
} // namespace tarno
