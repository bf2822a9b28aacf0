// Undo journal payloads: whatever the bytes (built from the input as a recipe of
// runs and literal bytes, up to a few pieces long), the encoding the payload picks
// expands to exactly those bytes; and the run decoder refuses any header and literal
// bytes that do not describe the requested size, without reading or writing outside.
#include "xdata/byte_runs.h"
#include "xdata/undo_record.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace tarno::xdata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<unsigned char> bytes;
    const size_t cap = 3u << 20;
    for (size_t i = 1; i + 3 <= size && bytes.size() < cap; i += 3) {
        if (data[i] & 1)
            bytes.insert(bytes.end(), ((size_t(data[i + 1]) << 8 | data[i + 2]) * (data[0] | 1)) % 40000 + 1,
                         static_cast<unsigned char>(data[i] >> 1));
        else
            bytes.insert(bytes.end(), data + i, data + i + 3);
    }
    if (bytes.size() > cap)
        bytes.resize(cap);

    undo_payload p;
    p.compress(bytes.data(), static_cast<unsigned>(bytes.size()));
    std::vector<unsigned char> back(bytes.size() + 1, 0xA5);
    if (!p.expand_to(back.data()) || back.back() != 0xA5)
        std::abort();
    back.pop_back();
    if (back != bytes)
        std::abort();

    // The raw input as a run header and literal bytes, split where the first byte says.
    size_t cut = data[0] % size;
    size_t want = size * 4;
    std::unique_ptr<unsigned char[]> header(new unsigned char[cut ? cut : 1]);
    std::memcpy(header.get(), data, cut);
    std::unique_ptr<unsigned char[]> literals(new unsigned char[size - cut]);
    std::memcpy(literals.get(), data + cut, size - cut);
    std::unique_ptr<unsigned char[]> out(new unsigned char[want]);
    byte_run_split::join(header.get(), cut, literals.get(), size - cut, out.get(), want);
    return 0;
}
