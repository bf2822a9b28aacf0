/*
 * Tests a docking frame window loaded from IDR_TEST_FRAME. Its create handler builds a child view,
 * a toolbar and a two-pane status bar, and each test drives the frame by sending it commands,
 * keys, menu and notify messages. Commands reach the active view before the frame. An extra
 * accelerator table is tried before the frame's own. Idle passes and menu popups ask the update
 * handlers for each command's enabled state. The fixture loads the frame before each test and
 * destroys it after, draining the queue so a leftover quit message cannot stop the next test's
 * loop.
 */
#include "classlib/cmd_ui.h"
#include "classlib/docking_pane.h"
#include "classlib/frame_wnd.h"
#include "classlib/status_bar.h"
#include "classlib/toolbar.h"
#include "classlib/win_app.h"
#include "test_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The sources are UTF-8; the windows hold code page 932.
std::string sjis(const char* utf8)
{
    // The fixed buffers hold at most 255 wide characters plus the terminator, so only short
    // literals are passed in.
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
    char out[512] = {};
    // Code page 932 can need two bytes per character, so the output buffer is twice the wide
    // buffer's count.
    WideCharToMultiByte(932, 0, wide, -1, out, sizeof out, nullptr, nullptr);
    return out;
}

// The view takes cut and decides whether paste may run; the frame takes copy,
// paste and the second table's command.
class CTestView : public CWnd {
public:
    // Points at the frame's log string and is set in the frame's OnCreate; OnCut dereferences it,
    // so no cut command may reach the view before then.
    std::string* ran = nullptr;
    // Read by OnUpdatePaste at every update pass, so a change takes effect at the next idle pass,
    // menu popup or routed command.
    bool paste_ok = false;

protected:
    void OnCut() { *ran += "view-cut;"; }
    // The view has no paste command handler, so paste's enabled state comes from paste_ok alone,
    // and once enabled the command falls through to the frame.
    void OnUpdatePaste(CCmdUI* ui) { ui->Enable(paste_ok); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CWnd)
    ON_COMMAND(ID_TEST_CUT, OnCut)
    ON_UPDATE_COMMAND_UI(ID_TEST_PASTE, OnUpdatePaste)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWndEx {
public:
    std::string ran;
    CTestView view;
    CMFCToolBar toolbar;
    CMFCStatusBar status;

    // first_keys_ is tried before the base class, so a key in both tables runs first_keys_'s
    // command; a translated key returns TRUE and is not dispatched further.
    BOOL PreTranslateMessage(MSG* message) override
    {
        if (first_keys_.Translate(m_hWnd, message))
            return TRUE;
        return CFrameWndEx::PreTranslateMessage(message);
    }

protected:
    // The view is created, given the log pointer and made active before the bars are added. Any
    // failure returns -1, which makes window creation fail and the fixture's LoadFrame assertion
    // fail.
    int OnCreate(LPCREATESTRUCTA cs)
    {
        if (CFrameWndEx::OnCreate(cs) == -1)
            return -1;
        first_keys_.Load(IDR_TEST_FRAME_FIRST_KEYS);
        view.ran = &ran;
        // The view starts with an empty rectangle; the frame's layout later sizes it to the band
        // between toolbar and status bar.
        RECT empty = {0, 0, 0, 0};
        if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, this, AFX_IDW_PANE_FIRST))
            return -1;
        SetActiveView(&view);
        if (!toolbar.CreateEx(this) || !toolbar.LoadToolBar(IDR_TEST_FRAME))
            return -1;
        if (!status.Create(this))
            return -1;
        // Both panes stretch, and their widths 300 and 150 set each pane's share of the bar, so a
        // 600-pixel bar puts the first edge near 400.
        const UINT panes[2] = {0, 0};
        status.SetIndicators(panes, 2);
        status.SetPaneInfo(0, 0, SBPS_STRETCH, 300);
        status.SetPaneInfo(1, 0, SBPS_STRETCH, 150);
        AddControlBar(&toolbar);
        AddControlBar(&status);
        return 0;
    }
    void OnCopy() { ran += "frame-copy;"; }
    void OnCut() { ran += "frame-cut;"; }
    void OnPaste() { ran += "frame-paste;"; }
    void OnViewA() { ran += "frame-view-a;"; }

    // Loaded in OnCreate and consulted by PreTranslateMessage ahead of the frame's own
    // accelerators.
    CAcceleratorTable first_keys_;
    DECLARE_MESSAGE_MAP()
};

// The frame also handles cut, but the view is routed first, so frame-cut never appears in these
// tests' logs.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_COPY, OnCopy)
    ON_COMMAND(ID_TEST_CUT, OnCut)
    ON_COMMAND(ID_TEST_PASTE, OnPaste)
    ON_COMMAND(ID_TEST_VIEW_A, OnViewA)
END_MESSAGE_MAP()

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LoadFrame runs OnCreate; the fixed 640 by 480 size gives the layout test a known client
        // area.
        ASSERT_TRUE(frame.LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
        // Making the frame the main window ties the app's loop to it; the last test relies on
        // destroying the frame clearing m_pMainWnd.
        app.m_pMainWnd = &frame;
        app.PumpWaitingMessages();
    }
    void TearDown() override
    {
        // A test may already have destroyed the frame, so only a live window is destroyed here.
        if (frame.m_hWnd)
            frame.DestroyWindow();
        // The main window's end posts WM_QUIT: take it so later tests' loops run.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // SendMessage runs the command before returning, so the log can be checked right after.
    void command(UINT id) { frame.SendMessage(WM_COMMAND, id, 0); }
    void key(UINT vk)
    {
        // The key is posted, not sent, so it goes through the app's pump and the frame's
        // PreTranslateMessage; a sent message would skip accelerator translation.
        PostMessageA(frame.view.m_hWnd, WM_KEYDOWN, vk, 1);
        app.PumpWaitingMessages();
    }
    std::string pane(int index) { return static_cast<const char*>(frame.status.GetPaneText(index)); }

    // Declared before the frame, so the frame is destroyed first.
    CWinAppEx app;
    CTestFrame frame;
};

} // namespace

// Cut runs only in the view, and copy, with no view handler, reaches the frame. Paste is disabled
// while paste_ok is false, so the first paste logs nothing.
TEST_F(FrameTest, CommandsGoToTheViewFirstThenTheFrameAndOnlyWhileEnabled)
{
    command(ID_TEST_CUT);
    command(ID_TEST_COPY);
    command(ID_TEST_PASTE);
    EXPECT_EQ(frame.ran, "view-cut;frame-copy;");
    frame.view.paste_ok = true;
    command(ID_TEST_PASTE);
    EXPECT_EQ(frame.ran, "view-cut;frame-copy;frame-paste;");
    // The window text is in code page 932, so the UTF-8 literal is converted before comparing.
    EXPECT_EQ(std::string(frame.GetWindowText()), sjis("テスト フレーム"));
}

TEST_F(FrameTest, KeysGoThroughTheFirstTableBeforeTheFramesOwn)
{
    key(VK_F5); // in both tables: the first one wins
    key(VK_F6); // only in the frame's table, handled by the view
    // F5 logs the view-a command from the first table, then F6's cut is taken by the view before
    // the frame.
    EXPECT_EQ(frame.ran, "frame-view-a;view-cut;");
}

TEST_F(FrameTest, IdlePassesAndMenusTakeTheCommandStates)
{
    // OnIdle runs each toolbar button's update handlers: paste stays disabled while paste_ok is
    // false even though the frame handles it, and a command no window handles is disabled.
    app.OnIdle(0);
    EXPECT_TRUE(frame.toolbar.IsButtonEnabled(ID_TEST_CUT));
    EXPECT_TRUE(frame.toolbar.IsButtonEnabled(ID_TEST_COPY));
    EXPECT_FALSE(frame.toolbar.IsButtonEnabled(ID_TEST_PASTE));
    EXPECT_FALSE(frame.toolbar.IsButtonEnabled(ID_TEST_NOBODY)); // nobody handles it
    frame.view.paste_ok = true;
    app.OnIdle(0);
    EXPECT_TRUE(frame.toolbar.IsButtonEnabled(ID_TEST_PASTE));

    frame.view.paste_ok = false;
    // WM_INITMENUPOPUP runs the same update handlers on the first popup's items; paste_ok is reset
    // first so paste is expected greyed.
    HMENU popup = GetSubMenu(frame.GetMenu(), 0);
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(GetMenuState(popup, ID_TEST_CUT, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(popup, ID_TEST_PASTE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(popup, ID_TEST_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(FrameTest, ToolbarButtonsComeFromTheResourceWithTheirTooltips)
{
    // The resource gives five slots, and the separator among them has id 0.
    ASSERT_EQ(frame.toolbar.GetCount(), 5);
    const UINT expected[5] = {ID_TEST_CUT, ID_TEST_COPY, 0, ID_TEST_PASTE, ID_TEST_NOBODY};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame.toolbar.GetItemID(i), expected[i]) << i;

    struct {
        UINT id;
        const char* tip;
    } cases[] = {{ID_TEST_COPY, "コピー"}, {ID_TEST_CUT, "切り取り"}, {ID_TEST_PASTE, ""}};
    for (const auto& c : cases) {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = frame.toolbar.m_hWnd;
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_GETDISPINFOA;
        // The frame answers the toolbar's TTN_GETDISPINFOA by filling lpszText for the button id
        // in hdr.idFrom.
        frame.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::string(info.lpszText), sjis(c.tip)) << c.id;
    }
}

TEST_F(FrameTest, TheStatusBarShowsMenuPromptsAndTheIdleTextWhenTheMenuCloses)
{
    HMENU popup = GetSubMenu(frame.GetMenu(), 0);
    // Highlighting an item puts that command's prompt in pane 0.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_COPY, MF_HILITE), reinterpret_cast<LPARAM>(popup));
    EXPECT_EQ(pane(0), sjis("選択範囲をコピーします"));
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_PASTE, MF_HILITE), reinterpret_cast<LPARAM>(popup));
    EXPECT_EQ(pane(0), sjis("貼り付けます"));
    // Flags of 0xFFFF with no menu handle mean the menu closed, which restores the idle text.
    frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(pane(0), sjis("レディ"));
    // What the control itself shows.
    char shown[64] = {};
    // SB_GETTEXTA reads the control itself, showing that the bar's stored text and the visible
    // text agree.
    frame.status.SendMessage(SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(std::string(shown), sjis("レディ"));
}

TEST_F(FrameTest, BarsTakeTheirEdgesAndTheViewTheRest)
{
    RECT client, bar, status, view;
    frame.GetClientRect(&client);
    frame.toolbar.GetWindowRect(&bar);
    frame.status.GetWindowRect(&status);
    frame.view.GetWindowRect(&view);
    frame.ScreenToClient(&bar);
    frame.ScreenToClient(&status);
    frame.ScreenToClient(&view);
    // The toolbar sits at the top and the status bar at the bottom, and the view fills exactly the
    // band between them across the full width.
    EXPECT_EQ(bar.top, 0);
    EXPECT_GT(bar.bottom, 16);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.bottom - status.top, 10);
    EXPECT_EQ(view.top, bar.bottom);
    EXPECT_EQ(view.bottom, status.top);
    EXPECT_EQ(view.right - view.left, client.right);

    // Two stretching panes share the width as 300 : 150.
    std::vector<int> edges = frame.status.GetPaneEdges();
    ASSERT_EQ(edges.size(), 2u);
    int width = client.right;
    EXPECT_NEAR(edges[0], width * 2 / 3, 2);
    // The last stretching pane's edge is -1, meaning it runs to the bar's right end.
    EXPECT_EQ(edges[1], -1);
    // Widening the window must keep the 2:1 split, so the panes must be laid out again on resize.
    frame.SetWindowPos(nullptr, 0, 0, 900, 480, SWP_NOZORDER | SWP_NOMOVE);
    frame.GetClientRect(&client);
    EXPECT_NEAR(frame.status.GetPaneEdges()[0], client.right * 2 / 3, 2);
    frame.status.SetPaneText(1, "right");
    EXPECT_EQ(pane(1), "right");
}

TEST_F(FrameTest, TheMainWindowsEndEndsTheMessageLoop)
{
    // A true result means no quit is waiting; destroying the main window clears m_pMainWnd and
    // posts the quit that makes the next pump return false.
    EXPECT_TRUE(app.PumpWaitingMessages());
    frame.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.PumpWaitingMessages());
}

TEST_F(FrameTest, ShowingAndHidingDockedPanesFiveThousandTimesKeepsMemoryFlat)
{
    // LR_SHARED loads a shared system icon, which the test does not destroy.
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 16, 16, LR_SHARED));
    ASSERT_NE(icon, nullptr);
    CDockablePane panes[3];
    for (int i = 0; i < 3; ++i) {
        RECT rect = {0, 0, 200, 100};
        // Ids 100 to 102 keep the three panes apart; docking all three gives the panel whose tabs
        // the end of the test checks.
        ASSERT_TRUE(panes[i].Create(("pane " + std::to_string(i)).c_str(), &frame, rect, TRUE, 100 + i,
                                    WS_CHILD | WS_VISIBLE));
        panes[i].SetIcon(icon, FALSE);
        ASSERT_TRUE(frame.DockPane(&panes[i]));
    }
    // As the frame's pane commands do: a pane not in view comes to the front, one in
    // view goes.
    auto toggle = [&](int times) {
        for (int i = 0; i < times; ++i) {
            CDockablePane& pane = panes[i % 3];
            bool in_view = pane.IsVisible() != FALSE;
            // The third argument activates the pane only when it is being shown.
            pane.ShowPane(!in_view, FALSE, !in_view);
        }
    };
    // The 300 warm-up toggles let one-time allocations settle before memory is first measured.
    toggle(300);
    long long before = testing_support::private_memory();
    ASSERT_GT(before, 0);
    toggle(5000);
    long long grown = testing_support::private_memory() - before;
    // A leak of a hundred bytes a toggle would be half a megabyte by now.
    EXPECT_LT(grown, 128 * 1024) << grown / 1024 << " KiB more";
    // Every tab still shows its pane's icon.
    CDockPanel& panel = *panes[0].GetPanel();
    ASSERT_GT(panel.GetTabCount(), 0);
    // Each tab's image index must fall inside the tab control's image list, so no icon is lost or
    // misnumbered after the toggles.
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(panel.TabControl(), TCM_GETIMAGELIST, 0, 0));
    for (int i = 0; i < panel.GetTabCount(); ++i) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        ASSERT_TRUE(SendMessageA(panel.TabControl(), TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_GE(item.iImage, 0) << i;
        EXPECT_LT(item.iImage, ImageList_GetImageCount(images)) << i;
    }
}
