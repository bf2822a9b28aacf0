/*
 * Checks whether inserted bytes fit a buffer of fixed capacity, both for a plain insert and for a
 * paste over a selection, before anything is deleted.
 */
#include "mfc/dovra_wnd/command_insert_fit.h"

#include <cstdint>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

bool command_insert_fits(unsigned used, unsigned capacity, unsigned position, unsigned length)
{
    if (length == 0) return false;
    // The sum is taken in 64 bits so that start + length cannot wrap for positions near the
    // unsigned limit.
    const std::uint64_t start = position > used ? position : used;
    return start + length <= capacity;
}

bool command_paste_fits(unsigned used, unsigned capacity, bool selection, unsigned first, unsigned last,
                        unsigned cursor, unsigned length, unsigned& position)
{
    position = cursor;
    if (!selection) return command_insert_fits(used, capacity, position, length);
    if (first > last) {
        const unsigned t = first;
        first = last;
        last = t;
    }
    position = first;
    unsigned removed = 0;
    // Only selected bytes inside the data count: with used 10 and a selection of 8..20, bytes 8..9
    // are removed, which is two bytes.
    if (first < used) removed = (last < used ? last : used - 1) - first + 1;
    return command_insert_fits(used - removed, capacity, position, length);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
