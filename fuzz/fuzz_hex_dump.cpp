// Dumps arbitrary bytes with settings taken from the first bytes of the input.
#include "misc/hex_dump.h"

#include <cstddef>
#include <cstdint>

using namespace tarno::misc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    do_FILE sink;
    hex_dump_multibyte writer(&sink);
    // Each setting is reduced by a modulo that includes zero, so degenerate layouts such as zero
    // bytes per line or zero group size are dumped too.
    writer.mode = static_cast<char_mode>(data[0] % 7);
    writer.bytes_per_line = data[1] % 40;
    writer.group_size = data[2] % 9;
    writer.origin = data[3];
    writer.first_index = data[4];
    writer.address_digits = data[5] % 80;
    writer.align_lines = data[6] & 1;
    writer.show_header = data[6] & 2;
    writer.show_address = data[6] & 4;
    writer.show_text = data[6] & 8;
    if (data[6] & 16)
        writer.line_end = "\r\n";
    // Multiplying by 0x1000001 puts the byte at both ends of the address: 0x12 gives 0x12000012,
    // near the 32-bit top.
    writer.dump(data + 8, static_cast<std::uint32_t>(size - 8), data[7] * 0x1000001u);
    return 0;
}
