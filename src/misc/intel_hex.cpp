#include "misc/intel_hex.h"

#include "misc/text_file_writer.h"
#include "xdata/xdt_base.h"

#include <algorithm>

namespace tarno {
namespace misc {

namespace {

// A record at offset 0 without data address: ":02000002vvvvcc" or ":02000004vvvvcc"
// (value_bytes 2), ":04000003/05vvvvvvvvcc" (value_bytes 4), with its checksum.
void append_value_record(text_file_writer& out, uint8_t type, uint32_t value, int value_bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    uint8_t fields[10] = {static_cast<uint8_t>(value_bytes), 0, 0, type};
    unsigned sum = value_bytes + type;
    for (int i = 0; i < value_bytes; ++i)
        sum += fields[4 + i] = static_cast<uint8_t>(value >> (8 * (value_bytes - 1 - i)));
    fields[4 + value_bytes] = static_cast<uint8_t>(0 - sum);
    char text[32] = {':'};
    char* q = text + 1;
    for (int i = 0; i < value_bytes + 5; ++i) {
        *q++ = digits[fields[i] >> 4];
        *q++ = digits[fields[i] & 15];
    }
    *q++ = '\r';
    *q++ = '\n';
    out.append(text, q);
}

void append_base_record(text_file_writer& out, uint8_t type, uint32_t value)
{
    append_value_record(out, type, value, 2);
}

} // namespace

CIntelHex::CIntelHex() : CRomData(rom_longest_record_line) {}

int CIntelHex::ParseLine(const char* text)
{
    int code = CRomData::ParseLine(text);
    return code != rom_parse_ok ? code : parse_current();
}

int CIntelHex::parse_current()
{
    const char* s = line();
    if (s[0] == ';')
        return rom_parse_ok;
    if (s[0] != ':')
        return rom_parse_bad_start;

    // Every field must lie inside the line: ':', count, offset, type, data, checksum.
    const size_t length = line_length();
    if (length < 11)
        return rom_parse_bad_length;
    const uint32_t n = hex_field(1, 2);
    count_ = n;
    if (length < 11 + 2 * size_t(n))
        return rom_parse_bad_length;

    const uint32_t offset = hex_field(3, 4);
    const uint32_t type = hex_field(7, 2);
    record_type_ = static_cast<uint8_t>(type);
    if ((type == 2 || type == 4) && n != 2)
        return rom_parse_bad_length;
    const uint64_t full_address = offset + (uint64_t(linear_base_) << 16) + uint64_t(segment_base_) * 16;
    address_ = static_cast<uint32_t>(full_address);
    address_wrapped_ = full_address > UINT32_MAX;
    checksum_ = hex_field(9 + 2 * size_t(n), 2);

    // The count, both offset bytes, the type and the data.
    sum_ = static_cast<uint8_t>(decode_bytes(1, n + 4));
    if (checksum_ != ((0u - sum_) & 0xFFu))
        return rom_parse_bad_checksum;

    if (type == 2)
        segment_base_ = hex_field(9, 4);
    else if (type == 4)
        linear_base_ = hex_field(9, 4);
    else if (type == 0 && n > 0)
        store_data(4, n);
    else
        note_start_record(type, n, decoded() + 4);
    return rom_parse_ok;
}

const char* CIntelHex::parse_record_fast(const char* p, const char* end)
{
    // A record of hex digits whose length matches its count: every field then is the
    // byte its pair decodes to, and a sum of zero is a good checksum.
    if (p[0] != ':')
        return nullptr;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const uint32_t n = rom_hex_digit(s[1]) * 16 + rom_hex_digit(s[2]);
    if (n > 255)
        return nullptr;
    const uint32_t total = decode_record(p, 1, 11 + 2 * size_t(n), end);
    if (total == hex_record_refused || (total & 0xFF) != 0)
        return nullptr;
    const unsigned char* b = decoded();
    const uint32_t type = b[3];
    if ((type == 2 || type == 4) && n != 2)
        return nullptr;
    count_ = n;
    record_type_ = static_cast<uint8_t>(type);
    // The record's own address counts the bases in force before it.
    const uint64_t full_address = b[1] * 256u + b[2] + (uint64_t(linear_base_) << 16) + uint64_t(segment_base_) * 16;
    address_ = static_cast<uint32_t>(full_address);
    address_wrapped_ = full_address > UINT32_MAX;
    checksum_ = b[4 + n];
    sum_ = static_cast<uint8_t>(total - checksum_);
    if (type == 2)
        segment_base_ = b[4] * 256u + b[5];
    else if (type == 4)
        linear_base_ = b[4] * 256u + b[5];
    else if (type == 0 && n > 0)
        store_data(4, n);
    else
        note_start_record(type, n, b + 4);
    return p + 11 + 2 * size_t(n);
}

void CIntelHex::note_start_record(uint32_t type, uint32_t n, const unsigned char* bytes)
{
    if ((type != 3 && type != 5) || n != 4)
        return;
    const uint32_t value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    note_start(type == 3 ? rom_start_record::intel_segment : rom_start_record::intel_linear, value);
}

bool CIntelHex::Write(const char* path, const char*, const std::vector<rom_range>* ranges,
                      const xdata::XDtBase& data, uint32_t address_offset, bool write_all, uint8_t fill_byte)
{
    std::vector<rom_range> chosen;
    if (!ranges_to_write(ranges, data, address_offset, chosen))
        return false;
    const unsigned char* bytes = data.GetData();

    text_file_writer out(path);
    if (!out.is_open())
        return false;
    static const record_shape data_shape = {{':', 0}, 1, 0, 2, true, false};
    const record_run_writer put_lines = choose_record_run_writer();
    const uint32_t per_line = static_cast<uint32_t>(bytes_per_line_);

    // Below 0x100000 addresses are carried by segment records alone. From there on
    // each change of bits 16-31 writes a zero segment record and then a linear
    // record with bits 16-31: readers that add both bases and readers that let the
    // newest base record count then agree on every address.
    uint32_t announced_u = 0;    // bits 20-31 last announced
    uint32_t announced_s = 0;    // bits 16-31 last announced by a segment record
    bool linear_high = false;    // a linear record with the current bits 16-31 is in force
    uint32_t announced_high = 0; // its value

    for (const rom_range& r : chosen) {
        uint32_t p = r.first;
        uint32_t address = address_offset + r.first;
        for (;;) {
            const uint32_t left = r.last - p + 1;
            // Whole lines whose bases are in force go in runs up to the end of the
            // 64 KiB segment; the line that needs a base record goes alone.
            const bool bases_in_force = address >= 0x100000
                                            ? linear_high && announced_high == (address >> 16)
                                            : (address >> 20) == announced_u && (address >> 16) == announced_s;
            if (bases_in_force && address % per_line == 0 && left >= per_line) {
                uint32_t lines = std::min<uint32_t>(left / per_line, max_run_lines);
                lines = std::min<uint32_t>(lines, (0x10000 - (address & 0xFFFF)) / per_line);
                const uint32_t n = put_line_run(out, put_lines, data_shape, address, bytes + p, lines, write_all, fill_byte);
                if (left == n)
                    break;
                p += n;
                address += n;
                continue;
            }
            // Records end on 16-byte address boundaries, so none crosses a 64 KiB one.
            uint32_t room = per_line - (address % per_line);
            uint32_t k = std::min<uint32_t>(room, left);
            const unsigned char* line_bytes = bytes + p;
            if (!left_out(line_bytes, k, write_all, fill_byte)) {
                if (address >= 0x100000) {
                    if (!linear_high || announced_high != (address >> 16)) {
                        append_base_record(out, 2, 0);
                        append_base_record(out, 4, address >> 16);
                        linear_high = true;
                        announced_high = address >> 16;
                        announced_u = address >> 20;
                        announced_s = 0;
                    }
                } else {
                    if ((address >> 20) != announced_u) {
                        // Back below 0x100000: both bases return to zero first.
                        announced_u = address >> 20;
                        announced_s = 0;
                        linear_high = false;
                        append_base_record(out, 4, announced_u << 4);
                        append_base_record(out, 2, 0);
                    }
                    if ((address >> 16) != announced_s) {
                        announced_s = address >> 16;
                        append_base_record(out, 2, announced_s << 12);
                    }
                }
                out.commit(put_record(out.room(record_length(data_shape, k)), data_shape, address, line_bytes, k));
            }
            if (left == k)
                break;
            p += k;
            address += k;
        }
    }
    // The start address: CS:IP where it came as such, else 32 bits.
    if (start_.present()) {
        if (start_.record == rom_start_record::intel_segment)
            append_value_record(out, 3, start_.value, 4);
        else
            append_value_record(out, 5, start_.linear(), 4);
    }
    out.append(":00000001FF\r\n");
    return out.close();
}

} // namespace misc
} // namespace tarno
