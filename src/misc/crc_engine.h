// Cyclic redundancy check of any width from 1 to 32 bits with free parameters:
// truncated polynomial, initial remainder (direct or non-direct form), final XOR
// value and reflection of input bytes and of the result.
#pragma once
#include "misc/crc_fold.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarno {
namespace misc {

class crc_engine {
public:
    crc_engine();

    // --- set-up
    // Stores and checks the parameters; false with error_text() set when one is
    // invalid. May be called again at any time.
    bool setup(uint32_t width, uint32_t polynomial, uint32_t initial_remainder, uint32_t final_xor,
               bool reflect_input, bool reflect_output, bool direct);
    // Empty after a successful set-up, else the reason the parameters were refused.
    const std::string& error_text() const { return error_text_; }

    // --- computing
    // CRC of the bytes under the last successful set-up; 0 when no set-up has
    // succeeded since the last refused one.
    uint32_t compute(const void* data, size_t length) const;

    // --- parameters as set up
    uint32_t width() const { return width_; }
    uint32_t polynomial() const { return polynomial_; }
    uint32_t initial_remainder() const { return initial_remainder_; }
    uint32_t final_xor() const { return final_xor_; }
    bool reflect_input() const { return reflect_input_; }
    bool reflect_output() const { return reflect_output_; }
    bool direct() const { return direct_; }
    uint32_t mask() const { return mask_; }
    uint32_t top_bit() const { return top_bit_; }
    // The initial remainder in non-direct form.
    uint32_t register_start() const { return register_start_; }

private:
    void build_tables();
    // Runs the table form over the bytes from the register c in the tables' alignment.
    uint32_t run_tables(uint32_t c, const unsigned char* p, size_t length) const;

    std::string error_text_;
    uint32_t width_ = 0;
    uint32_t polynomial_ = 0;
    bool direct_ = false;
    uint32_t initial_remainder_ = 0;
    uint32_t final_xor_ = 0;
    bool reflect_input_ = false;
    bool reflect_output_ = false;
    uint32_t mask_ = 0;
    uint32_t top_bit_ = 0;
    uint32_t register_start_ = 0;

    // Table-driven form of the same CRC: the register runs either right-aligned
    // and bit-reversed (reflected input) or left-aligned in 32 bits, eight bytes
    // per step through eight tables.
    bool ready_ = false;
    uint32_t table_start_ = 0;
    uint32_t table_[8][256];
    // Long inputs are folded first where the processor has carry-less multiplication.
    crc_fold_constants fold_;
};

} // namespace misc
} // namespace tarno
