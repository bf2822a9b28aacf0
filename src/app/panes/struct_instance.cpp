/*
 * Lays a struct definition over data bytes. After a definition is loaded or built, take_size sizes
 * the buffer and zeroes it. read copies the bytes at an offset that fit_offset moves back so the
 * struct fits. The free functions work out stepping moves, the ranges to highlight and the bytes a
 * member edit writes back. Several checks widen offset sums to 64 bits before comparing them with
 * a size. The ranges and write blocks rely on used, which only read fills, so a read must follow a
 * load before they report any bytes.
 */
#include "app/panes/struct_instance.h"

#include <algorithm>
#include <cstring>

using tarno::misc::struct_definition;
using tarno::misc::struct_member;

namespace dovra {

// A nonzero builder code passes through and leaves the buffer as it was. Otherwise a positive
// definition size becomes size, the buffer becomes that many zero bytes, and used drops to 0 until
// the next read.
int struct_instance::take_size(int code, int empty_code)
{
    if (code != 0)
        return code;
    // An unknown member type gives -1: refused like an empty definition rather
    // than taken as a size of 4 GiB.
    int bytes = definition.size();
    if (bytes <= 0)
        return empty_code;
    size = static_cast<unsigned>(bytes);
    buffer.assign(size, 0);
    used = 0;
    return 0;
}

int struct_instance::load_file(std::vector<struct_definition>& known, const std::string& path)
{
    // The path is kept before the load, so file holds it even when the load fails.
    file = path;
    return take_size(definition.load_file(known, path.c_str()), empty_file);
}

int struct_instance::build_from_rows(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                                     std::vector<struct_definition>& known)
{
    int code = definition.build_from_rows(rows, known);
    // The name is set even when the build fails; take_size then hands back the build's code.
    definition.name = name;
    return take_size(code, empty_rows);
}

unsigned struct_instance::read(const data_block& data, unsigned requested)
{
    // A block without bytes counts as size 0, so the offset falls to 0 and nothing is copied.
    unsigned offset = fit_offset(requested, size, data.bytes ? data.size : 0);
    unsigned n = data.bytes ? data.size : 0;
    // Bytes from the offset to the data's end, capped at size. E.g. size 16 and data 10:
    // fit_offset gives 0, used = min(16, 10) = 10, and the last 6 buffer bytes stay zero.
    used = std::min(size, n - std::min(offset, n));
    // Cleared on every read, so bytes past used never keep an earlier read's data.
    std::fill(buffer.begin(), buffer.end(), 0);
    if (used)
        std::memcpy(buffer.data(), data.bytes + offset, used);
    return offset;
}

// The requested offset stands when the struct fits there. Otherwise the struct ends at the data's
// end, or starts at 0 when the data is no larger than it. E.g. requested 100, size 16, data 110:
// 116 > 110, so 94.
unsigned fit_offset(unsigned requested, unsigned size, unsigned data_size)
{
    if (static_cast<unsigned long long>(requested) + size <= data_size)
        return requested;
    return size < data_size ? data_size - size : 0;
}

// next is written only when the move stays inside the data. E.g. offset 0, size 8, data 20: next
// block needs 16 <= 20 and gives 8; from 8 it needs 24 <= 20 and is refused.
bool step_offset(struct_step step, unsigned offset, unsigned size, unsigned data_size, unsigned& next)
{
    unsigned long long end = static_cast<unsigned long long>(offset) + size;
    switch (step) {
    case step_back_block:
        if (offset < size)
            return false;
        next = offset - size;
        return true;
    case step_back_byte:
        if (offset == 0)
            return false;
        next = offset - 1;
        return true;
    case step_next_byte:
        if (data_size < end + 1)
            return false;
        next = offset + 1;
        return true;
    case step_next_block:
        if (data_size < end + size)
            return false;
        next = offset + size;
        return true;
    }
    return false;
}

// With used 0 the default first 1, last 0 stays, which reads as empty.
offset_range struct_range(unsigned offset, unsigned used)
{
    offset_range r;
    if (used) {
        r.first = offset;
        r.last = offset + used - 1;
    }
    return r;
}

// An unparsable text, a zero length or a start at or past used gives an empty range. E.g. offset
// 100, used 10, member at 8 length 4: last = min(12, 10) - 1 = 9, so the range is 108..109.
offset_range member_range(unsigned offset, unsigned used, const std::string& member_offset_text)
{
    offset_range r;
    unsigned at = 0, length = 0;
    if (!tarno::misc::parse_member_offset(member_offset_text, at, length) || length == 0 || at >= used)
        return r;
    unsigned last = static_cast<unsigned>(std::min<unsigned long long>(static_cast<unsigned long long>(at) + length,
                                                                       used) - 1);
    r.first = offset + at;
    r.last = offset + last;
    return r;
}

// The member must lie wholly within both used and the buffer. Its current buffer bytes are copied
// and encode_member_value converts the value text into that copy. at is the data offset of its
// first byte.
bool member_write_block(const struct_instance& instance, const struct_member& member, unsigned offset,
                        std::vector<unsigned char>& bytes, unsigned& at)
{
    if (member.columns.size() < struct_member::column_count)
        return false;
    unsigned member_offset = 0, member_size = 0;
    if (!tarno::misc::parse_member_offset(member.columns[struct_member::col_offset], member_offset, member_size) ||
        member_size == 0 ||
        static_cast<unsigned long long>(member_offset) + member_size > std::min<size_t>(instance.used,
                                                                                         instance.buffer.size()))
        return false;
    bytes.assign(instance.buffer.begin() + member_offset, instance.buffer.begin() + member_offset + member_size);
    if (!tarno::misc::encode_member_value(member, bytes.data(), member_size))
        return false;
    at = offset + member_offset;
    return true;
}

// A nested definition's members replace its own line, at any depth, so the text lists only plain
// members in order, each ended by CR LF.
static void append_copy_text(const struct_definition& definition, std::string& text)
{
    for (const struct_member& m : definition.members) {
        if (m.nested) {
            append_copy_text(*m.nested, text);
            continue;
        }
        text += m.joined_text();
        text += "\r\n";
    }
}

std::string struct_copy_text(const std::vector<struct_definition>& shown)
{
    std::string text;
    if (!shown.empty())
        append_copy_text(shown.front(), text);
    return text;
}

} // namespace dovra
