// Writing bytes as upper-case hex digit pairs, and whole S-record and Intel HEX
// data records: runs of 16-byte lines with SSE2 where the processor allows, one
// byte at a time otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tarno {
namespace misc {

// The two upper-case hex digits of every byte value, in byte order.
extern const char hex_digit_pairs[513];

// Writes the digit pairs of n bytes at q, adds the bytes to sum and returns the
// position after the digits.
inline char* put_hex_run(char* q, const unsigned char* bytes, size_t n, unsigned& sum)
{
    for (size_t i = 0; i < n; ++i) {
        const char* pair = hex_digit_pairs + 2 * bytes[i];
        q[2 * i] = pair[0];
        q[2 * i + 1] = pair[1];
        sum += bytes[i];
    }
    return q + 2 * n;
}

// How a format writes a data record: its first characters, then as digit pairs
// the count, the address, a zero record type where the format has one, the data
// and the checksum, then CR LF.
struct record_shape {
    char prefix[2];
    unsigned prefix_length;  // 1 or 2
    unsigned count_extra;    // added to the data bytes for the count
    unsigned address_bytes;  // 2 to 4, the low ones of the address, highest first
    bool type_byte;          // a zero record type after the address
    bool ones_complement;    // checksum: ones' complement of the sum, else two's
};
// Characters of a record of n data bytes.
inline size_t record_length(const record_shape& shape, size_t n)
{
    return shape.prefix_length + 2 * (1 + shape.address_bytes + shape.type_byte + n + 1) + 2;
}

// One record of n (at most 255) data bytes at q; returns the position after it.
char* put_record(char* q, const record_shape& shape, uint32_t address, const unsigned char* bytes, size_t n);

// Records of 16 data bytes for `lines` lines of bytes in a row, the first at
// address and each next one 16 further; with skip set, lines whose bytes all equal
// fill are left out. Returns the position after the text. Writes up to 16
// characters past it: q needs room for lines records and 16 more characters.
typedef char* (*record_run_writer)(char* q, const record_shape& shape, uint32_t address,
                                   const unsigned char* bytes, uint32_t lines, bool skip, unsigned char fill);

// The fastest record writer the processor allows now; choose once per file.
record_run_writer choose_record_run_writer();
char* put_record_run_portable(char* q, const record_shape& shape, uint32_t address, const unsigned char* bytes,
                              uint32_t lines, bool skip, unsigned char fill);

} // namespace misc
} // namespace tarno
