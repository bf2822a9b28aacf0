/*
 * Implements the page-independent parts of XDtBase over the data_, size_ and capacity_ fields that
 * subclasses fill: saving a range, checked reads, comparison, hex text and pattern search. Save
 * passes its clipped range to write_file_replacing, and Find builds a byte_pattern for the forward
 * or backward search. ToHexText writes into hex_text_, so each call overwrites the text the last
 * one returned.
 */
#include "xdata/xdt_base.h"
#include "xdata/byte_search.h"
#include "xdata/file_commit.h"
#include <cstring>

namespace tarno {
namespace xdata {

XDtBase::~XDtBase() = default;

bool XDtBase::Save(const char* path, unsigned from, unsigned to)
{
    if (!data_ || !path)
        return false;
    // 64-bit so that to = 0xFFFFFFFF means "to the end", not "nothing".
    unsigned long long end = static_cast<unsigned long long>(to) + 1;
    if (end > size_)
        end = size_;
    // A from past the clipped end fails, while a from equal to it passes zero bytes.
    if (end < from)
        return false;
    return write_file_replacing(path, data_ + from, static_cast<size_t>(end - from));
}

unsigned XDtBase::GetCapacity() const { return capacity_; }
unsigned long long XDtBase::GetPageCount() const { return page_count_; }
unsigned long long XDtBase::GetCurrentPage() const { return current_page_; }
unsigned XDtBase::GetSize() const { return size_; }

unsigned char XDtBase::GetAt(unsigned position) const
{
    if (!data_)
        throw xdt_error_no_data;
    if (position >= capacity_)
        throw xdt_error_capacity;
    if (position >= size_)
        throw xdt_error_size;
    return data_[position];
}

bool XDtBase::IsEqual(const XDtBase& other) const
{
    if (!data_ || size_ != other.size_)
        return false;
    // Two empty objects count as equal even when the other's data_ is null, since nothing is
    // compared.
    if (size_ == 0)
        return true;
    if (!other.data_)
        return false;
    return std::memcmp(data_, other.data_, size_) == 0;
}

const char* XDtBase::ToHexText(unsigned from, unsigned to, unsigned group, unsigned line)
{
    static const char digits[] = "0123456789ABCDEF";
    hex_text_.clear();
    if (!data_ || group == 0 || line == 0)
        return nullptr;
    if (size_ == 0) {
        hex_text_.push_back('\0');
        return hex_text_.data();
    }
    unsigned long long end = static_cast<unsigned long long>(to) + 1;
    if (end > size_)
        end = size_;
    // A from beyond the clipped end shows the whole used range instead.
    if (from > end) {
        from = 0;
        end = size_;
    }
    unsigned start = from - from % line;
    if (end - start <= line)
        start = from;

    // At most two digits and two separator characters per byte.
    hex_text_.resize(static_cast<size_t>(end - start) * 4 + 1);
    char* out = hex_text_.data();
    unsigned i = start;
    // Each skipped byte gets two spaces and the same separators a real byte would get.
    for (; i < from; ++i) {
        *out++ = ' ';
        *out++ = ' ';
        unsigned next = i + 1;
        if (next % line == 0) {
            *out++ = '\r';
            *out++ = '\n';
        } else if (next % group == 0) {
            *out++ = ' ';
        }
    }
    // Counters instead of two divisions per byte; both count from index 0.
    unsigned in_group = i % group;
    unsigned in_line = i % line;
    const unsigned char* p = data_ + i;
    for (unsigned long long k = i; k < end; ++k) {
        unsigned char b = *p++;
        out[0] = digits[b >> 4];
        out[1] = digits[b & 15];
        out += 2;
        bool group_end = ++in_group == group;
        if (group_end)
            in_group = 0;
        if (++in_line == line) {
            *out++ = '\r';
            *out++ = '\n';
            in_line = 0;
        } else if (group_end) {
            *out++ = ' ';
        }
    }
    *out++ = '\0';
    // The buffer is shrunk to the text written, terminator included.
    hex_text_.resize(out - hex_text_.data());
    return hex_text_.data();
}

bool XDtBase::Find(unsigned& position, const XDtBase& pattern, bool forward, bool match_equal) const
{
    unsigned n = pattern.size_;
    if (!data_ || n == 0 || size_ < n)
        return false;
    if (!pattern.data_)
        throw xdt_error_no_data;
    byte_pattern p{pattern.data_, n, match_equal};
    // position is both where the search starts and, on a hit, the result.
    size_t hit = forward ? search_forward(data_, size_, position, p) : search_backward(data_, size_, position, p);
    if (hit == search_none)
        return false;
    position = static_cast<unsigned>(hit);
    return true;
}

} // namespace xdata
} // namespace tarno
