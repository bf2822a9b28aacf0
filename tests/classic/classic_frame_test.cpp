/*
 * Tests the classic frame that the ClassicFrameTest fixture builds. It checks how the toolbar,
 * calculator bar, status bar and splitter are stacked, how the view menu's toggles hide bars and
 * check items, how menu and toolbar prompts reach the status bar, and the toolbar's images and
 * focus routing. Each test drives the frame with sent or posted window messages or direct calls.
 * It then reads layout back through the fixture's place helper. Idle updates run only when
 * app.OnIdle is called, and posted input only when app.PumpWaitingMessages is called.
 */
#include "classic_fixture.h"

#include "classlib/cmd_ui.h"

#include <gtest/gtest.h>

namespace {

TEST_F(ClassicFrameTest, BarsLieTopDownInCreationOrderAndTheSplitterTakesTheRest)
{
    RECT client, bar, calc, status, split;
    frame.GetClientRect(&client);
    bar = place(frame.toolbar);
    calc = place(frame.calc);
    status = place(frame.status);
    split = place(frame.split);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(calc.top, bar.bottom);
    EXPECT_EQ(split.top, calc.bottom);
    EXPECT_EQ(split.bottom, status.top);
    EXPECT_EQ(status.bottom, client.bottom);
    // GetClientRect puts client.left at 0, so client.right is the full client width the splitter
    // must span.
    EXPECT_EQ(split.right - split.left, client.right);
    EXPECT_EQ(frame.GetClientPane(), &frame.split);

    // Hiding at once moves the client at once; a delayed layout waits for the idle pass.
    frame.ShowControlBar(&frame.calc, FALSE, FALSE);
    EXPECT_EQ(place(frame.split).top, bar.bottom);
    frame.ShowControlBar(&frame.calc, TRUE, TRUE);
    EXPECT_TRUE(frame.calc.IsShown());
    EXPECT_EQ(place(frame.split).top, bar.bottom);
    app.OnIdle(0);
    EXPECT_EQ(place(frame.split).top, calc.bottom);
    EXPECT_EQ(place(frame.calc).top, bar.bottom);
}

TEST_F(ClassicFrameTest, TheBarTogglesShowHideAndCheckTheirItems)
{
    struct {
        UINT command;
        CControlBar* bar;
    } toggles[] = {{ID_VIEW_TOOLBAR, &frame.toolbar}, {ID_VIEW_STATUS_BAR, &frame.status}, {ID_VIEW_CALC_BAR, &frame.calc}};
    HMENU popup = GetSubMenu(frame.GetMenu(), 0);
    for (const auto& t : toggles) {
        // WM_INITMENUPOPUP makes the frame refresh the popup's check and gray states, so each
        // GetMenuState read reflects the bar's current visibility.
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        EXPECT_TRUE(GetMenuState(popup, t.command, MF_BYCOMMAND) & MF_CHECKED) << t.command;
        EXPECT_FALSE(GetMenuState(popup, t.command, MF_BYCOMMAND) & MF_GRAYED) << t.command;
        frame.SendMessage(WM_COMMAND, t.command, 0);
        EXPECT_FALSE(t.bar->IsShown()) << t.command;
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        EXPECT_FALSE(GetMenuState(popup, t.command, MF_BYCOMMAND) & MF_CHECKED) << t.command;
    }
    // With every bar hidden the splitter fills the client.
    RECT client;
    frame.GetClientRect(&client);
    EXPECT_EQ(place(frame.split).top, 0);
    EXPECT_EQ(place(frame.split).bottom, client.bottom);
    // F6 through the message loop brings the calculator bar back.
    frame.view.SetFocus();
    // The key is posted rather than sent so that PumpWaitingMessages carries it through the
    // frame's message loop; lParam 1 is a repeat count of one.
    PostMessageA(frame.view.m_hWnd, WM_KEYDOWN, VK_F6, 1);
    app.PumpWaitingMessages();
    EXPECT_TRUE(frame.calc.IsShown());
    EXPECT_EQ(place(frame.split).top, place(frame.calc).bottom);
}

TEST_F(ClassicFrameTest, MenuAndPointedButtonPromptsGoToTheStatusBarAndTheIdleTextFollows)
{
    std::string idle = static_cast<const char*>(CFrameWnd::GetCommandPrompt(AFX_IDS_IDLEMESSAGE));
    HMENU popup = GetSubMenu(frame.GetMenu(), 0);
    // frame.prompts gathers the prompt ids in the order they are shown, so clearing it leaves only
    // this section's prompts for the comparison below.
    frame.prompts.clear();
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_VIEW_CALC_BAR, MF_HILITE), reinterpret_cast<LPARAM>(popup));
    EXPECT_EQ(std::string(frame.status.GetPaneText(0)), std::string(CFrameWnd::GetCommandPrompt(ID_VIEW_CALC_BAR)));
    // A MENUSELECT with flags 0xFFFF and no menu handle means the menu has closed, which brings
    // back the idle prompt.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(frame.prompts, (std::vector<UINT>{ID_VIEW_CALC_BAR, AFX_IDS_IDLEMESSAGE}));
    EXPECT_EQ(std::string(frame.status.GetPaneText(0)), idle);

    // The pointer over the second button, over the same button again, over a
    // separator, over the third, then out of the bar.
    frame.prompts.clear();
    // The pointer is moved to the item's centre, so an item spanning x 24 to 48 gets x 36.
    auto over = [&](int index) {
        RECT r;
        frame.toolbar.GetItemRect(index, &r);
        frame.toolbar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
    over(1);
    EXPECT_EQ(std::string(frame.status.GetPaneText(0)), std::string(CFrameWnd::GetCommandPrompt(ID_TEST_OPEN)));
    over(1);
    over(3);
    over(4);
    frame.toolbar.SendMessage(WM_MOUSELEAVE);
    // Trace of the expected ids: index 1 gives OPEN; repeating index 1 adds nothing; the separator
    // at 3 gives the idle text; index 4 gives CUT; leaving the bar gives the idle text again.
    EXPECT_EQ(frame.prompts, (std::vector<UINT>{ID_TEST_OPEN, AFX_IDS_IDLEMESSAGE, ID_TEST_CUT, AFX_IDS_IDLEMESSAGE}));
    EXPECT_EQ(std::string(frame.status.GetPaneText(0)), idle);

    // The tooltip is the text after the line break.
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = frame.toolbar.m_hWnd;
    info.hdr.idFrom = ID_TEST_CUT;
    info.hdr.code = TTN_GETDISPINFOA;
    // The frame answers the toolbar's tooltip request by filling info.lpszText in place.
    frame.SendMessage(WM_NOTIFY, ID_TEST_CUT, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::string(info.lpszText), std::string(CFrameWnd::GetCommandTip(ID_TEST_CUT)));
    EXPECT_FALSE(std::string(info.lpszText).empty());
}

TEST_F(ClassicFrameTest, ColourButtonsKeepTheirStatesAndTheFocusReachesTheActivePane)
{
    const auto& images = frame.toolbar.Images();
    EXPECT_EQ(ImageList_GetImageCount(images.m_normal), 9);
    EXPECT_EQ(ImageList_GetImageCount(images.m_hot), 9);
    EXPECT_EQ(ImageList_GetImageCount(images.m_disabled), 9);
    EXPECT_EQ(frame.toolbar.GetButtonSize().cx, 24);
    EXPECT_EQ(frame.toolbar.GetButtonSize().cy, 23);
    // The idle pass updates each button's enabled state from whether a handler exists.
    app.OnIdle(0);
    EXPECT_TRUE(frame.toolbar.IsButtonEnabled(ID_TEST_NEW));
    EXPECT_FALSE(frame.toolbar.IsButtonEnabled(ID_TEST_CUT)); // nobody handles it

    frame.SetFocus();
    EXPECT_EQ(GetFocus(), frame.view.m_hWnd);
    // With the second pane made active, the frame's SetFocus must pass the focus to that pane
    // instead of the view.
    frame.split.SetActivePane(false);
    frame.SetFocus();
    EXPECT_EQ(GetFocus(), frame.second.m_hWnd);
}

} // namespace
