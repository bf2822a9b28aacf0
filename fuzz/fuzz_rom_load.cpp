// A whole file of arbitrary text loaded as S-records or Intel HEX into a small
// buffer: a result code always, ranges inside the capacity that account for every
// stored byte, the same load (start address included) when the file is read in
// small pieces (lines longer than any record cut anywhere) by the portable reader
// instead of the vector one, the same data and start address after writing the
// ranges and reading them back (the start address in a record wide enough for it).
#include "misc/cpu_features.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "xdata/xdt_mem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using tarno::misc::rom_start;
using tarno::misc::rom_start_record;

// What the writers promise of the start address: the same address, in the record it
// was read from when that record's address field holds it, else in the widest one
// (S7; a type 03/05 record always holds its own value).
bool same_start_written(const rom_start& read, const rom_start& back)
{
    if (read.present() != back.present() || read.linear() != back.linear())
        return false;
    if (back.record == read.record)
        return true;
    const uint32_t a = read.linear();
    const bool fits = (read.record == rom_start_record::s9 && a <= 0xFFFF) ||
                      (read.record == rom_start_record::s8 && a <= 0xFFFFFF);
    return back.record == rom_start_record::s7 && !fits &&
           (read.record == rom_start_record::s8 || read.record == rom_start_record::s9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size < 1)
        return 0;
    static const unsigned capacities[] = {0, 1, 0x100, 0x1000, 0x3000, 0x10000, 0x100000, 0x1000};
    const unsigned char mode = data[0];
    static const std::string path = "fuzz_rom_load." + std::to_string(static_cast<long>(std::rand())) + ".tmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    tarno::xdata::XDtMem m(capacities[mode & 7]);
    m.fill_byte = 0xFF;
    tarno::misc::CMotHex mot;
    tarno::misc::CIntelHex intel;
    tarno::misc::CRomData& reader = (mode & 8) ? static_cast<tarno::misc::CRomData&>(intel) : mot;
    int result = reader.Load(path.c_str(), m, (mode & 16) != 0);
    if (result < 1 || result > 4)
        std::abort();
    if (m.GetSize() > m.GetCapacity())
        std::abort();
    uint32_t previous_end = 0;
    bool first = true;
    for (const auto& r : reader.GetRanges()) {
        if (r.first > r.last || r.last >= m.GetCapacity() || (!first && r.first <= previous_end))
            std::abort();
        previous_end = r.last + 1;
        first = false;
    }
    // The ranges are exactly what the file filled: the data ends with the last one and
    // every byte outside them still holds the fill byte.
    const std::vector<tarno::misc::rom_range> ranges = reader.GetRanges();
    if (m.GetSize() != (ranges.empty() ? 0 : ranges.back().last + 1))
        std::abort();
    size_t next = 0;
    for (uint32_t i = 0; i < m.GetSize(); ++i) {
        while (next < ranges.size() && ranges[next].last < i)
            ++next;
        bool inside = next < ranges.size() && ranges[next].first <= i;
        if (!inside && m.GetData()[i] != 0xFF)
            std::abort();
    }

    // Read a few bytes at a time by the portable reader, the file loads the same.
    {
        tarno::xdata::XDtMem pieces(m.GetCapacity());
        pieces.fill_byte = 0xFF;
        tarno::misc::CMotHex mot_pieces;
        tarno::misc::CIntelHex intel_pieces;
        tarno::misc::CRomData& small = (mode & 8) ? static_cast<tarno::misc::CRomData&>(intel_pieces) : mot_pieces;
        small.SetReadSize(1 + (mode >> 5) * 37);
        unsigned previous = tarno::misc::limit_cpu_features(0);
        int small_result = small.Load(path.c_str(), pieces, (mode & 16) != 0);
        tarno::misc::limit_cpu_features(previous);
        if (small_result != result || small.GetRanges() != ranges || !(small.GetStart() == reader.GetStart()) ||
            pieces.GetSize() != m.GetSize() || (m.GetSize() && !pieces.IsEqual(m)))
            std::abort();
    }

    // Writing those ranges and reading them back gives the same data and ranges.
    // The writer's portable or vector path, as the mode says.
    if (!ranges.empty()) {
        std::remove(path.c_str());
        unsigned previous = tarno::misc::limit_cpu_features((mode & 32) ? 0u : ~0u);
        bool written = reader.Write(path.c_str(), "t", &ranges, m, 0, true, 0xFF);
        tarno::misc::limit_cpu_features(previous);
        if (!written)
            std::abort();
        tarno::xdata::XDtMem back(m.GetCapacity());
        back.fill_byte = 0xFF;
        tarno::misc::CMotHex mot_back;
        tarno::misc::CIntelHex intel_back;
        tarno::misc::CRomData& again = (mode & 8) ? static_cast<tarno::misc::CRomData&>(intel_back) : mot_back;
        if (again.Load(path.c_str(), back, false) != tarno::misc::rom_load_complete)
            std::abort();
        if (!back.IsEqual(m) || again.GetRanges() != ranges || !same_start_written(reader.GetStart(), again.GetStart()))
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
