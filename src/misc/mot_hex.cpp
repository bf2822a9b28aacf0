#include "misc/mot_hex.h"

#include "misc/text_file_writer.h"
#include "xdata/xdt_base.h"

#include <algorithm>
#include <cstring>

namespace tarno {
namespace misc {

namespace {

// Address digits of each record type; 0 for the types that are refused (S4 and
// whatever is not a digit). S5 and S6 carry a record count in place of an address.
int address_digits(uint32_t type)
{
    switch (type) {
    case 0: case 1: case 5: case 9: return 4;
    case 2: case 6: case 8: return 6;
    case 3: case 7: return 8;
    default: return 0;
    }
}

// The end record: S8 with address 0 without a start address; with one, the
// record type it came in when it fits that type's address, else S7.
void append_end_record(text_file_writer& out, const rom_start& start)
{
    if (!start.present()) {
        out.append("S804000000FB\r\n");
        return;
    }
    const uint32_t address = start.linear();
    char type = '7';
    int address_bytes = 4;
    if (start.record == rom_start_record::s9 && address <= 0xFFFF) {
        type = '9';
        address_bytes = 2;
    } else if (start.record == rom_start_record::s8 && address <= 0xFFFFFF) {
        type = '8';
        address_bytes = 3;
    }
    // The count, the address bytes (most significant first) and the checksum.
    uint8_t fields[6] = {static_cast<uint8_t>(address_bytes + 1)};
    unsigned sum = fields[0];
    for (int i = 0; i < address_bytes; ++i)
        sum += fields[1 + i] = static_cast<uint8_t>(address >> (8 * (address_bytes - 1 - i)));
    fields[1 + address_bytes] = static_cast<uint8_t>(~sum);
    char text[16] = {'S', type};
    char* q = text + 2;
    for (int i = 0; i < address_bytes + 2; ++i, q += 2)
        std::memcpy(q, hex_digit_pairs + 2 * fields[i], 2);
    *q++ = '\r';
    *q++ = '\n';
    out.append(text, q);
}

} // namespace

// "S", the type, the count, then as many bytes as the count says as digit pairs:
// 820 characters for the largest count.
CMotHex::CMotHex() : CRomData(4 + 2 * rom_largest_count) { std::memset(header_, 0, sizeof header_); }

int CMotHex::ParseLine(const char* text)
{
    int code = CRomData::ParseLine(text);
    return code != rom_parse_ok ? code : parse_current();
}

int CMotHex::parse_current()
{
    const size_t length = line_length();
    const char* s = line();
    if (length < 2)
        return rom_parse_bad_length;
    if (s[0] != 'S')
        return rom_parse_bad_start;

    const uint32_t type = rom_hex_digit(static_cast<unsigned char>(s[1]));
    const int d = address_digits(type);
    if (d == 0)
        return rom_parse_bad_type;
    record_type_ = static_cast<uint8_t>(type);

    // The count must be there, and the line must hold exactly its count of bytes.
    if (length < 4)
        return rom_parse_bad_length;
    const uint32_t n = hex_field(2, 2);
    count_ = n;
    if (length != 4 + 2 * size_t(n))
        return rom_parse_bad_length;
    // Room for the address and the checksum byte, and data where data is the point.
    if (n < uint32_t(d / 2 + 1))
        return rom_parse_bad_length;
    const uint32_t data_length = n - d / 2 - 1;
    if (type >= 1 && type <= 3 && data_length == 0)
        return rom_parse_bad_length;

    checksum_ = hex_field(2 + 2 * size_t(n), 2);
    address_ = hex_field(4, d);
    // The count byte, the address bytes and the data bytes.
    sum_ = static_cast<uint8_t>(decode_bytes(2, n));
    if (checksum_ != (sum_ ^ 0xFFu))
        return rom_parse_bad_checksum;

    if (type == 0) {
        // The title never enters the byte data.
        std::memset(header_, 0, sizeof header_);
        store_data(1 + d / 2, std::min<uint32_t>(data_length, sizeof header_));
        if (data_length_)
            std::memcpy(header_, GetRecordData(), data_length_);
        data_length_ = 0;
    } else if (type <= 3) {
        store_data(1 + d / 2, data_length);
    } else if (type >= 7) {
        const rom_start_record records[] = {rom_start_record::s7, rom_start_record::s8, rom_start_record::s9};
        note_start(records[type - 7], address_);
    }
    return rom_parse_ok;
}

const char* CMotHex::parse_record_fast(const char* p, const char* end)
{
    // A data record (S1, S2, S3) of hex digits whose length matches its count: every
    // field then is the byte its pair decodes to, and the checksum makes the sum of
    // all pairs end in FF.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    const uint32_t type = rom_hex_digit(s[1]);
    if (s[0] != 'S' || type < 1 || type > 3)
        return nullptr;
    const uint32_t n = rom_hex_digit(s[2]) * 16 + rom_hex_digit(s[3]);
    const uint32_t address_bytes = type + 1;
    if (n > 255 || n < address_bytes + 2)
        return nullptr;
    const uint32_t total = decode_record(p, 2, 4 + 2 * size_t(n), end);
    if (total == hex_record_refused || (total & 0xFF) != 0xFF)
        return nullptr;
    const unsigned char* b = decoded();
    uint32_t address = 0;
    for (uint32_t i = 1; i <= address_bytes; ++i)
        address = address << 8 | b[i];
    count_ = n;
    record_type_ = static_cast<uint8_t>(type);
    address_ = address;
    checksum_ = b[n];
    sum_ = static_cast<uint8_t>(total - checksum_);
    store_data(1 + address_bytes, n - address_bytes - 1);
    return p + 4 + 2 * size_t(n);
}

bool CMotHex::Write(const char* path, const char* title, const std::vector<rom_range>* ranges,
                    const xdata::XDtBase& data, uint32_t address_offset, bool write_all, uint8_t fill_byte)
{
    std::vector<rom_range> chosen;
    if (!ranges_to_write(ranges, data, address_offset, chosen))
        return false;
    const unsigned char* bytes = data.GetData();

    text_file_writer out(path);
    if (!out.is_open())
        return false;
    // Header: 11 title bytes, blank-padded.
    char line_text[80];
    char* q = line_text;
    std::memcpy(q, "S00E0000", 8);
    q += 8;
    unsigned sum = 0x0E;
    size_t title_length = title ? std::strlen(title) : 0;
    for (size_t i = 0; i < 11; ++i) {
        uint8_t c = i < title_length ? static_cast<uint8_t>(title[i]) : 0x20;
        q = put_hex_byte(q, c);
        sum += c;
    }
    q = put_hex_byte(q, static_cast<uint8_t>(~sum));
    *q++ = '\r';
    *q++ = '\n';
    out.append(line_text, q);

    // S2 records below 16 MiB, S3 records from there on.
    static const record_shape s2 = {{'S', '2'}, 2, 4, 3, false, true};
    static const record_shape s3 = {{'S', '3'}, 2, 5, 4, false, true};
    const record_run_writer put_lines = choose_record_run_writer();
    const uint32_t per_line = static_cast<uint32_t>(bytes_per_line_);
    const uint32_t long_from = 0x1000000;
    for (const rom_range& r : chosen) {
        uint32_t p = r.first;
        uint32_t address = address_offset + r.first;
        for (;;) {
            const uint32_t left = r.last - p + 1;
            const record_shape& shape = address >= long_from ? s3 : s2;
            if (left >= per_line) {
                // Whole lines in runs, each of one record type.
                uint32_t lines = std::min<uint32_t>(left / per_line, max_run_lines);
                if (address < long_from)
                    lines = std::min<uint32_t>(lines, (long_from - address + per_line - 1) / per_line);
                const uint32_t n = put_line_run(out, put_lines, shape, address, bytes + p, lines, write_all, fill_byte);
                if (left == n)
                    break;
                p += n;
                address += n;
                continue;
            }
            // The last, shorter line.
            const unsigned char* line_bytes = bytes + p;
            if (!left_out(line_bytes, left, write_all, fill_byte))
                out.commit(put_record(out.room(record_length(shape, left)), shape, address, line_bytes, left));
            break;
        }
    }
    append_end_record(out, start_);
    return out.close();
}

} // namespace misc
} // namespace tarno
