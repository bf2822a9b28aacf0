#include "misc/rom_data.h"

#include "misc/string_util.h"
#include "xdata/xdt_edit.h"

#include <cstdio>
#include <cstring>

namespace tarno {
namespace misc {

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
    line_.assign(line);
    line_length_ = std::strcspn(line_.c_str(), "\r\n");
    return rom_parse_ok;
}

void CRomData::FreeRecord()
{
    record_data_.clear();
    line_.clear();
    line_length_ = 0;
}

uint32_t CRomData::hex_field(size_t position, int digits) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line_.c_str()) + position;
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 16 + rom_hex_digit(p[i]);
    return value;
}

void CRomData::store_data(size_t position, uint32_t length)
{
    record_data_.resize(length);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line_.c_str()) + position;
    for (uint32_t i = 0; i < length; ++i, p += 2)
        record_data_[i] = static_cast<unsigned char>(rom_hex_digit(p[0]) * 16 + rom_hex_digit(p[1]));
    data_length_ = length;
}

int CRomData::Load(const char* path, xdata::XDtEdit& data, bool mask)
{
    std::string text;
    if (!path || !read_file_text(path, text))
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
        // Written byte by byte in ascending order: inside the used size this
        // overwrites in place, at its end it appends, past it the gap takes the fill
        // byte first. The result equals replacing the range a..last.
        for (uint32_t i = 0; i < n; ++i)
            data.SetAt(a + i, record_data_[i], false);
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
