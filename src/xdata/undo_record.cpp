#include "xdata/undo_record.h"
#include "xdata/xdt_mem.h"
#include <zlib.h>
#include <cstring>

namespace tarno {
namespace xdata {

bool undo_payload::compress(const unsigned char* source, unsigned n)
{
    length = n;
    raw = false;
    size_t room = static_cast<size_t>(n * 1.001 + 12);
    if (n == 0) {
        bytes.assign(room, 0);
        return true;
    }
    uLong bound = compressBound(n);
    if (bound > room)
        room = bound;
    bytes.resize(room);
    uLongf out = static_cast<uLongf>(room);
    if (::compress(bytes.data(), &out, source, n) != Z_OK) {
        // Keep the bytes themselves: undo must restore the real data.
        bytes.assign(source, source + n);
        bytes.shrink_to_fit();
        raw = true;
        return false;
    }
    bytes.resize(out);
    bytes.shrink_to_fit();
    return true;
}

bool undo_payload::compress(const XDtBase& source)
{
    return compress(source.GetData(), source.GetData() ? source.GetSize() : 0);
}

bool undo_payload::expand_to(unsigned char* target) const
{
    if (length == 0)
        return true;
    if (raw) {
        if (bytes.size() != length)
            return false;
        std::memcpy(target, bytes.data(), length);
        return true;
    }
    uLongf out = length;
    if (::uncompress(target, &out, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK)
        return false;
    return out == length;
}

bool undo_payload::expand_into(XDtMem& target) const
{
    if (target.GetCapacity() < length || !target.GetBuffer())
        target.Reallocate(length, nullptr, length);
    if (length == 0)
        return true;
    return expand_to(target.GetBuffer());
}

bool undo_record::set_insert(unsigned at, const unsigned char* bytes, unsigned n)
{
    position = at;
    if (n == 1) {
        kind = undo_kind::insert_byte;
        byte = bytes[0];
        return true;
    }
    kind = undo_kind::insert_block;
    return payload.compress(bytes, n);
}

bool undo_record::set_delete(unsigned at, const unsigned char* bytes, unsigned n)
{
    position = at;
    if (n == 1) {
        kind = undo_kind::delete_byte;
        byte = bytes[0];
        return true;
    }
    kind = undo_kind::delete_block;
    return payload.compress(bytes, n);
}

bool undo_record::set_insert(unsigned at, const XDtBase& source)
{
    return set_insert(at, source.GetData(), source.GetData() ? source.GetSize() : 0);
}

bool undo_record::set_delete(unsigned at, const XDtBase& source)
{
    return set_delete(at, source.GetData(), source.GetData() ? source.GetSize() : 0);
}

} // namespace xdata
} // namespace tarno
