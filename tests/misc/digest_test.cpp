/*
 * Tests the MD5, SHA-1 and SHA-256 contexts against known digests. Each message is fed whole, then
 * in pieces of several sizes, then after init restarts a context, and finally under every
 * selectable code path, compared with the digests from the first path. digest_of drives a context
 * through update and final and hex-encodes the result with to_hex. vectors holds the reference
 * table, built once. Contexts are used as update calls followed by final, and init discards
 * whatever was fed before it.
 */
#include "misc/md5.h"
#include "misc/sha1.h"
#include "misc/sha256.h"
#include "code_paths.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace tarno::misc;

namespace {

// Produces lower-case hex, two digits per byte, to match the reference strings. b holds the two
// digits plus the terminator that snprintf writes.
std::string to_hex(const std::vector<unsigned char>& bytes)
{
    std::string s;
    char b[3];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        s += b;
    }
    return s;
}

// Digest of `message` fed in pieces of at most `piece` bytes (0: in one call).
template <class Context>
std::string digest_of(const std::string& message, size_t piece = 0)
{
    Context ctx;
    if (piece == 0) {
        ctx.update(message.data(), static_cast<uint32_t>(message.size()));
    } else {
        for (size_t i = 0; i < message.size(); i += piece) {
            // The last piece is whatever remains: 10 bytes in pieces of 3 go in as 3, 3, 3 and 1.
            size_t n = std::min(piece, message.size() - i);
            ctx.update(message.data() + i, static_cast<uint32_t>(n));
            // A zero-length update after every piece checks that an empty update leaves the
            // running state unchanged.
            ctx.update(message.data(), 0);
        }
    }
    // The wrong starting size and filler bytes make the comparison fail if final ignores or only
    // partly overwrites d.
    std::vector<unsigned char> d(3, 0xEE); // resized by final
    ctx.final(d);
    return to_hex(d);
}

struct Vector {
    std::string message;
    const char* md5;
    const char* sha1;
    const char* sha256;
};

// Byte i is (i * 7 + 3) & 0xFF, giving 3, 10, 17 and so on. The bytes are fixed, so the stored
// digests for these lengths stay valid.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

const std::vector<Vector>& vectors()
{
    // The static is built on the first call, so both one-million-byte messages are made only once
    // per run.
    static const std::vector<Vector> v = {
        // Published vectors of RFC 1321 and FIPS 180.
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
         "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Lengths around the padding boundary (reference digests from another implementation).
        {pattern(55), "52c0e574e1198de5fe3f8f11440dcb1b", "ddf57317ef34bfee3b6df83d359098930eb278bc",
         "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {pattern(56), "46c9907fc908ee68b1e7b8e71286a518", "a0d492bb0fc889d0eca3bc137066ab6f4f74f369",
         "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {pattern(63), "a62f6d59e837867693f042f5b8f5a236", "c55856749bef509bdfe6bfebfc7bf4e793e82132",
         "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {pattern(64), "7160b8fb5e9e4023d549c3971fbaeead", "bede92be29c3874e1b54ddc77988d606fc857a8e",
         "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {pattern(65), "70bd662e7aefbda85a0f7244167b7897", "b05a80522b053d6dc7e0a517d0e70212c7dad11f",
         "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {pattern(1000000), "4e8560dbecc9d8178fccd03632c646cb", "7fda63b11f96ee5ed7d49943c7146b22ee404ea3",
         "1dc6622e2b0d38fe9e646130ff9014746cfa84d65e17c919e2834277d318c78a"},
    };
    return v;
}

} // namespace

TEST(Digest, KnownVectorsInOneCall)
{
    for (const auto& v : vectors()) {
        EXPECT_EQ(digest_of<md5_context>(v.message), v.md5) << "length " << v.message.size();
        EXPECT_EQ(digest_of<sha1_context>(v.message), v.sha1) << "length " << v.message.size();
        EXPECT_EQ(digest_of<sha256_context>(v.message), v.sha256) << "length " << v.message.size();
    }
}

TEST(Digest, PiecewiseUpdatesGiveTheSameDigest)
{
    for (size_t piece : {1, 3, 55, 63, 64, 65, 1000}) {
        for (const auto& v : vectors()) {
            // The threshold 70000 separates the two one-million-byte messages from all the others,
            // so only those two skip pieces of 1 and 3.
            if (v.message.size() > 70000 && piece < 55)
                continue; // the long messages in tiny pieces add nothing but time
            EXPECT_EQ(digest_of<md5_context>(v.message, piece), v.md5) << v.message.size() << "/" << piece;
            EXPECT_EQ(digest_of<sha1_context>(v.message, piece), v.sha1) << v.message.size() << "/" << piece;
            EXPECT_EQ(digest_of<sha256_context>(v.message, piece), v.sha256) << v.message.size() << "/" << piece;
        }
    }
}

TEST(Digest, InitStartsAFreshMessage)
{
    sha256_context ctx;
    ctx.update("garbage", 7);
    // init after an update must throw away the seven garbage bytes, so the result equals the
    // digest of "abc" alone.
    ctx.init();
    ctx.update("abc", 3);
    std::vector<unsigned char> d;
    ctx.final(d);
    EXPECT_EQ(to_hex(d), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Every code path (portable, SHA instructions where the processor has them) against
// the portable digests: random messages of every length 0 to 200 and some long ones,
// at every alignment, fed whole and split at every length up to 200.
TEST(Digest, EveryCodePathAgreesWithThePortableCode)
{
    // A fixed seed keeps the random buffer, offsets and piece sizes the same on every run.
    std::mt19937 rng(99);
    std::string buf(5000 + 64, '\0');
    for (auto& c : buf)
        c = static_cast<char>(rng());
    auto digests = [](const std::string& m, size_t piece) {
        return digest_of<md5_context>(m, piece) + digest_of<sha1_context>(m, piece) +
               digest_of<sha256_context>(m, piece);
    };
    for (size_t length = 0; length <= 260; ++length) {
        // Lengths 0 to 200 step by one. Lengths 201 to 260 map to 280, 360 and so on, up to 200 +
        // 60 * 80 = 5000.
        size_t len = length <= 200 ? length : 200 + (length - 200) * 80; // then up to 5000
        // A start offset of 0 to 63 varies the data's alignment. buf has 64 spare bytes, so substr
        // always gets the full len bytes.
        std::string m = buf.substr(rng() % 64, len);
        // A piece of 0 means a single call, so some rounds also feed the whole message in this
        // second check.
        size_t piece = rng() % 201;
        std::string expected;
        {
            // The expected digests are taken under code_paths[0]. The scope object keeps that
            // selection only until its block ends.
            testing_support::code_path_scope scope(testing_support::code_paths[0]);
            expected = digests(m, 0);
        }
        for (const auto& path : testing_support::code_paths) {
            testing_support::code_path_scope scope(path);
            ASSERT_EQ(digests(m, 0), expected) << path.name << " length " << len;
            ASSERT_EQ(digests(m, piece), expected) << path.name << " length " << len << " piece " << piece;
        }
    }
    // Split at every length 0 to 200: the first piece up to the split, the rest after.
    std::string m = buf.substr(5, 1000);
    std::string expected;
    {
        testing_support::code_path_scope scope(testing_support::code_paths[0]);
        expected = digests(m, 0);
    }
    for (const auto& path : testing_support::code_paths) {
        testing_support::code_path_scope scope(path);
        for (size_t split = 0; split <= 200; ++split) {
            sha1_context s1;
            sha256_context s256;
            md5_context m5;
            std::vector<unsigned char> a, b, c;
            // There are two pieces: the first split bytes, then the rest of the 1000. A split of 0
            // makes the first update empty, and 200 makes it 200 bytes.
            const std::pair<size_t, size_t> pieces[] = {{0, split}, {split, m.size() - split}};
            for (const auto& piece : pieces) {
                s1.update(m.data() + piece.first, static_cast<uint32_t>(piece.second));
                s256.update(m.data() + piece.first, static_cast<uint32_t>(piece.second));
                m5.update(m.data() + piece.first, static_cast<uint32_t>(piece.second));
            }
            // The concatenation order MD5, SHA-1, SHA-256 matches digests(), so the two strings
            // compare directly.
            m5.final(a);
            s1.final(b);
            s256.final(c);
            ASSERT_EQ(to_hex(a) + to_hex(b) + to_hex(c), expected) << path.name << " split " << split;
        }
    }
}
