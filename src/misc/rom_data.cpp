#include "misc/rom_data.h"

#include "misc/text_file_writer.h"
#include "xdata/xdt_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarno {
namespace misc {

CRomData::CRomData(size_t longest_line) : longest_line_(longest_line) {}

CRomData::~CRomData() = default;

int CRomData::ParseLine(const char* line)
{
    data_length_ = 0;
    address_wrapped_ = false;
    if (!line || !*line) {
        line_[0] = '\0';
        line_length_ = 0;
        return rom_parse_empty;
    }
    // The record ends at the first zero, CR or LF; only that much is copied.
    const char* end = line;
    while (*end && *end != '\r' && *end != '\n')
        ++end;
    line_length_ = static_cast<size_t>(end - line);
    if (line_.size() < line_length_ + 1)
        line_.resize(line_length_ + 1);
    std::memcpy(line_.data(), line, line_length_);
    line_[line_length_] = '\0';
    line_text_ = line_.data();
    return rom_parse_ok;
}

int CRomData::parse_in_place(const char* p, const char* line_end)
{
    data_length_ = 0;
    address_wrapped_ = false;
    line_text_ = p;
    line_length_ = static_cast<size_t>(line_end - p);
    if (line_length_ == 0)
        return rom_parse_empty;
    return parse_current();
}

void CRomData::FreeRecord()
{
    data_length_ = 0;
    line_[0] = '\0';
    line_text_ = line_.data();
    line_length_ = 0;
}

uint32_t CRomData::decode_bytes(size_t position, uint32_t count)
{
    if (decoded_.size() < count)
        decoded_.resize(count);
    return reader_->decode(reinterpret_cast<const unsigned char*>(line_text_) + position, count, decoded_.data());
}

void CRomData::store_data(uint32_t first, uint32_t length)
{
    record_first_ = first;
    data_length_ = length;
}

bool CRomData::ranges_to_write(const std::vector<rom_range>* ranges, const xdata::XDtBase& data,
                               uint32_t address_offset, std::vector<rom_range>& chosen)
{
    chosen.clear();
    const uint32_t size = data.GetSize();
    if (!data.GetData() || size == 0)
        return false;
    if (!ranges) {
        chosen.assign(1, rom_range{0, size - 1});
    } else {
        // A mark may reach past the data (one put at the append position, merged with
        // the loaded range before it): its bytes inside the data are written.
        for (const rom_range& r : *ranges)
            if (r.first <= r.last && r.first < size)
                chosen.push_back({r.first, std::min(r.last, size - 1)});
    }
    for (const rom_range& r : chosen)
        if (r.last > UINT32_MAX - address_offset)
            return false;
    return !chosen.empty();
}

uint32_t CRomData::put_line_run(text_file_writer& out, record_run_writer put, const record_shape& shape,
                                uint32_t address, const unsigned char* bytes, uint32_t lines, bool write_all,
                                uint8_t fill_byte)
{
    const uint32_t per_line = 16;
    char* q = out.room(lines * record_length(shape, per_line) + 16);
    out.commit(put(q, shape, address, bytes, lines, !write_all, fill_byte));
    return lines * per_line;
}

namespace {

// The first read is small: a file that holds no records is decided by its first
// line, so detecting the format of a large binary file reads little of it.
const size_t first_chunk_size = 1 << 16;
const size_t chunk_size = 1 << 20;
// Bytes of consecutive records gathered before they are appended to the data.
const size_t pending_limit = 1 << 18;

} // namespace

int CRomData::Load(const char* path, xdata::XDtEdit& data, bool mask)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return rom_load_unreadable;

    data.Clear();
    ranges_.clear();
    start_ = rom_start();
    // Room for the limit and one more record of the largest count.
    if (pending_.size() < pending_limit + rom_largest_count)
        pending_.resize(pending_limit + rom_largest_count);
    pending_size_ = 0;
    overlong_ = false;
    reader_ = &choose_hex_reader();
    capacity_ = data.GetCapacity();
    // The longest record's pairs, and the vector decoder's overrun.
    if (decoded_.size() < longest_line_ / 2 + 16)
        decoded_.resize(longest_line_ / 2 + 16);
    int result = rom_load_complete;

    // Read in binary mode and in chunks, so that no image file needs its whole text
    // in memory at once. Lines are split at CR and LF anyway; like the runtime's
    // text mode the reader ends the text at the first Ctrl-Z. A line still being read
    // is kept only up to the longest record: beyond that it is decided from its start
    // and the rest of it is skipped, so a file without line ends costs no more than
    // one chunk.
    //
    // The text buffer holds the start of a line still being read (kept), then the
    // chunk just read, then 16 zero bytes: the line scan may look that far ahead.
    const size_t pad = 16;
    const size_t later_size = read_size_ ? read_size_ : chunk_size;
    size_t read_size = read_size_ ? read_size_ : first_chunk_size;
    std::vector<char> text;
    size_t kept = 0;
    bool more = true;
    while (more) {
        if (text.size() < kept + read_size + pad)
            text.resize(kept + read_size + pad);
        char* chunk = text.data() + kept;
        size_t n = std::fread(chunk, 1, read_size, f);
        if (n < read_size) {
            more = false;
            if (std::ferror(f)) {
                result = rom_load_unreadable;
                break;
            }
        }
        size_t text_part = reader_->before_text_end(chunk, n);
        if (text_part < n) {
            n = text_part;
            more = false;
        }
        std::memset(chunk + n, 0, pad);
        const char* p = chunk;
        const char* end = chunk + n;
        if (overlong_)
            p = skip_overlong_line(p, end, data, mask, result); // nothing is kept then
        if (result == rom_load_bad_line)
            break;
        const char* begin = kept ? text.data() : p;
        size_t consumed = parse_lines(begin, end, !more, data, mask, result);
        if (result == rom_load_bad_line)
            break;
        const char* rest = begin + consumed;
        kept = static_cast<size_t>(end - rest);
        if (kept > longest_line_) {
            start_overlong_line(rest, end, result);
            if (result == rom_load_bad_line)
                break;
            kept = 0;
        } else if (kept) {
            std::memmove(text.data(), rest, kept);
        }
        read_size = later_size;
    }
    std::fclose(f);
    if (overlong_ && result != rom_load_bad_line && result != rom_load_unreadable)
        skip_overlong_line(nullptr, nullptr, data, mask, result);
    flush_pending(data);
    overlong_ = false;
    FreeRecord();
    normalize_ranges(ranges_);
    return result;
}

void CRomData::start_overlong_line(const char* begin, const char* end, int& result)
{
    // No record is longer than longest_line_ characters: its first characters decide
    // it. Parsing one character more makes a format that checks the length refuse it.
    const std::string start(begin, std::min<size_t>(static_cast<size_t>(end - begin), longest_line_ + 1));
    int code = ParseLine(start.c_str());
    // A zero byte anywhere in the line makes it fail, as it does in a shorter line.
    if (code == rom_parse_ok &&
        (line_length() < start.size() || std::memchr(begin, 0, static_cast<size_t>(end - begin))))
        code = rom_parse_bad_length;
    if (code != rom_parse_ok) {
        FreeRecord();
        result = rom_load_bad_line;
        return;
    }
    // Accepted (a comment, or a record with characters after it): its data is stored
    // once the end of the line shows that it holds no zero byte.
    overlong_ = true;
}

const char* CRomData::skip_overlong_line(const char* p, const char* end, xdata::XDtEdit& data, bool mask,
                                         int& result)
{
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n')
            break;
        if (*p == '\0') {
            overlong_ = false;
            FreeRecord();
            result = rom_load_bad_line;
            return end;
        }
    }
    if (p == end && end != nullptr)
        return end; // the line goes on in the next chunk
    overlong_ = false;
    if (data_length_ > 0)
        store_record(data, mask, result);
    FreeRecord();
    return p;
}

inline void CRomData::store_record(xdata::XDtEdit& data, bool mask, int& result)
{
    // Mostly the record continues the bytes gathered for the end of the data: it
    // joins them, and the data is reached only when that run ends.
    const uint32_t a = address_, last = a + data_length_ - 1;
    if (pending_size_ && a - pending_start_ == pending_size_ && !address_wrapped_ && last >= a && last < capacity_) {
        append_pending(decoded_.data() + record_first_, data_length_);
        extend_ranges(a, last);
        if (pending_size_ >= pending_limit)
            flush_pending(data);
        return;
    }
    store_record_apart(data, mask, result);
}

size_t CRomData::parse_lines(const char* begin, const char* end, bool final, xdata::XDtEdit& data, bool mask,
                             int& result)
{
    // Lines end at CR or LF; runs of line ends count as one, so empty lines vanish.
    // Until the final chunk only lines whose end has been read are parsed.
    const char* limit = end;
    if (!final) {
        while (limit > begin && limit[-1] != '\r' && limit[-1] != '\n')
            --limit;
    }
    const hex_reader& reader = *reader_;
    const char* p = begin;
    while (p < limit) {
        if (*p == '\r' || *p == '\n') {
            ++p;
            continue;
        }
        data_length_ = 0;
        address_wrapped_ = false;
        const char* line_end = parse_record_fast(p, end);
        int code = rom_parse_ok;
        if (!line_end) {
            line_end = reader.line_end(p);
            code = parse_in_place(p, line_end);
            // A zero byte inside a line makes it fail instead of cutting it short.
            if (code == rom_parse_ok && line_end < end && *line_end != '\r' && *line_end != '\n')
                code = rom_parse_bad_length;
        }
        if (code != rom_parse_ok) {
            FreeRecord();
            result = rom_load_bad_line;
            break;
        }
        if (data_length_ > 0)
            store_record(data, mask, result);
        FreeRecord();
        p = line_end;
    }
    return static_cast<size_t>(p - begin);
}

void CRomData::extend_ranges(uint32_t first, uint32_t last)
{
    // Records mostly follow each other: extend the newest range instead of adding one.
    if (!ranges_.empty()) {
        rom_range& back = ranges_.back();
        if (first >= back.first && (back.last == UINT32_MAX || first <= back.last + 1)) {
            if (last > back.last)
                back.last = last;
            return;
        }
    }
    ranges_.push_back({first, last});
}

void CRomData::append_pending(const unsigned char* bytes, uint32_t n)
{
    // Records are mostly 16 bytes: whole 16-byte copies stay inline, where a call to
    // the runtime's memcpy would cost more than the copy.
    unsigned char* to = pending_.data() + pending_size_;
    pending_size_ += n;
    for (; n >= 16; n -= 16, to += 16, bytes += 16)
        std::memcpy(to, bytes, 16);
    if (n)
        std::memcpy(to, bytes, n);
}

void CRomData::flush_pending(xdata::XDtEdit& data)
{
    if (pending_size_ == 0)
        return;
    data.InsertBuffer(pending_start_, pending_.data(), static_cast<uint32_t>(pending_size_), false);
    pending_size_ = 0;
}

void CRomData::store_record_apart(xdata::XDtEdit& data, bool mask, int& result)
{
    const uint32_t capacity = capacity_;
    const uint32_t a = address_;
    const uint32_t n = data_length_;
    const uint32_t last = a + n - 1;
    const unsigned char* bytes = decoded_.data() + record_first_;
    const bool wraps = address_wrapped_ || last < a; // the range would pass 0xFFFFFFFF

    auto add_range = [this](uint32_t first, uint32_t last_position) { extend_ranges(first, last_position); };

    if (!wraps && last < capacity) {
        flush_pending(data);
        // The result equals replacing the range a..last, without moving the tail:
        // bytes inside the used size are overwritten in place, the rest is appended
        // (a gap before it taking the fill byte).
        const uint32_t used = data.GetSize();
        const uint32_t inside = a < used ? std::min(n, used - a) : 0;
        for (uint32_t i = 0; i < inside; ++i)
            data.SetAt(a + i, bytes[i], false);
        if (inside < n) {
            pending_start_ = a + inside;
            append_pending(bytes + inside, n - inside);
        }
        add_range(a, last);
        return;
    }

    flush_pending(data);
    result = rom_load_beyond_capacity;
    if (!mask || capacity == 0)
        return;
    // Wrapped into the capacity; a record that straddles a multiple of the capacity
    // is stored in parts, each part entering the range list on its own.
    const uint32_t m = capacity - 1;
    uint32_t run_first = 0, run_last = 0;
    bool in_run = false;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t position = (a + i) & m;
        data.SetAt(position, bytes[i], false);
        if (in_run && position == run_last + 1) {
            run_last = position;
        } else {
            if (in_run)
                add_range(run_first, run_last);
            run_first = run_last = position;
            in_run = true;
        }
    }
    if (in_run)
        add_range(run_first, run_last);
}

} // namespace misc
} // namespace tarno
