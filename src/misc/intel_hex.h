// Intel HEX images: data records with segment (02) and linear (04) bases, and the
// start address of a type 03 or 05 record, on reading; data, base, start address
// and end-of-file records on writing.
#pragma once
#include "misc/rom_data.h"

namespace tarno {
namespace misc {

class CIntelHex : public CRomData {
public:
    CIntelHex();

    // --- records
    // Lines beginning with ';' are comments. The end-of-file record ends nothing:
    // later lines are still read.
    int ParseLine(const char* line) override;
    uint32_t GetSegmentBase() const { return segment_base_; }
    uint32_t GetLinearBase() const { return linear_base_; }

    // --- files
    // Data records of at most 16 bytes that start on 16-byte address boundaries, with
    // the base records they need, then the start address record (03 for a start read
    // from one, else 05) when a start address was set, then the end-of-file record.
    // title is not used.
    bool Write(const char* path, const char* title, const std::vector<rom_range>* ranges,
               const xdata::XDtBase& data, uint32_t address_offset, bool write_all, uint8_t fill_byte) override;

protected:
    int parse_current() override;
    const char* parse_record_fast(const char* p, const char* end) override;

private:
    // A type 03 or 05 record of 4 bytes gives the start address.
    void note_start_record(uint32_t type, uint32_t n, const unsigned char* bytes);

    uint32_t segment_base_ = 0;
    uint32_t linear_base_ = 0;
};

} // namespace misc
} // namespace tarno
