// Dialog data exchange of a count field (columns, group size): a decimal number
// of at least 1.
#pragma once

class CDataExchange;

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Saving a value below 1 shows IDS_HV_NUMBER_AT_LEAST_1, puts the focus on the
// field and fails the exchange; the member keeps its value.
void DDX_Count(CDataExchange* dx, int id, int& value);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
