// Small helpers for the byte data tests.
#pragma once
#include "xdata/xdt_base.h"
#include "xdata/xdt_mem.h"
#include <string>
#include <vector>

using bytes_t = std::vector<unsigned char>;

inline bytes_t contents(const tarno::xdata::XDtBase& d)
{
    const unsigned char* p = d.GetData();
    return p ? bytes_t(p, p + d.GetSize()) : bytes_t();
}

// A buffer of the given capacity holding the bytes, journalling on.
inline void fill_buffer(tarno::xdata::XDtMem& m, const bytes_t& bytes)
{
    m.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
    m.undo_enabled = true;
}

// The unsigned code GetAt raises, or 0 when it returns a byte.
inline unsigned get_at_error(const tarno::xdata::XDtBase& d, unsigned position)
{
    try {
        d.GetAt(position);
        return 0;
    } catch (unsigned code) {
        return code;
    }
}
