// Intel HEX lines of arbitrary text, split at newlines so that base records carry
// over to later lines: no read past a line's end, no crash.
#include "misc/intel_hex.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    tarno::misc::CIntelHex h;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (h.ParseLine(line.c_str()) == 0 && h.GetDataLength()) {
            unsigned sum = 0;
            for (uint32_t i = 0; i < h.GetDataLength(); ++i)
                sum += h.GetRecordData()[i];
            (void)sum;
        }
        h.FreeRecord();
        start = end + 1;
    }
    return 0;
}
