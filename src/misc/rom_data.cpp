#include "misc/rom_data.h"

#include "xdata/xdt_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tarno {
namespace misc {

namespace {

// The whole file as text. Read in binary mode in one pass, which is several times
// faster than the runtime's text mode; what text mode would change makes no
// difference to the loader (lines are split at CR and LF anyway), except that it
// ends the text at the first Ctrl-Z, which is done here too.
bool read_rom_text(const char* path, std::string& text)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ok = true;
    try {
        if (std::fseek(f, 0, SEEK_END) == 0) {
            long size = std::ftell(f);
            if (size > 0)
                text.reserve(static_cast<size_t>(size) + 1);
            std::rewind(f);
        }
        char chunk[1 << 16];
        for (;;) {
            size_t n = std::fread(chunk, 1, sizeof chunk, f);
            text.append(chunk, n);
            if (n < sizeof chunk) {
                ok = !std::ferror(f);
                break;
            }
        }
    } catch (const std::length_error&) {
        ok = false;
    }
    std::fclose(f);
    size_t eof = text.find('\x1A');
    if (eof != std::string::npos)
        text.resize(eof);
    return ok;
}

} // namespace

CRomData::CRomData() = default;

CRomData::~CRomData() = default;

int CRomData::ParseLine(const char* line)
{
    data_length_ = 0;
    if (!line || !*line) {
        line_.clear();
        line_length_ = 0;
        return rom_parse_empty;
    }
    // One pass for the record's length (up to zero, CR or LF); the rest of the
    // line, normally nothing, is copied along.
    const char* end = line;
    while (*end && *end != '\r' && *end != '\n')
        ++end;
    line_length_ = static_cast<size_t>(end - line);
    if (*end)
        end += std::strlen(end);
    line_.assign(line, end);
    return rom_parse_ok;
}

void CRomData::FreeRecord()
{
    record_data_.clear();
    line_.clear();
    line_length_ = 0;
}

uint32_t CRomData::decode_bytes(size_t position, uint32_t count)
{
    if (decoded_.size() < count)
        decoded_.resize(count);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line_.data()) + position;
    unsigned char* out = decoded_.data();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i, p += 2) {
        uint32_t b = rom_hex_digit(p[0]) * 16 + rom_hex_digit(p[1]);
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

int CRomData::Load(const char* path, xdata::XDtEdit& data, bool mask)
{
    std::string text;
    if (!path || !read_rom_text(path, text))
        return rom_load_unreadable;

    data.Clear();
    ranges_.clear();
    int result = rom_load_complete;

    // Lines end at CR or LF; runs of line ends count as one, so empty lines vanish.
    // The whole text is split, so a zero byte inside the file cannot hide the rest.
    char* p = &text[0];
    char* end = p + text.size();
    while (p < end) {
        if (*p == '\r' || *p == '\n') {
            ++p;
            continue;
        }
        char* eol = p;
        while (eol < end && *eol != '\r' && *eol != '\n')
            ++eol;
        *eol = '\0'; // the terminator of std::string covers eol == end
        int code = ParseLine(p);
        if (code != rom_parse_ok) {
            FreeRecord();
            result = rom_load_bad_line;
            break;
        }
        if (data_length_ > 0)
            store_record(data, mask, result);
        FreeRecord();
        p = eol + 1;
    }
    normalize_ranges(ranges_);
    return result;
}

void CRomData::store_record(xdata::XDtEdit& data, bool mask, int& result)
{
    const uint32_t capacity = data.GetCapacity();
    const uint32_t a = address_;
    const uint32_t n = data_length_;
    const uint32_t last = a + n - 1;
    const bool wraps = last < a; // the range would pass 0xFFFFFFFF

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

bool CRomData::write_text_file(const char* path, const std::string& text)
{
    if (!path)
        return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = !std::ferror(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace misc
} // namespace tarno
