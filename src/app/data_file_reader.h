// Reading a file into the view's data: raw bytes (into the memory buffer, or through
// the mapping when read-only), S-record and Intel HEX images, numeric text, and the
// guess between the formats. The view attaches the result to the hex view control
// and shows what the load reports; the messages that belong to reading an image
// (28, 29) are shown here through the prompt.
#pragma once
#include "app/file_kind.h"
#include "misc/rom_range.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarno {
namespace misc {
class CRomData;
}
namespace xdata {
class XDtBase;
class XDtMap;
class XDtMem;
} // namespace xdata
} // namespace tarno

namespace dovra {

class file_prompt;

// RomForceRead and RomAddrMaskRead.
struct rom_read_settings {
    bool force_read = true;    // keep what loaded before a bad line or a record beyond the buffer
    bool address_mask = false; // records beyond the buffer land at their address masked into it
};

// What one load produced.
struct loaded_data {
    tarno::xdata::XDtBase* data = nullptr; // the memory buffer or the mapped file
    int kind = file_kind_raw;              // the kind the view takes (numeric text loads as raw)
    int raw_result = 0;                    // raw loads: load_whole, load_truncated or load_paged
    // Images: a bad line or a record beyond the buffer left part of the file out, so
    // saving over the file would lose that part.
    bool partial = false;
    std::string header;                    // S-record: the S0 text
    std::vector<tarno::misc::rom_range> ranges; // images: the ranges the file filled
    tarno::misc::rom_start start;               // images: the start address the file gave
};

class data_file_reader {
public:
    data_file_reader(tarno::xdata::XDtMem& memory, tarno::xdata::XDtMap& mapped, file_prompt& prompt);

    // --- settings
    rom_read_settings rom;
    std::FILE* detect_output = stdout; // where the guessed format is reported

    // --- the one loading road
    // With detection: S-record, Intel HEX and raw bytes, each tried quietly (an image
    // taken with records left out beyond the buffer still shows 29), and "detect %s
    // format." printed. The buffer grows for the file's size before the image readers
    // run, and only for a file whose first line is an image's: a raw file opened
    // read-only is shown through its mapping and leaves the buffer as it was. Without: the
    // reader of `kind`. On failure the memory buffer is left empty at its capacity
    // with an empty journal. No exception leaves it: running out of memory is a
    // failed load.
    bool Read(const char* path, bool detect, int kind, bool read_only, loaded_data& out);

    // --- single readers
    bool ReadRawFile(const char* path, bool read_only, loaded_data& out);
    // Quiet (not interactive): a guess. It shows no message, except 29 when it takes
    // an image whose records beyond the buffer were left out (not masked into it).
    bool ReadSRecordFile(const char* path, bool quiet, loaded_data& out);
    bool ReadIntelHexFile(const char* path, bool quiet, loaded_data& out);
    bool ReadRomFile(tarno::misc::CRomData& reader, const char* path, bool interactive, loaded_data& out);
    bool ReadNumericText(const char* path, loaded_data& out);

    // --- the memory buffer
    // Grows the buffer for a file of that size (it never shrinks here). When the
    // larger buffer cannot be had, the old capacity stays and the file is cut.
    void GrowFor(unsigned long long file_size);
    // File > Open's room for the file before the reader of `kind` runs: by the
    // same rule as the guess, the buffer grows for an image only when the file's
    // first line is an image's, and for numeric text. Raw bytes need none here: read
    // for editing the raw reader makes its own, read-only they are shown through
    // the mapping and leave the buffer as it was.
    void GrowToOpen(const char* path, int kind);
    unsigned GetCapacity() const;
    // Empty at the current capacity with an empty journal.
    void ResetMemory();

private:
    bool ReadKind(const char* path, bool detect, int kind, bool read_only, loaded_data& out);

    tarno::xdata::XDtMem& memory_;
    tarno::xdata::XDtMap& mapped_;
    file_prompt& prompt_;
};

// How many of `count` loaded ranges are marked or highlighted under DiffLimit
// (0: all; else the ranges with index up to the limit).
size_t loaded_ranges_shown(size_t count, unsigned diff_limit);

// The S-record header as the view keeps it: at most 263 bytes, never ending in the
// first byte of a double-byte character.
std::string limit_header_text(const std::string& text);

} // namespace dovra
