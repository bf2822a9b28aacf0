// Hex-dump writers: an optional header line, then lines of an address, the
// bytes in hex in groups, and the bytes as characters in one of the character
// modes. Callers construct a writer, overwrite the settings they need and dump.
#pragma once
#include "misc/charset.h"
#include "misc/dump_output.h"

#include <cstdint>
#include <string>

namespace tarno {
namespace misc {

class hex_dump_base {
public:
    // A null sink selects the embedded one on standard output. A given sink is
    // not owned and must outlive the writer.
    explicit hex_dump_base(dump_output_method* sink = nullptr);
    virtual ~hex_dump_base();
    hex_dump_base(const hex_dump_base&) = delete;
    hex_dump_base& operator=(const hex_dump_base&) = delete;

    virtual void dump(const unsigned char* data, std::uint32_t length, std::uint32_t base) = 0;

    // ---- Layout ----
    std::string address_separator; // after the address and before the text column
    std::string group_separator;   // between groups of bytes
    std::string line_end;          // a single CR by default
    std::uint32_t bytes_per_line;
    std::uint32_t address_digits;
    bool show_header;
    bool show_address;
    bool show_text;

    dump_output_method* sink;

protected:
    void set_base_defaults();

    do_FILE embedded_sink_;
};

class hex_dump_multibyte : public hex_dump_base {
public:
    explicit hex_dump_multibyte(dump_output_method* sink = nullptr);

    // Empties the sink, writes the dump into it and flushes it. Data byte k
    // stands at position origin + k; positions outside the data are blank.
    void dump(const unsigned char* data, std::uint32_t length, std::uint32_t base) override;

    // ---- Settings ----
    char_mode mode;
    std::uint32_t group_size;
    std::uint32_t first_index; // position of the first byte written
    std::uint32_t origin;      // position of data byte 0
    bool align_lines;          // whole lines: first rounded down, the end up
};

} // namespace misc
} // namespace tarno
