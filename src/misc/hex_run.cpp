/*
 * Formats data records from a record_shape. put_record builds a head of the count, the address and
 * an optional zero type. It writes the head and the data as digit pairs through put_hex_run,
 * summing them, and appends the checksum pair and CR LF. The portable run writer calls it once for
 * each 16-byte line.
 */
#include "misc/hex_run.h"

namespace tarno {
namespace misc {

const char hex_digit_pairs[513] =
    "000102030405060708090A0B0C0D0E0F"
    "101112131415161718191A1B1C1D1E1F"
    "202122232425262728292A2B2C2D2E2F"
    "303132333435363738393A3B3C3D3E3F"
    "404142434445464748494A4B4C4D4E4F"
    "505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F"
    "707172737475767778797A7B7C7D7E7F"
    "808182838485868788898A8B8C8D8E8F"
    "909192939495969798999A9B9C9D9E9F"
    "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"
    "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
    "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF"
    "D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
    "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEF"
    "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";

char* put_record(char* q, const record_shape& shape, uint32_t address, const unsigned char* bytes, size_t n)
{
    unsigned char head[6];
    unsigned h = 0;
    head[h++] = static_cast<unsigned char>(n + shape.count_extra);
    // Highest byte first: with address_bytes 2 and address 0x12345, the head gets 0x23 then 0x45,
    // and the higher bytes are dropped.
    for (unsigned i = shape.address_bytes; i-- > 0;)
        head[h++] = static_cast<unsigned char>(address >> (8 * i));
    if (shape.type_byte)
        head[h++] = 0;
    q[0] = shape.prefix[0];
    q[1] = shape.prefix[1];
    q += shape.prefix_length;
    unsigned sum = 0;
    q = put_hex_run(q, head, h, sum);
    q = put_hex_run(q, bytes, n, sum);
    // Only the low 8 bits of the sum count: a sum of 0x1A3 gives 0x5C as ones' complement or 0x5D
    // as two's complement.
    const char* pair = hex_digit_pairs + 2 * static_cast<unsigned char>(shape.ones_complement ? ~sum : 0 - sum);
    q[0] = pair[0];
    q[1] = pair[1];
    q[2] = '\r';
    q[3] = '\n';
    return q + 4;
}

char* put_record_run_portable(char* q, const record_shape& shape, uint32_t address, const unsigned char* bytes,
                              uint32_t lines, bool skip, unsigned char fill)
{
    for (; lines; --lines, address += 16, bytes += 16) {
        // Without skip, all_fill starts false, so the check loop does nothing and every line is
        // written.
        bool all_fill = skip;
        for (int i = 0; i < 16 && all_fill; ++i)
            all_fill = bytes[i] == fill;
        if (!all_fill)
            q = put_record(q, shape, address, bytes, 16);
    }
    return q;
}

} // namespace misc
} // namespace tarno
