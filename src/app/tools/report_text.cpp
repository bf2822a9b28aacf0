/*
 * Builds the report tools' texts by printf-style formatting into std::string: sums, XORs and
 * digests of a byte range, the first bytes read as numbers in both byte orders, and the CRC
 * parameters. append_vformat is the one formatting path, reached through append_format for fixed
 * formats and append_template for formats from the template list. sum_hash_report takes every sum
 * and XOR from one pass of compute_unit_sums and prints only the groups whose unit size divides
 * the byte count.
 */
#include "app/tools/report_text.h"

#include "misc/md5.h"
#include "misc/sha1.h"
#include "misc/sha256.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dovra {

namespace {

// Formats into a 512-byte stack buffer first and, only when the result does not fit, runs the
// format again into n + 1 heap bytes; e.g. 600 characters take a 601-byte vector. Zero characters
// or a negative count append nothing.
void append_vformat(std::string& out, const char* format, va_list args)
{
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        out.append(small, n);
    } else if (n > 0) {
        std::vector<char> big(n + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        out.append(big.data(), n);
    }
    va_end(again);
}

// A runtime template (from the string table) with the arguments given.
void append_template(std::string& out, const std::string& format, ...)
{
    va_list args;
    va_start(args, format);
    append_vformat(out, format.c_str(), args);
    va_end(args);
}

uint64_t load64(const unsigned char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8); // the processor is little-endian
    return v;
}

// Reverse the byte order; swap64 reverses each 32-bit half and exchanges the halves.
uint16_t swap16(uint16_t v) { return static_cast<uint16_t>(v >> 8 | v << 8); }
uint32_t swap32(uint32_t v) { return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24; }
uint64_t swap64(uint64_t v) { return uint64_t(swap32(uint32_t(v))) << 32 | swap32(uint32_t(v >> 32)); }

// Context needs update(pointer, uint32_t) and final(vector); each digest byte prints as two
// lowercase hex digits.
template <class Context>
void append_digest(std::string& out, const char* name, const unsigned char* bytes, size_t n)
{
    Context context;
    // The digests take at most 4 GiB - 1 per call.
    for (size_t done = 0; done < n;) {
        // Pieces of at most 0x40000000 bytes keep each length within update's uint32_t; n of 0
        // makes no update call.
        uint32_t step = static_cast<uint32_t>(n - done > 0x40000000 ? 0x40000000 : n - done);
        context.update(bytes + done, step);
        done += step;
    }
    std::vector<unsigned char> digest;
    context.final(digest);
    out += name;
    out += ":\n\t";
    for (unsigned char b : digest)
        append_format(out, "%02x", b);
    out += "\n\n";
}

} // namespace

void append_format(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    append_vformat(out, format, args);
    va_end(args);
}

unit_sums compute_unit_sums(const unsigned char* bytes, size_t n)
{
    // The sum of the bytes at each position modulo 8 gives every unit sum: a word's
    // value is its bytes times powers of 256, and sums are linear.
    uint64_t lane_sum[8] = {};
    uint64_t x = 0;
    size_t i = 0;
    // Masks bytes 0, 2, 4 and 6 of a word into the low halves of four 16-bit lanes; shifting by 8
    // brings bytes 1, 3, 5 and 7 under the same mask.
    const uint64_t even = 0x00FF00FF00FF00FFull;
    while (n - i >= 8) {
        // Sixteen-bit lanes hold at most 255 steps of 255 before they are emptied.
        uint64_t low = 0, high = 0;
        // 255 * 255 = 65025 fits in 16 bits, so no lane carries into its neighbour within a batch.
        size_t steps = (n - i) / 8;
        if (steps > 255)
            steps = 255;
        for (size_t k = 0; k < steps; ++k, i += 8) {
            uint64_t v = load64(bytes + i);
            x ^= v;
            low += v & even;
            high += (v >> 8) & even;
        }
        for (int lane = 0; lane < 4; ++lane) {
            lane_sum[2 * lane] += (low >> (16 * lane)) & 0xFFFF;
            lane_sum[2 * lane + 1] += (high >> (16 * lane)) & 0xFFFF;
        }
    }
    // The tail starts at a multiple of 8, so k is each byte's position in its word and the XOR
    // shift matches load64's placement.
    for (size_t k = 0; i < n; ++i, ++k) {
        lane_sum[k] += bytes[i];
        x ^= uint64_t(bytes[i]) << (8 * k);
    }
    unit_sums s;
    // Byte position k weighs 256 to the power of its place in the unit; e.g. bytes 01 02 give
    // lanes 1 and 2, so sum16_le is 0x0201 and sum16_be 0x0102. Truncating each term keeps the
    // total modulo 2^32.
    for (int k = 0; k < 8; ++k) {
        uint64_t v = lane_sum[k];
        s.sum8 += static_cast<uint32_t>(v);
        s.sum16_le += static_cast<uint32_t>(v << (8 * (k % 2)));
        s.sum16_be += static_cast<uint32_t>(v << (8 * (1 - k % 2)));
        s.sum32_le += static_cast<uint32_t>(v << (8 * (k % 4)));
        s.sum32_be += static_cast<uint32_t>(v << (8 * (3 - k % 4)));
        s.sum64_le += v << (8 * k);
        s.sum64_be += v << (8 * (7 - k));
    }
    // XOR commutes with splitting and byte swapping, so folding the 64-bit XOR into halves gives
    // the XOR of 32-bit words, and swapping the little-endian result gives the big-endian one.
    s.xor64_le = x;
    s.xor64_be = swap64(x);
    s.xor32_le = static_cast<uint32_t>(x) ^ static_cast<uint32_t>(x >> 32);
    s.xor32_be = swap32(s.xor32_le);
    s.xor16_le = static_cast<uint16_t>(s.xor32_le ^ s.xor32_le >> 16);
    s.xor16_be = swap16(s.xor16_le);
    s.xor8 = static_cast<uint8_t>(s.xor16_le ^ s.xor16_le >> 8);
    return s;
}

// The range template receives page digits, page, address digits, first, address digits, last,
// visual offset, then the size as unsigned and as int, in that order.
std::string sum_hash_report(const unsigned char* bytes, size_t n, const report_place& place,
                            const std::vector<std::string>& templates)
{
    std::string out;
    // Fewer templates would index past the end, so the report stays empty.
    if (templates.size() < 19)
        return out;
    auto t = [&](int index) -> const std::string& { return templates[index]; };
    unsigned size = static_cast<unsigned>(n);
    append_template(out, t(0), place.page_digits, place.page, place.address_digits, place.first,
                    place.address_digits, place.last, place.visual_offset, size, static_cast<int>(size));
    unit_sums s = compute_unit_sums(bytes, n);

    // Each sum line receives the value, the value as signed, its complement and its negation.
    auto sum32 = [&](int index, uint32_t v) {
        append_template(out, t(index), v, static_cast<int>(v), ~v, 0u - v);
    };
    auto sum64 = [&](int index, uint64_t v) {
        append_template(out, t(index), v, static_cast<long long>(v), ~v, uint64_t(0) - v);
    };
    out += t(1);
    sum32(2, s.sum8);
    unsigned x8 = s.xor8;
    append_template(out, t(3), x8, static_cast<int>(x8), ~x8 & 0xFF, (0u - x8) & 0xFF);
    // A group appears only for a whole number of units; e.g. n = 6 shows the 2-byte group only.
    if (n % 2 == 0) {
        out += t(4);
        sum32(5, s.sum16_le);
        sum32(6, s.sum16_be);
        for (int k = 0; k < 2; ++k) {
            unsigned x = k == 0 ? s.xor16_le : s.xor16_be;
            append_template(out, t(7 + k), x, static_cast<int>(x), ~x & 0xFFFF, (0u - x) & 0xFFFF);
        }
    }
    if (n % 4 == 0) {
        out += t(9);
        sum32(10, s.sum32_le);
        sum32(11, s.sum32_be);
        sum32(12, s.xor32_le);
        sum32(13, s.xor32_be);
    }
    if (n % 8 == 0) {
        out += t(14);
        sum64(15, s.sum64_le);
        sum64(16, s.sum64_be);
        sum64(17, s.xor64_le);
        sum64(18, s.xor64_be);
    }
    append_digest<tarno::misc::md5_context>(out, "MD5", bytes, n);
    append_digest<tarno::misc::sha1_context>(out, "SHA-1", bytes, n);
    append_digest<tarno::misc::sha256_context>(out, "SHA-256", bytes, n);
    return out;
}

std::string numeric_report(const unsigned char* bytes, size_t count, const report_place& place)
{
    std::string out;
    // "アドレス: ..."
    append_format(out, "\x83\x41\x83\x68\x83\x8C\x83\x58: %0*I64X:%0*X(+%X)\n\n", place.page_digits, place.page, place.address_digits,
                  place.first, place.visual_offset);
    // With no bytes only the address line is returned.
    if (count == 0 || !bytes)
        return out;
    unsigned char b = bytes[0];
    append_format(out, "\t8bit: %02X(H)\n", b);
    append_format(out, "\t8bit: %d(D)\n", static_cast<signed char>(b));
    append_format(out, "\t8bit: %u(UD)\n\n", b);
    // The widest of 8, 4, 2 or 1 available bytes; e.g. count 5 gives 4, leaving out the 64-bit
    // lines.
    size_t width = count >= 8 ? 8 : count >= 4 ? 4 : count >= 2 ? 2 : 1;
    if (width == 1)
        return out;
    for (int pass = 0; pass < 2; ++pass) {
        bool big = pass == 1;
        out += big ? "\x83\x72\x83\x62\x83\x4F" : "\x83\x8A\x83\x67\x83\x8B"; // ビッグ, リトル
        out += "\x83\x47\x83\x93\x83\x66\x83\x42\x83\x41\x83\x93\x89\xF0\x90\xCD\n"; // エンディアン解析
        // Assembles size bytes in order for the little-endian pass and reversed for the big-endian
        // one; e.g. 12 34 reads 0x3412, then 0x1234.
        auto value = [&](size_t size) {
            uint64_t v = 0;
            for (size_t i = 0; i < size; ++i)
                v |= uint64_t(bytes[big ? size - 1 - i : i]) << (8 * i);
            return v;
        };
        const char* p16 = "\t16bit: ";
        uint16_t v16 = static_cast<uint16_t>(value(2));
        append_format(out, "%s%04X(H)\n", p16, v16);
        append_format(out, "%s%d(D)\n", p16, static_cast<int16_t>(v16));
        append_format(out, "%s%u(UD)\n\n", p16, v16);
        if (width >= 4) {
            const char* p32 = "\t32bit: ";
            uint32_t v32 = static_cast<uint32_t>(value(4));
            float f;
            std::memcpy(&f, &v32, 4);
            append_format(out, "%s%08X(H)\n", p32, v32);
            append_format(out, "%s%d(D)\n", p32, static_cast<int32_t>(v32));
            append_format(out, "%s%u(UD)\n", p32, v32);
            append_format(out, "%s%f(float)\n\n", p32, static_cast<double>(f));
        }
        if (width == 8) {
            const char* p64 = "\t64bit: ";
            uint64_t v64 = value(8);
            double d;
            std::memcpy(&d, &v64, 8);
            append_format(out, "%s%016I64X(H)\n", p64, v64);
            append_format(out, "%s%I64d(D)\n", p64, static_cast<long long>(v64));
            append_format(out, "%s%I64u(UD)\n", p64, v64);
            append_format(out, "%s%f(double)\n\n", p64, d);
        }
    }
    return out;
}

std::string crc_report(const crc_parameters& p, uint32_t crc)
{
    // Four bits per hex digit: 16 bits print as four digits, 32 as eight.
    int digits = static_cast<int>(p.bits / 4);
    std::string out;
    append_format(out,
                  "Bits = %d\nTruncated Polynomial = 0x%0*x\nInitial Remainder = 0x%0*x\nFinal Xor Value = 0x%0*x\n"
                  "Reflect Input = %s\nReflect Remainder = %s\nDirect = %s\nCRC = 0x%0*x\n\n",
                  static_cast<int>(p.bits), digits, p.polynomial, digits, p.initial_remainder, digits, p.final_xor,
                  p.reflect_input ? "Yes" : "No", p.reflect_output ? "Yes" : "No", p.direct ? "Yes" : "No", digits,
                  crc);
    return out;
}

} // namespace dovra
