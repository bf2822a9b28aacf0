// Texts of the report tools, built without windows: the sum and hash report, the
// numeric analysis and the CRC tool's parameter report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dovra {

// Where the reported bytes lie, as the view shows addresses.
struct report_place {
    unsigned long long page = 0;
    int page_digits = 0;
    unsigned first = 0; // lower end
    unsigned last = 0;  // upper end (sum report only)
    int address_digits = 4;
    unsigned visual_offset = 0;
};

// The sums over 1-, 2-, 4- and 8-byte units in both byte orders and the XORs, all
// from one pass over the bytes.
struct unit_sums {
    uint32_t sum8 = 0;
    uint32_t sum16_le = 0, sum16_be = 0;
    uint32_t sum32_le = 0, sum32_be = 0;
    uint64_t sum64_le = 0, sum64_be = 0;
    uint8_t xor8 = 0;
    uint16_t xor16_le = 0, xor16_be = 0;
    uint32_t xor32_le = 0, xor32_be = 0;
    uint64_t xor64_le = 0, xor64_be = 0;
};
// Units are counted from the first byte; a unit sum is meaningful only when n is a
// multiple of its size.
unit_sums compute_unit_sums(const unsigned char* bytes, size_t n);

// templates: the nineteen report templates in order (the range line, the 1-byte
// heading, its SUM and XOR lines, then the 2-, 4- and 8-byte groups).
std::string sum_hash_report(const unsigned char* bytes, size_t n, const report_place& place,
                            const std::vector<std::string>& templates);

// count: the bytes available from place.first (the selection's size, else up to
// the end of the data); at most 8 are read.
std::string numeric_report(const unsigned char* bytes, size_t count, const report_place& place);

struct crc_parameters {
    unsigned bits = 0;
    uint32_t polynomial = 0;
    uint32_t initial_remainder = 0;
    uint32_t final_xor = 0;
    bool reflect_input = false;
    bool reflect_output = false;
    bool direct = false;
};
std::string crc_report(const crc_parameters& p, uint32_t crc);

// printf into the end of a string (the runtime's formats, %I64 included).
void append_format(std::string& out, const char* format, ...);

} // namespace dovra
