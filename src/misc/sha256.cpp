/*
 * Computes SHA-256 digests. update collects bytes big-endian into the first 16 schedule words and
 * compresses each full block with sha256_block; when the processor's SHA instructions are
 * available, it hands runs of whole blocks to them instead. final appends the padding and the
 * 64-bit bit length through update itself, then writes the eight state words out big-endian.
 * state, schedule, index and bit_count carry the partial block and the length across calls, so
 * init (which the constructor runs) starts a new message.
 */
#include "misc/sha256.h"
#include "misc/sha_blocks.h"

#include <algorithm>
#include <cstring>

namespace tarno {
namespace misc {

const uint32_t sha256_round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

namespace {

inline uint32_t load_be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#define S256_S0(x) (rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22))
#define S256_S1(x) (rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25))
#define S256_s0(x) (rotr(x, 7) ^ rotr(x, 18) ^ ((x) >> 3))
#define S256_s1(x) (rotr(x, 17) ^ rotr(x, 19) ^ ((x) >> 10))
#define S256_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define S256_MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
// The schedule is kept as a ring of 16 words.
#define S256_W(i) (w[(i) & 15] += S256_s1(w[((i) + 14) & 15]) + w[((i) + 9) & 15] + S256_s0(w[((i) + 1) & 15]))
// Each round shifts the roles of the eight variables by one position instead of moving them: d +=
// t1 becomes the new e, and h becomes the new a. After eight rounds the names are back in order.
#define S256_ROUND(a, b, c, d, e, f, g, h, i, x) \
    t1 = h + S256_S1(e) + S256_CH(e, f, g) + sha256_round_constants[i] + (x); \
    d += t1; \
    h = t1 + S256_S0(a) + S256_MAJ(a, b, c)
#define S256_EIGHT(i, X) \
    S256_ROUND(a, b, c, d, e, f, g, h, (i) + 0, X((i) + 0)); \
    S256_ROUND(h, a, b, c, d, e, f, g, (i) + 1, X((i) + 1)); \
    S256_ROUND(g, h, a, b, c, d, e, f, (i) + 2, X((i) + 2)); \
    S256_ROUND(f, g, h, a, b, c, d, e, (i) + 3, X((i) + 3)); \
    S256_ROUND(e, f, g, h, a, b, c, d, (i) + 4, X((i) + 4)); \
    S256_ROUND(d, e, f, g, h, a, b, c, (i) + 5, X((i) + 5)); \
    S256_ROUND(c, d, e, f, g, h, a, b, (i) + 6, X((i) + 6)); \
    S256_ROUND(b, c, d, e, f, g, h, a, (i) + 7, X((i) + 7))
#define S256_PLAIN(i) w[i]

// Compresses one block given as 16 big-endian words.
void sha256_block(uint32_t state[8], const uint32_t block[16])
{
    uint32_t w[16];
    std::memcpy(w, block, sizeof w);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint32_t t1;

    S256_EIGHT(0, S256_PLAIN);
    S256_EIGHT(8, S256_PLAIN);
    // Rounds 16-63 derive word i in place. Slot i & 15 still holds word i-16, and slots (i+14),
    // (i+9) and (i+1) & 15 hold words i-2, i-7 and i-15.
    S256_EIGHT(16, S256_W);
    S256_EIGHT(24, S256_W);
    S256_EIGHT(32, S256_W);
    S256_EIGHT(40, S256_W);
    S256_EIGHT(48, S256_W);
    S256_EIGHT(56, S256_W);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

sha256_context::sha256_context() { init(); }

void sha256_context::init()
{
    static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(state, initial, sizeof state);
    std::memset(schedule, 0, sizeof schedule);
    index = 0;
    bit_count = 0;
}

void sha256_context::update(const void* data, uint32_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    bit_count += uint64_t(length) << 3;

    // Finish a block begun by an earlier call, byte by byte.
    while (length && index) {
        schedule[index / 4] |= uint32_t(*p++) << (24 - 8 * (index % 4));
        --length;
        if (++index == 64) {
            sha256_block(state, schedule);
            std::fill(schedule, schedule + 16, 0u);
            index = 0;
        }
    }
    // This is only reached with index 0, because the loop above exits either with length empty or
    // with the partial block just finished.
    if (length >= 64 && sha_instructions_available()) {
        sha256_blocks_sha_ni(state, p, length / 64);
        p += length & ~uint32_t(63);
        length &= 63;
    }
    uint32_t block[16];
    for (; length >= 64; p += 64, length -= 64) {
        for (int i = 0; i < 16; ++i)
            block[i] = load_be32(p + 4 * i);
        sha256_block(state, block);
    }
    // The tail bytes are ORed into schedule words that are already zero, cleared by init or by the
    // fill after each compressed block.
    for (; length; --length, ++index)
        schedule[index / 4] |= uint32_t(*p++) << (24 - 8 * (index % 4));
}

void sha256_context::final(std::vector<unsigned char>& digest)
{
    // bits is taken before padding because the update calls below add the padding's own length to
    // bit_count.
    uint64_t bits = bit_count;
    static const unsigned char zeros[64] = {0x80};
    // 0x80, then zeros up to 56 bytes modulo 64.
    uint32_t pad = (index < 56) ? 56 - index : 120 - index;
    update(zeros, pad);
    unsigned char length_bytes[8];
    for (int i = 0; i < 8; ++i)
        length_bytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    update(length_bytes, 8);

    digest.resize(32);
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
}

} // namespace misc
} // namespace tarno
