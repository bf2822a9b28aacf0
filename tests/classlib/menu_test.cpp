/*
 * Tests menus, accelerators and the common dialogs. A popup window with command and update
 * handlers owns a context menu; when the menu opens, its popup handler runs the update handlers,
 * records every item's state and the paste text, and cancels the menu so TrackPopupMenu returns
 * without user input. The accelerator test sets Ctrl in the thread's keyboard state and feeds key
 * messages to a loaded table. The file dialog's filter conversion and a colour dialog closed by a
 * timer end the file.
 */
#include "classlib/accelerator_table.h"
#include "classlib/cmd_ui.h"
#include "classlib/color_dialog.h"
#include "classlib/file_dialog.h"
#include "classlib/menu.h"
#include "classlib/wnd.h"
#include "test_resource.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class CMenuOwner : public CWnd {
public:
    std::string ran;
    // One slot for each of the context menu's seven items, filled by position in OnInitMenuPopup.
    UINT states[7] = {};
    CString paste_text;
    bool cut_enabled = false;

protected:
    void OnCut() { ran += "cut;"; }
    void OnCopy() { ran += "copy;"; }
    void OnPaste() { ran += "paste;"; }
    void OnUpdateCut(CCmdUI* ui) { ui->Enable(cut_enabled); }
    void OnUpdatePaste(CCmdUI* ui) { ui->SetText("\x93\x5C\x82\xE8\x95\x74\x82\xAF\x82\x51"); }  // 貼り付け2
    // Called for each id from VIEW_A to VIEW_B, and only VIEW_A gets the radio mark.
    void OnUpdateView(CCmdUI* ui) { ui->SetRadio(ui->m_nID == ID_TEST_VIEW_A); }
    void OnInitMenuPopup(CMenu* popup, UINT, BOOL)
    {
        // The update pass runs before the states are read, so the recorded states show the
        // handlers' results.
        CCmdUI::UpdateMenu(this, *popup, true);
        for (int i = 0; i < 7; ++i)
            states[i] = popup->GetMenuState(i, MF_BYPOSITION);
        paste_text = popup->GetMenuString(2, MF_BYPOSITION);
        // The posted WM_CANCELMODE closes the menu once its loop runs, so the test never waits on
        // input.
        PostMessage(WM_CANCELMODE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_TEST_CUT, OnCut)
    ON_COMMAND(ID_TEST_COPY, OnCopy)
    ON_COMMAND(ID_TEST_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_TEST_CUT, OnUpdateCut)
    ON_UPDATE_COMMAND_UI(ID_TEST_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEST_VIEW_A, ID_TEST_VIEW_B, OnUpdateView)
END_MESSAGE_MAP()

} // namespace

TEST(MenuTest, ContextMenuShowsTheUpdateStates)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), "_CONTEXT_");
    CMenu popup;
    popup.Attach(menu.GetSubMenu(0));
    EXPECT_EQ(popup.GetMenuItemCount(), 7);
    SetForegroundWindow(owner.m_hWnd);
    // TPM_RETURNCMD returns the chosen command instead of sending it, so the cancelled menu runs
    // no handler.
    popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 10, 10, &owner);
    popup.Detach();

    EXPECT_TRUE(owner.states[0] & MF_GRAYED);        // cut: its update handler disables it
    EXPECT_FALSE(owner.states[1] & MF_GRAYED);       // copy: no update handler, has a command handler
    EXPECT_EQ(owner.paste_text, "\x93\x5C\x82\xE8\x95\x74\x82\xAF\x82\x51");
    EXPECT_TRUE(owner.states[3] & MF_SEPARATOR);
    EXPECT_TRUE(owner.states[4] & MF_CHECKED);       // view A: radio, on
    EXPECT_FALSE(owner.states[5] & MF_CHECKED);      // view B: radio, off
    EXPECT_TRUE(owner.states[6] & MF_GRAYED);        // nobody handles it
    MENUITEMINFOA info = {sizeof info, MIIM_FTYPE};
    GetMenuItemInfoA(menu.GetSubMenu(0), 4, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
}

TEST(MenuTest, AcceleratorRunsOnlyEnabledCommands)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CAcceleratorTable table;
    ASSERT_TRUE(table.Load(IDR_TEST_ACCEL));
    // Ctrl+X / Ctrl+C as the message loop would see them.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    for (WPARAM key : {WPARAM('X'), WPARAM('C')}) {
        MSG message = {owner.m_hWnd, WM_KEYDOWN, key, 1};
        // Translate reports a match even for a disabled command: Ctrl+X runs nothing while cut is
        // disabled, and Ctrl+C runs copy.
        EXPECT_TRUE(table.Translate(owner.m_hWnd, &message));
    }
    owner.cut_enabled = true;
    MSG again = {owner.m_hWnd, WM_KEYDOWN, 'X', 1};
    table.Translate(owner.m_hWnd, &again);
    // Ctrl is released so later tests do not see it held down.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(owner.ran, "copy;cut;");
}

TEST(CommonDialogTest, FileFilterBecomesTheSystemList)
{
    std::string f = CFileDialog::system_filter("All files(*.*)|*.*||");
    // Each bar becomes a NUL and the trailing pair ends the list with two NULs; the length 20
    // keeps the embedded NULs in the expected string.
    EXPECT_EQ(f, std::string("All files(*.*)\0*.*\0\0", 20));
    // A double-byte character whose trail byte is '|' (0x7C) is kept whole.
    f = CFileDialog::system_filter("\x83\x7C|*.x");
    EXPECT_EQ(f, std::string("\x83\x7C\0*.x\0\0", 8));
    // A null filter gives an empty string.
    EXPECT_TRUE(CFileDialog::system_filter(nullptr).empty());
}

namespace {

BOOL CALLBACK find_dialog_of_thread(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Only a visible window of the standard dialog class counts; returning FALSE stops the
    // enumeration at the first one.
    if (lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK press_ok(HWND, UINT, UINT_PTR id, DWORD)
{
    // The colour dialog is this thread's only visible dialog at this point (a
    // dialog of another program on the desktop is none of this test's business).
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_dialog_of_thread, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) {
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        // The timer keeps firing every 100 ms until a dialog is found, and stops once OK is
        // posted.
        KillTimer(nullptr, id);
    }
}

} // namespace

TEST(CommonDialogTest, ColourDialogStartsOnItsColourAndKeepsCustomColours)
{
    COLORREF shared[16] = {RGB(1, 2, 3)};
    CColorDialog dialog(RGB(255, 0, 0), CC_ANYCOLOR);
    dialog.m_cc.lpCustColors = shared;
    // DoModal blocks in the dialog's own loop, so a thread timer dispatched by that loop is what
    // presses OK.
    SetTimer(nullptr, 0, 100, press_ok);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
    // The custom colour array is handed to the dialog, so its first entry must come back
    // unchanged.
    EXPECT_EQ(shared[0], RGB(1, 2, 3));
}
