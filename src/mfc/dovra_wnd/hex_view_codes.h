// Notification codes the hex view sends to its owner in WM_NOTIFY, and the bits
// of its edit mode.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

enum : unsigned {
    HVN_RETURN = 0,
    HVN_FOUND = 1,
    HVN_NOT_FOUND = 2,
    HVN_REPLACED = 3,
    HVN_FILE_DROPPED = 4,
    HVN_DATA_CHANGED = 5,
    HVN_JUMPED = 6,
    HVN_PAGE_CHANGED = 7,
    HVN_LOADED_TRUNCATED = 8,
    HVN_LOADED_PAGED = 9,
    HVN_CURSOR_MOVED = 10,
};

enum : unsigned {
    HVM_EDITABLE = 1,
    HVM_READONLY = 2,
    HVM_DISABLED = 4,
    HVM_NO_SEARCH = 8,
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
