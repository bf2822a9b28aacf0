// One S-record line of arbitrary text: no read past its end, no crash.
#include "misc/mot_hex.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    tarno::misc::CMotHex h;
    if (h.ParseLine(line.c_str()) == 0 && h.GetDataLength()) {
        // The stored bytes must be readable in full.
        unsigned sum = 0;
        for (uint32_t i = 0; i < h.GetDataLength(); ++i)
            sum += h.GetRecordData()[i];
        (void)sum;
    }
    h.FreeRecord();
    return 0;
}
