// Writing the view's data as raw bytes, S-record or Intel HEX, optionally only the
// marked ranges.
#pragma once
#include "misc/rom_range.h"

#include <string>
#include <vector>

namespace tarno {
namespace xdata {
class XDtBase;
}
} // namespace tarno

namespace dovra {

class file_prompt;

// How an image is written: what Save As asked, and the start address the document
// came with.
struct rom_save_settings {
    std::string header;          // S-record: the S0 text
    unsigned offset = 0;         // added to every written address
    bool write_fill = false;     // also write records that hold only the fill byte
    unsigned char fill_byte = 0; // DefaultFillData
    tarno::misc::rom_start start; // written back in the format's own record
};

// Writes data to path as `kind`. For images with marks (ranges in any order, each
// from its smaller to its larger end) the user chooses with 59407 between the marked
// ranges and the whole data; chosen ranges are written whole, every byte, as far as
// the data goes (marks holding no byte of it fail the save before any file is
// made), while a whole-data save leaves out lines of the fill byte unless
// write_fill is set. Empty
// data saves as an empty raw file; a mapped file in windows is copied whole. Failure
// shows 59395. Success on editable data marks its journal saved, unless only ranges
// were written: edits outside them are in no file, so the data stays modified.
bool write_data_file(const char* path, int kind, tarno::xdata::XDtBase& data,
                     const std::vector<tarno::misc::rom_range>& marks, const rom_save_settings& settings,
                     file_prompt& prompt);

// The save offset Save As may use: 0 (with corrected set) when the data would end
// beyond the capacity.
unsigned checked_save_offset(unsigned size, unsigned offset, unsigned capacity, bool& corrected);

} // namespace dovra
