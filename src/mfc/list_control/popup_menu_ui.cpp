#include "mfc/list_control/popup_menu_ui.h"

#include "classlib/cmd_ui.h"
#include "classlib/wnd.h"

namespace tarno {
namespace mfc {
namespace list_control {

namespace {

// The update of a sub-menu entry, asked through the sub-menu's first command:
// its handler may tick or rename the entry, not change whether it opens.
class submenu_entry_ui : public CCmdUI {
public:
    void Enable(BOOL) override {}
};

const UINT submenu_id = static_cast<UINT>(-1);

} // namespace

void UpdatePopupMenuUI(CWnd* window, HMENU popup)
{
    if (!window || !popup)
        return;
    int count = ::GetMenuItemCount(popup);
    for (int index = 0; index >= 0 && index < count; ++index) {
        UINT id = ::GetMenuItemID(popup, index);
        if (id == 0)
            continue;
        if (id == submenu_id) {
            HMENU sub = ::GetSubMenu(popup, index);
            const UINT first = sub ? ::GetMenuItemID(sub, 0) : 0;
            if (first == 0 || first == submenu_id)
                continue;
            submenu_entry_ui state;
            state.m_pMenu = popup;
            state.m_nIndex = index;
            state.m_nIndexMax = count;
            state.m_nID = id = first;
            state.DoUpdate(window, false);
        } else {
            CCmdUI state;
            state.m_pMenu = popup;
            state.m_nIndex = index;
            state.m_nIndexMax = count;
            state.m_nID = id;
            state.DoUpdate(window, false);
        }
        // A handler may have added or removed items: step back by what was
        // removed and skip the items that carry the id just handled.
        const int now = ::GetMenuItemCount(popup);
        if (now < count)
            index -= count - now;
        if (now != count) {
            if (index < -1)
                index = -1;
            while (index + 1 < now && ::GetMenuItemID(popup, index + 1) == id)
                ++index;
            count = now;
        }
    }
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
