/*
 * Works out a fill before any data changes. plan_fill decides whether the range replaces selected
 * bytes or is inserted, and whether the result fits the capacity. fill_bytes then writes the n
 * bytes of the chosen kind.
 */
#include "app/tools/fill_plan.h"

#include <algorithm>

namespace dovra {

void fill_bytes(int kind, unsigned char byte, unsigned char* out, size_t n, const std::function<int()>& next_random)
{
    switch (kind) {
    case fill_random:
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(next_random() & 0xFF);
        break;
    case fill_increment:
        // Wraps modulo 256: byte 0xFE with n 4 gives FE FF 00 01, and decrement from 0x01 gives 01
        // 00 FF FE.
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(byte + i);
        break;
    case fill_decrement:
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(byte - i);
        break;
    default:
        // fill_fixed and any unknown kind both give n copies of byte.
        std::fill(out, out + n, byte);
        break;
    }
}

bool plan_fill(unsigned start, unsigned end, bool has_selection, unsigned data_size, unsigned capacity, fill_plan& plan)
{
    // Reset first, so a refused plan carries no values from an earlier call.
    plan = fill_plan();
    if (end < start)
        return false;
    // Counted in 64 bits, so a range 0..0xFFFFFFFF counts 2^32 instead of wrapping to 0.
    plan.count = static_cast<unsigned long long>(end) - start + 1;
    plan.insert_at = start;
    unsigned long long size_after = data_size;
    if (has_selection && start < data_size) {
        plan.replace = true;
        plan.remove_first = start;
        plan.remove_last = std::min(end, data_size - 1);
        // Example: size 100, selection 90..109: bytes 90..99 go, size_after is 90 and count 20, so
        // the fill needs 110 bytes of capacity.
        size_after -= static_cast<unsigned long long>(plan.remove_last) - plan.remove_first + 1;
    }
    // Inserting past the data first pads up to start.
    unsigned long long before = std::max<unsigned long long>(start, size_after);
    return before + plan.count <= capacity;
}

} // namespace dovra
