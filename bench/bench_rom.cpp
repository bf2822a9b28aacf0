// Writing and loading a 16 MiB image as S-records and as Intel HEX, in MiB of image
// bytes per second.
#include "bench.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "xdata/xdt_mem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const unsigned k_image = 16u << 20;

template <class Format>
void rom_bench(const char* name, const char* path)
{
    auto image = std::make_unique<tarno::xdata::XDtMem>(k_image);
    std::string bytes(k_image, '\0');
    uint32_t x = 88172645u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x);
    }
    image->Assign(reinterpret_cast<const unsigned char*>(bytes.data()), k_image);

    // Each write makes a new file, as a save does (it writes beside the target and
    // then replaces it); overwriting the file of the round before would time the
    // file system's truncation instead. The speed of this virtual machine swings by
    // up to half for seconds at a time, so the best of many rounds is reported.
    bool ok = true;
    double w = 1e30;
    for (int round = 0; round < 12; ++round) {
        std::remove(path);
        w = std::min(w, bench::best_seconds(1, [&] {
            Format writer;
            ok = writer.Write(path, "bench", nullptr, *image, 0, true, 0xFF) && ok;
        }));
    }
    auto back = std::make_unique<tarno::xdata::XDtMem>(k_image);
    int result = 0;
    double r = bench::best_seconds(30, [&] {
        Format reader;
        result = reader.Load(path, *back, false);
    });
    std::remove(path);
    if (!ok || result != 4 || !back->IsEqual(*image)) {
        std::printf("%s: round trip FAILED\n", name);
        return;
    }
    bench::report(std::string(name) + " write 16 MiB image", k_image / w / (1 << 20), "MiB/s");
    bench::report(std::string(name) + " load 16 MiB image", k_image / r / (1 << 20), "MiB/s");
}

} // namespace

BENCHMARK("rom")
{
    rom_bench<tarno::misc::CMotHex>("S-record", "bench_rom.mot");
    rom_bench<tarno::misc::CIntelHex>("Intel HEX", "bench_rom.hex");
}
