// Converts between raw bytes and S-record / Intel HEX files with the program's own
// readers and writers, for the interoperability script.
//   rom_tool write mot|hex IN.bin OUT OFFSET [TITLE]   bytes of IN written at OFFSET
//   rom_tool read mot|hex IN OUT.bin FROM CAPACITY     loaded bytes from FROM on to OUT
// Numbers are hexadecimal. Exit code 0 on success; read prints the load result and
// the ranges.
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "misc/string_util.h"
#include "xdata/xdt_mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tarno::misc;

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: rom_tool write|read mot|hex IN OUT NUMBER [...]\n");
        return 2;
    }
    std::string command = argv[1];
    std::unique_ptr<CRomData> format;
    if (std::strcmp(argv[2], "mot") == 0)
        format.reset(new CMotHex);
    else
        format.reset(new CIntelHex);
    unsigned long number = std::strtoul(argv[5], nullptr, 16);

    if (command == "write") {
        std::vector<unsigned char> bytes;
        if (!read_file_bytes(argv[3], bytes) || bytes.empty())
            return 3;
        tarno::xdata::XDtMem data(static_cast<unsigned>(bytes.size()));
        data.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
        const char* title = argc > 6 ? argv[6] : "";
        return format->Write(argv[4], title, nullptr, data, static_cast<uint32_t>(number), true, 0xFF) ? 0 : 4;
    }
    if (command == "read" && argc > 6) {
        tarno::xdata::XDtMem data(static_cast<unsigned>(std::strtoul(argv[6], nullptr, 16)));
        int result = format->Load(argv[3], data, false);
        std::printf("result %d\n", result);
        for (const rom_range& r : format->GetRanges())
            std::printf("range %08X-%08X\n", r.first, r.last);
        if (result != rom_load_complete || data.GetSize() < number)
            return 5;
        std::FILE* f = std::fopen(argv[4], "wb");
        if (!f)
            return 6;
        size_t n = data.GetSize() - number;
        bool ok = std::fwrite(data.GetData() + number, 1, n, f) == n;
        ok = std::fclose(f) == 0 && ok;
        return ok ? 0 : 7;
    }
    return 2;
}
