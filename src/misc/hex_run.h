// Writing runs of bytes as upper-case hex digit pairs, the inner loop of the
// S-record and Intel HEX writers: 16 bytes per step with SSE2 where the processor
// allows, one at a time otherwise.
#pragma once
#include <cstddef>

namespace tarno {
namespace misc {

// The two upper-case hex digits of every byte value, in byte order.
extern const char hex_digit_pairs[513];

// Writes the digit pairs of n bytes at q, adds the bytes to sum and returns the
// position after the digits.
typedef char* (*hex_run_writer)(char* q, const unsigned char* bytes, size_t n, unsigned& sum);

// The fastest writer the processor allows now; choose once per file.
hex_run_writer choose_hex_run_writer();

// The portable writer.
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
char* put_hex_run_portable(char* q, const unsigned char* bytes, size_t n, unsigned& sum);

} // namespace misc
} // namespace tarno
