#include "mfc/dovra_wnd/command_insert_fit.h"

#include <cstdint>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

bool command_insert_fits(unsigned used, unsigned capacity, unsigned position, unsigned length)
{
    if (length == 0) return false;
    const std::uint64_t start = position > used ? position : used;
    return start + length <= capacity;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
