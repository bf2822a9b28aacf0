// Hex text in: any text either gives no buffer, or a buffer of exactly the parsed bytes
// that survives a trip through ToHexText and back.
#include "xdata/xdt_mem.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    tarno::xdata::XDtMem m(8);
    bool ok = m.AssignHexText(text.c_str());
    if (!ok) {
        if (m.GetData() || m.GetSize() || m.GetCapacity())
            std::abort();
        return 0;
    }
    if (m.GetSize() == 0 || m.GetSize() != m.GetCapacity() || m.GetSize() > size)
        std::abort();
    unsigned group = size ? 1 + data[0] % 8 : 4;
    unsigned line = group * (size > 1 ? 1 + data[1] % 4 : 4);
    const char* out = m.ToHexText(0, m.GetSize() - 1, group, line);
    if (!out)
        std::abort();
    tarno::xdata::XDtMem back(out);
    if (!back.IsEqual(m))
        std::abort();
    return 0;
}
