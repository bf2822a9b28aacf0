/*
 * Tests UpdatePopupMenuUI, which walks a popup menu and runs the target window's
 * ON_UPDATE_COMMAND_UI handlers for its items. menu_target provides one handler per case:
 * enabling, disabling, checking, renaming a sub-menu's first item, deleting its own item, and
 * counting calls. Items without a handler keep the state they were created with. The walk must
 * also cope with a handler that removes the very item being updated.
 */
#include "../control_host.h"
#include "classlib/cmd_ui.h"
#include "mfc/list_control/popup_menu_ui.h"

using namespace tarno::mfc::list_control;

namespace {

// The IDs run consecutively from 500; ID_NOBODY and ID_GRAYED_NOBODY have no entry in the message
// map.
enum : UINT { ID_ON = 500, ID_OFF, ID_CHECKED, ID_NOBODY, ID_GRAYED_NOBODY, ID_SUB_FIRST, ID_SUB_SECOND, ID_SHRINK, ID_AFTER };

class menu_target : public CWnd {
public:
    HMENU popup = nullptr;
    // Counts OnUpdateAfter calls, to show that the item after the deleted one is updated exactly
    // once.
    int after_updates = 0;

protected:
    void OnUpdateOn(CCmdUI* cmd) { cmd->Enable(TRUE); }
    void OnUpdateOff(CCmdUI* cmd) { cmd->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* cmd) { cmd->SetCheck(1); }
    void OnUpdateSubFirst(CCmdUI* cmd)
    {
        cmd->Enable(FALSE);
        cmd->SetText("renamed");
    }
    // Removes itself: the loop must neither skip nor repeat the next item.
    void OnUpdateShrink(CCmdUI* cmd) { DeleteMenu(cmd->m_pMenu, ID_SHRINK, MF_BYCOMMAND); }
    void OnUpdateAfter(CCmdUI* cmd)
    {
        ++after_updates;
        cmd->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(menu_target, CWnd)
    ON_UPDATE_COMMAND_UI(ID_ON, OnUpdateOn)
    ON_UPDATE_COMMAND_UI(ID_OFF, OnUpdateOff)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_SUB_FIRST, OnUpdateSubFirst)
    ON_UPDATE_COMMAND_UI(ID_SHRINK, OnUpdateShrink)
    ON_UPDATE_COMMAND_UI(ID_AFTER, OnUpdateAfter)
END_MESSAGE_MAP()

std::string item_text(HMENU menu, int position)
{
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

} // namespace

TEST(UpdatePopupMenuUI, RunsHandlersAndLeavesOtherItemsAsDefined)
{
    menu_target target;
    // The target is created as a hidden child of the shared host window.
    target.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, list_test::shared_host().GetSafeHwnd(), nullptr);

    HMENU popup = CreatePopupMenu();
    // ID_ON starts grayed, so its handler's Enable(TRUE) shows in the result.
    AppendMenuA(popup, MF_STRING | MF_GRAYED, ID_ON, "on");
    AppendMenuA(popup, MF_STRING, ID_OFF, "off");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, ID_CHECKED, "checked");
    AppendMenuA(popup, MF_STRING, ID_NOBODY, "nobody");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, ID_GRAYED_NOBODY, "grayed nobody");
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, ID_SUB_FIRST, "first");
    AppendMenuA(sub, MF_STRING, ID_SUB_SECOND, "second");
    // The sub-menu is entry 6, counting the separator; the handler belongs to its first item.
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    AppendMenuA(popup, MF_STRING, ID_SHRINK, "shrink");
    AppendMenuA(popup, MF_STRING, ID_AFTER, "after");

    UpdatePopupMenuUI(&target, popup);

    EXPECT_FALSE(GetMenuState(popup, ID_ON, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(popup, ID_OFF, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(popup, ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED);
    // Items with no handler keep their creation state, whether enabled or grayed.
    EXPECT_FALSE(GetMenuState(popup, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(popup, ID_GRAYED_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    // The sub-menu entry takes its first item's text but still opens.
    EXPECT_FALSE(GetMenuState(popup, 6, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ("renamed", item_text(popup, 6));
    // Inside the sub-menu, the first item is still enabled despite its handler's Enable(FALSE).
    EXPECT_FALSE(GetMenuState(sub, ID_SUB_FIRST, MF_BYCOMMAND) & MF_GRAYED);
    // The shrinking handler removed its item; the next one was updated once.
    EXPECT_EQ(8, GetMenuItemCount(popup));
    EXPECT_EQ(1, target.after_updates);
    EXPECT_TRUE(GetMenuState(popup, ID_AFTER, MF_BYCOMMAND) & MF_CHECKED);

    // Destroying the popup also destroys the sub-menu attached to it.
    DestroyMenu(popup);
    target.DestroyWindow();
}
