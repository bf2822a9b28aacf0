// ROM images as text: the record fields, the loader and the range list shared by
// the S-record and Intel HEX formats. A reader or writer object serves one load or
// one save. The byte data is reached only through the XDtBase/XDtEdit interface.
#pragma once
#include "misc/hex_read.h"
#include "misc/hex_run.h"
#include "misc/rom_range.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarno {
namespace xdata {
class XDtBase;
class XDtEdit;
} // namespace xdata

namespace misc {

class text_file_writer;

// Results of ParseLine (both formats).
const int rom_parse_ok = 0;
const int rom_parse_bad_length = -0xDFFFF;   // too short, length not matching its count, no room or no data
const int rom_parse_bad_type = -0xDFFFE;     // record type not accepted
const int rom_parse_bad_checksum = -0xDFFFD;
const int rom_parse_empty = -0xDFFFB;        // null or empty line
const int rom_parse_bad_start = -0xDFFF8;    // wrong first character

// Results of Load.
const int rom_load_unreadable = 1;
const int rom_load_beyond_capacity = 2; // loaded, but a record lay beyond the capacity
const int rom_load_bad_line = 3;        // a line failed to parse; loading stopped there
const int rom_load_complete = 4;

// Value of one hex digit character. Digits 0-9, A-F and a-f read as expected; other
// characters give other values and are not refused here (their line normally fails
// its checksum).
inline uint32_t rom_hex_digit(unsigned char c)
{
    // (c AND 0x4F) - 55 when bit 0x40 is set, else c AND 0x4F; without a branch,
    // which random hex data would mispredict half the time.
    return (c & 0x0Fu) + 9 * ((c >> 6) & 1u);
}

// The largest value a two-character count field reads as: the digit rule gives a
// character at most 24 (an 'O', for one), so 24 * 16 + 24. No line longer than a
// record of this count is a record (or only one with more after it), so the readers
// judge a long line by its start alike wherever the file's reads cut it.
const uint32_t rom_largest_count = 24 * 16 + 24;
// Characters of the longest line either format reads as a record: an Intel HEX
// record of that count (':', count, offset, type, data and checksum pairs).
const size_t rom_longest_record_line = 1 + 2 * (5 + rom_largest_count);

class CRomData {
public:
    virtual ~CRomData();
    CRomData(const CRomData&) = delete;
    CRomData& operator=(const CRomData&) = delete;

    // --- records
    // Checks and copies the line; the formats parse the copy. 0 or a rom_parse_ code.
    virtual int ParseLine(const char* line);
    // Drops the data bytes and the line copy of the last record.
    virtual void FreeRecord();

    // --- files
    // Writes the whole used size (ranges null) or the given ranges. Each written
    // address is the data position plus address_offset; ranges are cut to the used
    // size. Unless write_all is set, records whose bytes all equal fill_byte are left
    // out. False (and no file) when no range holds a byte of the data or an address
    // would pass 0xFFFFFFFF; false when the file could not be written completely.
    virtual bool Write(const char* path, const char* title, const std::vector<rom_range>* ranges,
                       const xdata::XDtBase& data, uint32_t address_offset, bool write_all,
                       uint8_t fill_byte) = 0;
    // Empties the data and stores every data record at its address (without
    // journalling). mask: records beyond the capacity land at their address ANDed
    // with capacity - 1 instead of being dropped. Returns a rom_load_ code.
    int Load(const char* path, xdata::XDtEdit& data, bool mask);
    // Bytes read from the file at a time; 0 (the default) for the reader's own sizes.
    // Any size gives the same load: tests use small ones to cut lines anywhere.
    void SetReadSize(size_t bytes) { read_size_ = bytes; }

    // --- the record parsed last
    uint32_t GetCount() const { return count_; }
    uint32_t GetAddress() const { return address_; }
    uint32_t GetChecksum() const { return checksum_; }
    uint32_t GetDataLength() const { return data_length_; }
    uint8_t GetRecordType() const { return record_type_; }
    uint8_t GetSum() const { return sum_; }
    // The record's data bytes (GetDataLength() of them); null when it carries none.
    const unsigned char* GetRecordData() const { return data_length_ ? decoded_.data() + record_first_ : nullptr; }

    // --- settings and results
    int GetBytesPerLine() const { return bytes_per_line_; }
    // The start address of the last start record read (none after construction and
    // at the beginning of each load). Write writes the one set here, in its own
    // format's record: the same record type when the image came in this format, else
    // the 32-bit form.
    const rom_start& GetStart() const { return start_; }
    void SetStart(const rom_start& start) { start_ = start; }
    // Ranges filled by the last load, disjoint and ascending.
    const std::vector<rom_range>& GetRanges() const { return ranges_; }

    // The ranges Write writes: the given ones cut to the used size (a range starting
    // beyond it, or with first > last, gives nothing), or the whole data when none are
    // given. False when nothing is left to write, or when a range would be written at
    // an address (position + address_offset) past 0xFFFFFFFF: callers ask it before
    // they make a file for Write.
    static bool ranges_to_write(const std::vector<rom_range>* ranges, const xdata::XDtBase& data,
                                uint32_t address_offset, std::vector<rom_range>& chosen);

protected:
    // longest_line: characters of the longest record the format reads (a count of
    // rom_largest_count).
    explicit CRomData(size_t longest_line);

    // Parses the line in line() and line_length(): a copy made by ParseLine, or the
    // text being loaded. 0 or a rom_parse_ code.
    virtual int parse_current() = 0;
    // While loading: the common well-formed record at p, parsed at once. Returns
    // where its line ends, with the record's fields as parse_current() would set
    // them, or null to have the line parsed in full (anything unusual, and every
    // error). The text holds a line end before `end`, and 16 readable bytes after it.
    virtual const char* parse_record_fast(const char*, const char*) { return nullptr; }
    // For parse_record_fast: the record whose digit pairs fill p[first, length), the
    // line ending at p + length (which must lie before `end`). Decodes them into
    // decoded() from index 0 and returns their sum when the reader takes the line
    // (plain characters, every pair a byte); hex_record_refused when the line needs
    // the full parse.
    uint32_t decode_record(const char* p, uint32_t first, size_t length, const char* end)
    {
        if (!reader_->decode_record || length >= static_cast<size_t>(end - p))
            return hex_record_refused;
        line_text_ = p;
        line_length_ = length;
        return reader_->decode_record(reinterpret_cast<const unsigned char*>(p), first,
                                      static_cast<uint32_t>(length), decoded_.data());
    }

    // Value of the hex field of `digits` characters at `position` of the line.
    uint32_t hex_field(size_t position, int digits) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(line_text_) + position;
        uint32_t value = 0;
        for (int i = 0; i < digits; ++i)
            value = value * 16 + rom_hex_digit(p[i]);
        return value;
    }
    // Length of the line (up to its first zero, CR or LF) and its first character;
    // the characters from line_length() on are not part of it.
    size_t line_length() const { return line_length_; }
    const char* line() const { return line_text_; }
    // Reads `count` bytes given as hex digit pairs from `position` of the line into
    // decoded(); returns their sum.
    uint32_t decode_bytes(size_t position, uint32_t count);
    const unsigned char* decoded() const { return decoded_.data(); }
    // Makes `length` decoded bytes from index `first` on the record's data (until the
    // next line is decoded).
    void store_data(uint32_t first, uint32_t length);
    // A start record read: its address, or none when it holds 0.
    void note_start(rom_start_record record, uint32_t value)
    {
        start_ = value ? rom_start{record, value} : rom_start();
    }

    // --- writing
    // Writes records for `lines` whole lines of bytes from address on (lines of the
    // fill byte left out unless write_all is set); returns the bytes they held.
    static uint32_t put_line_run(text_file_writer& out, record_run_writer put, const record_shape& shape,
                                 uint32_t address, const unsigned char* bytes, uint32_t lines, bool write_all,
                                 uint8_t fill_byte);
    // A line that is left out: not write_all, and every byte the fill byte.
    static bool left_out(const unsigned char* bytes, uint32_t n, bool write_all, uint8_t fill_byte)
    {
        return !write_all && std::all_of(bytes, bytes + n, [fill_byte](unsigned char b) { return b == fill_byte; });
    }
    // Upper-case hex digits of a byte, at p; returns the position after them.
    static char* put_hex_byte(char* p, uint8_t byte)
    {
        std::memcpy(p, hex_digit_pairs + 2 * byte, 2);
        return p + 2;
    }

    uint32_t count_ = 0;
    uint32_t address_ = 0;
    uint32_t checksum_ = 0;
    uint32_t data_length_ = 0;
    bool address_wrapped_ = false; // the record's address itself passed 0xFFFFFFFF
    uint8_t record_type_ = 0xFF;
    uint8_t sum_ = 0;
    const int bytes_per_line_ = 16; // data bytes per written record
    static constexpr uint32_t max_run_lines = 4096; // records formatted in one call
    std::vector<rom_range> ranges_;
    rom_start start_;

private:
    // Parses the complete lines of text from begin to end (all of it when final; a
    // zero byte follows end, and 16 readable bytes); returns how much was consumed.
    // A bad line sets result to rom_load_bad_line.
    size_t parse_lines(const char* begin, const char* end, bool final, xdata::XDtEdit& data, bool mask,
                       int& result);
    // Parses the line from p to line_end where it lies.
    int parse_in_place(const char* p, const char* line_end);
    // Stores the record parsed last (data_length_ > 0) at its address.
    void store_record(xdata::XDtEdit& data, bool mask, int& result);
    // A record that does not continue the bytes gathered for the end of the data.
    void store_record_apart(xdata::XDtEdit& data, bool mask, int& result);
    // Adds first..last to the ranges, joining the newest when they touch.
    void extend_ranges(uint32_t first, uint32_t last);
    void append_pending(const unsigned char* bytes, uint32_t n);
    // Appends the run of record bytes gathered for the end of the data.
    void flush_pending(xdata::XDtEdit& data);
    // A line whose end has not come within longest_line_ characters: parsed from its
    // start (a refusal sets result to rom_load_bad_line), the rest of it skipped.
    void start_overlong_line(const char* begin, const char* end, int& result);
    // Skips the rest of such a line up to its end (null: the end of the text), then
    // stores its record; returns where the line ends.
    const char* skip_overlong_line(const char* p, const char* end, xdata::XDtEdit& data, bool mask, int& result);

    uint32_t record_first_ = 0; // the record's data in decoded_
    std::vector<unsigned char> decoded_;
    // Zero-terminated copy of the record text; kept allocated from line to line.
    std::vector<char> line_ = std::vector<char>(1, '\0');
    const char* line_text_ = line_.data(); // the line being parsed: line_ or the loaded text
    size_t line_length_ = 0;
    const hex_reader* reader_ = &portable_hex_reader();
    // Records that follow each other at the end of the data are gathered here and
    // appended in one call: pending_size_ bytes for positions pending_start_ on.
    std::vector<unsigned char> pending_;
    size_t pending_size_ = 0;
    uint32_t pending_start_ = 0;
    const size_t longest_line_;
    bool overlong_ = false; // skipping the rest of an accepted overlong line
    uint32_t capacity_ = 0; // of the data being loaded
    size_t read_size_ = 0;
};

} // namespace misc
} // namespace tarno
