// Intel HEX images: data records with segment (02) and linear (04) bases on reading;
// data, base and end-of-file records on writing.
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
    // the base records they need, then the end-of-file record. title is not used.
    bool Write(const char* path, const char* title, const std::vector<rom_range>* ranges,
               const xdata::XDtBase& data, uint32_t address_offset, bool write_all, uint8_t fill_byte) override;

protected:
    int parse_current() override;
    const char* parse_record_fast(const char* p, const char* end) override;

private:
    uint32_t segment_base_ = 0;
    uint32_t linear_base_ = 0;
};

} // namespace misc
} // namespace tarno
