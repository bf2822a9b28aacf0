/*
 * Exchanges a count field with its edit control. On save, a value outside 1..0x7FFFFFFF fails the
 * exchange and leaves the member unchanged.
 */
#include "mfc/dovra_wnd/option_count_exchange.h"

#include "classlib/data_exchange.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/option_field_check.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

void DDX_Count(CDataExchange* dx, int id, int& value)
{
    // Reading into a copy keeps value untouched when DDX_Text fails or the check refuses.
    int read = value;
    DDX_Text(dx, id, read);
    if (!dx->m_bSaveAndValidate || dx->failed()) return;
    if (!option_count_valid(read)) {
        dx->PrepareEditCtrl(id);
        data_exchange_message(dx, IDS_HV_NUMBER_AT_LEAST_1);
        dx->Fail();
        return;
    }
    value = read;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
