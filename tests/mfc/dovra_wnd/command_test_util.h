// Byte buffers for the tests of the hex view's command logic.
#pragma once
#include "xdata/xdt_mem.h"

#include <string>
#include <vector>

using bytes_t = std::vector<unsigned char>;

// A buffer of the given capacity (at least the bytes' count) holding the bytes,
// journalling on as in the control's main buffer.
inline void load_bytes(tarno::xdata::XDtMem& m, const bytes_t& bytes, unsigned capacity = 0)
{
    if (capacity < bytes.size()) capacity = static_cast<unsigned>(bytes.size());
    m.Reallocate(capacity, nullptr, 0);
    if (!bytes.empty()) m.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
    m.undo_enabled = true;
}

inline bytes_t contents(const tarno::xdata::XDtBase& d)
{
    const unsigned char* p = d.GetData();
    return p ? bytes_t(p, p + d.GetSize()) : bytes_t();
}

inline bytes_t text_bytes(const std::string& s) { return bytes_t(s.begin(), s.end()); }
