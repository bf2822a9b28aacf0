#include "classlib/dialog.h"
#include "classlib/test_host.h"
#include "mfc/split_control/split_ctrl.h"

#include <gtest/gtest.h>
#include <string>

using namespace tarno::mfc::split_control;

namespace {

std::string rect_text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

TEST(SplitLayout, PanesShareTheClientAroundTheBarOrFillItAlone)
{
    struct {
        int orientation, position, width, height;
        bool p0, p1;
        const char* pane0; // "" when it does not move
        const char* pane1;
    } cases[] = {
        // both panes: stacked and side by side
        {1, 200, 500, 400, true, true, "0,0 500x200", "0,202 500x198"},
        {0, 200, 500, 400, true, true, "0,0 200x400", "202,0 298x400"},
        // inside the band nothing is corrected
        {1, 10, 500, 300, true, true, "0,0 500x10", "0,12 500x288"},
        {1, 290, 500, 300, true, true, "0,0 500x290", "0,292 500x8"},
        // before the band (a stored 0): laid out at its start
        {1, 0, 500, 300, true, true, "0,0 500x10", "0,12 500x288"},
        {0, -40, 300, 100, true, true, "0,0 10x100", "12,0 288x100"},
        // past the band (a shrunken window, a size stored from a larger one): in the
        // middle, so that the second pane shows
        {1, 5000, 500, 300, true, true, "0,0 500x149", "0,151 500x149"},
        {1, 291, 500, 300, true, true, "0,0 500x149", "0,151 500x149"},
        {0, 400, 300, 100, true, true, "0,0 149x100", "151,0 149x100"},
        // a client too small for the band keeps the panes within it
        {1, 200, 500, 12, true, true, "0,0 500x10", "0,12 500x0"},
        // no room: nothing moves
        {1, 200, 500, 2, true, true, "", ""},
        {0, 200, 1, 400, true, true, "", ""},
        // one pane: it fills the client
        {1, 200, 500, 400, true, false, "0,0 500x400", ""},
        {1, 200, 500, 400, false, true, "", "0,0 500x400"},
        {1, 200, 500, 400, false, false, "", ""},
    };
    for (const auto& c : cases) {
        split_layout l = compute_split_layout(c.orientation, c.position, 2, c.width, c.height, c.p0, c.p1);
        std::string where = std::to_string(c.orientation) + "/" + std::to_string(c.position) + " in " +
                            std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(l.moved[0] ? rect_text(l.pane[0]) : "", c.pane0) << where;
        EXPECT_EQ(l.moved[1] ? rect_text(l.pane[1]) : "", c.pane1) << where;
    }
}

// The splitter's parent: records every WM_SPLIT_SIZE and answers notifications.
class CSplitHost : public CTestHost {
public:
    std::vector<WPARAM> sizes;

protected:
    LRESULT OnSplitSize(WPARAM wp, LPARAM)
    {
        sizes.push_back(wp);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSplitHost, CTestHost)
    ON_MESSAGE(WM_SPLIT_SIZE, OnSplitSize)
END_MESSAGE_MAP()

// A pane that handles one command.
class CCommandPane : public CWnd {
public:
    int ran = 0;

protected:
    void OnCommand42() { ++ran; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandPane, CWnd)
    ON_COMMAND(42, OnCommand42)
END_MESSAGE_MAP()

class CDialogPane : public CDialog {
public:
    int ran = 0;

protected:
    void OnCommand42() { ++ran; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDialogPane, CDialog)
    ON_COMMAND(42, OnCommand42)
END_MESSAGE_MAP()

class SplitCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost(500, 300));
        ASSERT_TRUE(split.Create(&host));
        split.MoveWindow(0, 0, 500, 300);
        RECT empty = {0, 0, 0, 0};
        ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, &split, 99));
        ASSERT_TRUE(bottom.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, &split, 100));
        ASSERT_TRUE(other.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, &split, 101));
    }
    RECT place(CWnd& w)
    {
        RECT r;
        w.GetWindowRect(&r);
        split.ScreenToClient(&r);
        return r;
    }
    void mouse(UINT message, int y) { split.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(250, y)); }
    // Two neighbouring pixels of the splitter's client as the screen shows them (the
    // halftone tracker inverts every other one).
    std::pair<COLORREF, COLORREF> pixel(int x, int y)
    {
        HDC dc = GetDC(split.m_hWnd);
        std::pair<COLORREF, COLORREF> c(GetPixel(dc, x, y), GetPixel(dc, x + 1, y));
        ReleaseDC(split.m_hWnd, dc);
        return c;
    }

    CSplitHost host;
    CSplitCtrl split{1};
    CCommandPane top, bottom, other;
};

TEST_F(SplitCtrlTest, WindowClassAndPlace)
{
    EXPECT_EQ(split.GetDlgCtrlID(), 0xE900);
    EXPECT_TRUE(split.GetStyle() & WS_VISIBLE);
    UINT style = GetClassLongA(split.m_hWnd, GCL_STYLE);
    EXPECT_EQ(style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(split.m_hWnd, GCLP_HCURSOR)), LoadCursor(nullptr, IDC_SIZENS));
    CSplitCtrl side(0);
    ASSERT_TRUE(side.Create(&host));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(side.m_hWnd, GCLP_HCURSOR)), LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(split.GetSplitPos(), 200);
    EXPECT_EQ(split.GetBarWidth(), 2);
}

TEST_F(SplitCtrlTest, SetPaneHidesReplacesAndKeepsAndTheFocusFollowsTheActivePane)
{
    EXPECT_FALSE(split.SetPane(nullptr, true, true));
    ASSERT_TRUE(split.SetPane(&top, true, true));
    EXPECT_EQ(GetFocus(), top.m_hWnd);
    EXPECT_EQ(rect_text(place(top)), "0,0 500x300"); // alone: fills the client
    ASSERT_TRUE(split.SetPane(&bottom, false, true));
    EXPECT_EQ(GetFocus(), bottom.m_hWnd);
    EXPECT_EQ(rect_text(place(top)), "0,0 500x200");
    EXPECT_EQ(rect_text(place(bottom)), "0,202 500x98");
    EXPECT_FALSE(split.IsFirstPaneActive());

    // Another window in an occupied pane hides the old one.
    ASSERT_TRUE(split.SetPane(&other, false, true));
    EXPECT_FALSE(bottom.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(split.GetPaneWindow(false), &other);
    // The same window with show false is hidden and stays the pane's window.
    ASSERT_TRUE(split.SetPane(&other, false, false));
    EXPECT_FALSE(other.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(split.GetPaneWindow(false), &other);
    EXPECT_EQ(rect_text(place(top)), "0,0 500x300");
    // Offered hidden, a different window only hides what the pane showed.
    ASSERT_TRUE(split.SetPane(&other, false, true));
    ASSERT_TRUE(split.SetPane(&bottom, false, false));
    EXPECT_FALSE(other.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(split.GetPaneWindow(false), &other);

    ASSERT_TRUE(split.SetPane(&other, false, true));
    split.SetActivePane(true);
    EXPECT_EQ(GetFocus(), top.m_hWnd);
    split.SetActivePane(false);
    EXPECT_EQ(GetFocus(), other.m_hWnd);
    // The splitter itself hands the focus on to its active pane.
    host.SetFocus();
    split.SetFocus();
    EXPECT_EQ(GetFocus(), other.m_hWnd);

    split.SetSplitPos(120);
    EXPECT_EQ(rect_text(place(top)), "0,0 500x120");
    EXPECT_EQ(rect_text(place(other)), "0,122 500x178");
}

TEST_F(SplitCtrlTest, EachDropInsideTheBandMovesTheBarAndTellsTheParentOnce)
{
    split.SetPane(&top, true, true);
    split.SetPane(&bottom, false, true);
    UpdateWindow(host.m_hWnd);
    auto before = pixel(100, 150);
    struct {
        int drop;
        int position; // afterwards
        size_t told;  // WM_SPLIT_SIZE so far
    } drops[] = {{10, 10, 1}, {9, 10, 1}, {291, 10, 1}, {290, 290, 2}, {150, 150, 3}, {-5, 150, 3}};
    for (const auto& d : drops) {
        mouse(WM_LBUTTONDOWN, split.GetSplitPos());
        EXPECT_EQ(GetCapture(), split.m_hWnd);
        mouse(WM_MOUSEMOVE, 150);
        EXPECT_NE(pixel(100, 150), before) << "the tracker shows while dragging";
        mouse(WM_MOUSEMOVE, d.drop);
        mouse(WM_LBUTTONUP, d.drop);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(split.GetSplitPos(), d.position) << d.drop;
        EXPECT_EQ(host.sizes.size(), d.told) << d.drop;
        EXPECT_EQ(rect_text(place(top)), "0,0 500x" + std::to_string(d.position)) << d.drop;
    }
    EXPECT_EQ(host.sizes, (std::vector<WPARAM>{10, 290, 150}));
    // An accepted drop has the whole window repainted.
    ValidateRect(host.m_hWnd, nullptr);
    mouse(WM_LBUTTONDOWN, 150);
    mouse(WM_LBUTTONUP, 100);
    RECT dirty = {};
    EXPECT_TRUE(GetUpdateRect(host.m_hWnd, &dirty, FALSE));
    EXPECT_EQ(rect_text(dirty), "0,0 500x300");
    host.sizes.resize(3);
    split.SetSplitPos(150);
    // Without the capture a release changes nothing.
    mouse(WM_LBUTTONUP, 100);
    EXPECT_EQ(split.GetSplitPos(), 150);
    EXPECT_EQ(host.sizes.size(), 3u);
}

TEST_F(SplitCtrlTest, TheTrackerIsGoneAfterADropOutsideTheBand)
{
    // Only the first pane: the splitter's own surface shows below nothing, and the
    // tracker band crosses the pane.
    split.SetPane(&top, true, true);
    UpdateWindow(host.m_hWnd);
    std::pair<COLORREF, COLORREF> rows[3] = {pixel(30, 5), pixel(30, 100), pixel(30, 295)};
    mouse(WM_LBUTTONDOWN, 100);
    EXPECT_NE(pixel(30, 100), rows[1]);
    mouse(WM_MOUSEMOVE, 5);   // outside: the tracker stays at 100
    EXPECT_NE(pixel(30, 100), rows[1]);
    mouse(WM_MOUSEMOVE, 295); // outside
    mouse(WM_LBUTTONUP, 295);
    EXPECT_EQ(pixel(30, 5), rows[0]);
    EXPECT_EQ(pixel(30, 100), rows[1]);
    EXPECT_EQ(pixel(30, 295), rows[2]);
    EXPECT_TRUE(host.sizes.empty());
}

TEST_F(SplitCtrlTest, CommandsGoToShownPanesThatAreNoDialogsAndNotificationsToTheParent)
{
    CDialogPane dialog;
    split.SetPane(&top, true, true);
    split.SetPane(&bottom, false, false);
    EXPECT_TRUE(split.OnCmdMsg(42, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(top.ran, 1);
    split.SetPane(&top, true, false);
    split.SetPane(&bottom, false, true);
    EXPECT_TRUE(split.OnCmdMsg(42, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(bottom.ran, 1);
    EXPECT_EQ(top.ran, 1);

    // A plain window standing in for a dialog pane: a CDialog object is passed over.
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &split, 102));
    split.SetPane(&dialog, false, true);
    EXPECT_FALSE(split.OnCmdMsg(42, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(dialog.ran, 0);
    dialog.DestroyWindow();

    host.on_notify = [](NMHDR* h) -> LRESULT { return h->code == 77 ? 1234 : 0; };
    NMHDR header = {bottom.m_hWnd, 100, 77};
    EXPECT_EQ(split.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&header)), 1234);
    EXPECT_EQ(host.last_notify_code(bottom.m_hWnd), 77);
}

} // namespace
