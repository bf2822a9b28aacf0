// Motorola S-record images: reading lines S0 to S3 and S5 to S9 (an S7, S8 or S9
// line's address is the start address), writing S0, S2/S3 and an end line: S8 with
// address 0, or the start address in its S7, S8 or S9 line.
#pragma once
#include "misc/rom_data.h"

namespace tarno {
namespace misc {

class CMotHex : public CRomData {
public:
    CMotHex();

    // --- records
    int ParseLine(const char* line) override;
    // Data bytes of the last S0 record read (the rest of the 256 bytes are zero).
    const unsigned char* GetHeader() const { return header_; }

    // --- files
    // A header line with the first 11 characters of title (blank-padded), S2 lines
    // below address 0x1000000 and S3 lines from there on, 16 bytes each, then the end
    // line (S8 with address 0 unless a start address was set).
    bool Write(const char* path, const char* title, const std::vector<rom_range>* ranges,
               const xdata::XDtBase& data, uint32_t address_offset, bool write_all, uint8_t fill_byte) override;

protected:
    int parse_current() override;
    const char* parse_record_fast(const char* p, const char* end) override;

private:
    unsigned char header_[256];
};

} // namespace misc
} // namespace tarno
