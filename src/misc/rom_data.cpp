#include "misc/rom_data.h"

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
    return rom_parse_ok;
}

void CRomData::FreeRecord()
{
    data_length_ = 0;
    line_[0] = '\0';
    line_length_ = 0;
}

namespace {

// rom_hex_digit of every character value, for the byte loop.
struct hex_digit_table {
    unsigned char value[256];
    hex_digit_table()
    {
        for (unsigned c = 0; c < 256; ++c)
            value[c] = static_cast<unsigned char>(rom_hex_digit(static_cast<unsigned char>(c)));
    }
};
const hex_digit_table k_hex_digits;

} // namespace


uint32_t CRomData::decode_bytes(size_t position, uint32_t count)
{
    if (decoded_.size() < count)
        decoded_.resize(count);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line_.data()) + position;
    const unsigned char* digit = k_hex_digits.value;
    unsigned char* out = decoded_.data();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i, p += 2) {
        // Values of non-hex characters reach 24, so the pair may exceed a byte.
        uint32_t b = digit[p[0]] * 16u + digit[p[1]];
        out[i] = static_cast<unsigned char>(b);
        sum += b;
    }
    return sum;
}

void CRomData::store_data(uint32_t first, uint32_t length)
{
    record_data_.assign(decoded_.data() + first, decoded_.data() + first + length);
    data_length_ = length;
}

bool CRomData::ranges_to_write(const std::vector<rom_range>* ranges, const xdata::XDtBase& data,
                               uint32_t address_offset, std::vector<rom_range>& chosen)
{
    const uint32_t size = data.GetSize();
    if (!data.GetData() || size == 0)
        return false;
    if (ranges)
        chosen = *ranges;
    else
        chosen.assign(1, rom_range{0, size - 1});
    for (const rom_range& r : chosen) {
        if (r.first >= size || r.last >= size || r.first > r.last)
            continue;
        if (r.last > UINT32_MAX - address_offset)
            return false;
    }
    return true;
}

namespace {

// The first read is small: a file that holds no records is decided by its first
// line, so detecting the format of a large binary file reads little of it.
const size_t first_chunk_size = 1 << 16;
const size_t chunk_size = 1 << 20;

} // namespace

int CRomData::Load(const char* path, xdata::XDtEdit& data, bool mask)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return rom_load_unreadable;

    data.Clear();
    ranges_.clear();
    overlong_ = false;
    int result = rom_load_complete;

    // Read in binary mode and in chunks, so that no image file needs its whole text
    // in memory at once. Lines are split at CR and LF anyway; like the runtime's
    // text mode the reader ends the text at the first Ctrl-Z. A line still being read
    // is kept only up to the longest record: beyond that it is decided from its start
    // and the rest of it is skipped, so a file without line ends costs no more than
    // one chunk.
    const size_t later_size = read_size_ ? read_size_ : chunk_size;
    std::vector<char> chunk(read_size_ ? read_size_ : first_chunk_size);
    std::string text; // text not parsed yet: the start of a line still being read
    bool more = true;
    while (more) {
        size_t n = std::fread(chunk.data(), 1, chunk.size(), f);
        if (n < chunk.size()) {
            more = false;
            if (std::ferror(f)) {
                result = rom_load_unreadable;
                break;
            }
        }
        if (const void* z = std::memchr(chunk.data(), 0x1A, n)) {
            n = static_cast<size_t>(static_cast<const char*>(z) - chunk.data());
            more = false;
        }
        const char* p = chunk.data();
        const char* end = p + n;
        if (overlong_)
            p = skip_overlong_line(p, end, data, mask, result);
        if (result == rom_load_bad_line)
            break;
        text.append(p, end);
        size_t consumed = parse_lines(text, !more, data, mask, result);
        if (result == rom_load_bad_line)
            break;
        text.erase(0, consumed);
        if (text.size() > longest_line_) {
            start_overlong_line(text, result);
            if (result == rom_load_bad_line)
                break;
            text.clear();
        }
        if (chunk.size() < later_size)
            chunk.resize(later_size);
    }
    std::fclose(f);
    if (overlong_ && result != rom_load_bad_line && result != rom_load_unreadable)
        skip_overlong_line(nullptr, nullptr, data, mask, result);
    overlong_ = false;
    FreeRecord();
    normalize_ranges(ranges_);
    return result;
}

void CRomData::start_overlong_line(const std::string& text, int& result)
{
    // No record is longer than longest_line_ characters: its first characters decide
    // it. Parsing one character more makes a format that checks the length refuse it.
    const std::string start = text.substr(0, longest_line_ + 1);
    int code = ParseLine(start.c_str());
    // A zero byte anywhere in the line makes it fail, as it does in a shorter line.
    if (code == rom_parse_ok && (line_length() < start.size() || std::memchr(text.data(), 0, text.size())))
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

size_t CRomData::parse_lines(const std::string& text, bool final, xdata::XDtEdit& data, bool mask, int& result)
{
    // Lines end at CR or LF; runs of line ends count as one, so empty lines vanish.
    // Until the final chunk only lines whose end has been read are parsed.
    const char* base = text.c_str();
    const char* end = base + text.size();
    const char* limit = end;
    if (!final) {
        while (limit > base && limit[-1] != '\r' && limit[-1] != '\n')
            --limit;
    }
    const char* p = base;
    while (p < limit) {
        if (*p == '\r' || *p == '\n') {
            ++p;
            continue;
        }
        int code = ParseLine(p);
        const char* line_end = p + line_length();
        // A zero byte inside a line makes it fail instead of cutting it short.
        if (code == rom_parse_ok && line_end < end && *line_end != '\r' && *line_end != '\n')
            code = rom_parse_bad_length;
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
    return static_cast<size_t>(p - base);
}

void CRomData::store_record(xdata::XDtEdit& data, bool mask, int& result)
{
    const uint32_t capacity = data.GetCapacity();
    const uint32_t a = address_;
    const uint32_t n = data_length_;
    const uint32_t last = a + n - 1;
    const bool wraps = address_wrapped_ || last < a; // the range would pass 0xFFFFFFFF

    auto add_range = [this](uint32_t first, uint32_t last_position) {
        // Records mostly follow each other: extend the newest range instead of adding one.
        if (!ranges_.empty()) {
            rom_range& back = ranges_.back();
            if (first >= back.first && (back.last == UINT32_MAX || first <= back.last + 1)) {
                if (last_position > back.last)
                    back.last = last_position;
                return;
            }
        }
        ranges_.push_back({first, last_position});
    };

    if (!wraps && last < capacity) {
        // The result equals replacing the range a..last, without moving the tail:
        // bytes inside the used size are overwritten in place, the rest is appended
        // (a gap before it taking the fill byte).
        const uint32_t used = data.GetSize();
        const uint32_t inside = a < used ? std::min(n, used - a) : 0;
        for (uint32_t i = 0; i < inside; ++i)
            data.SetAt(a + i, record_data_[i], false);
        if (inside < n)
            data.InsertBuffer(a + inside, record_data_.data() + inside, n - inside, false);
        add_range(a, last);
        return;
    }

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
        data.SetAt(position, record_data_[i], false);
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
