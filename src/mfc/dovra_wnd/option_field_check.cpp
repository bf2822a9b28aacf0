#include "mfc/dovra_wnd/option_field_check.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

bool option_count_valid(long long value) { return value >= 1 && value <= 0x7FFFFFFF; }

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
