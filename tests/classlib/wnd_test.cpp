/*
 * Checks how CWnd routes messages: a derived message map runs before its base map, command-update
 * handlers decide whether a command runs, notifications go to the child's own object first, and
 * existing windows can be subclassed and released. The handlers of CBaseWnd and CDerivedWnd append
 * to the shared g_log. Each test clears the log before a sequence of SendMessage calls and then
 * compares the whole string, so both the order of the messages and the order of the map entries
 * show in the result. CParentWnd and CSelfishChild keep counters instead of log entries, which
 * makes the reflection order visible.
 */
#include "classlib/cmd_ui.h"
#include "classlib/resource.h"
#include "classlib/test_host.h"
#include "classlib/wnd.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

using testing_support::pump_messages;

namespace {

// Shared by every handler of both window classes; tests clear it right before the messages they
// check, so an expected string holds only that sequence's entries.
std::string g_log;

class CBaseWnd : public CWnd {
public:
    // Read by OnUpdate42 each time command 42's state is asked; turning it off must keep OnCmd42
    // from running whether the command comes from a menu or an accelerator.
    bool enable_42 = true;

protected:
    int OnCreate(LPCREATESTRUCTA cs)
    {
        g_log += "base-create;";
        // The base call's value is what WM_CREATE answers; returning -1 there instead would make
        // CreateEx fail.
        return CWnd::OnCreate(cs);
    }
    void OnTimer(UINT_PTR) { g_log += "base-timer;"; }
    void OnSize(UINT, int cx, int cy) { g_log += "base-size " + std::to_string(cx) + "x" + std::to_string(cy) + ";"; }
    void OnCmd42() { g_log += "base-42;"; }
    void OnCmdRange(UINT id) { g_log += "base-range " + std::to_string(id) + ";"; }
    void OnUpdate42(CCmdUI* ui) { ui->Enable(enable_42); }
    // Returns wp + lp so the test can see an ON_MESSAGE handler's LRESULT come back through
    // SendMessage: 2 and 3 give 5.
    LRESULT OnPrivate(WPARAM wp, LPARAM lp) { return wp + lp; }
    DECLARE_MESSAGE_MAP()
};

// The range 100 to 110 includes both ends, so 104 reaches OnCmdRange while 111 has no entry
// anywhere and changes nothing.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_COMMAND(42, OnCmd42)
    ON_COMMAND_RANGE(100, 110, OnCmdRange)
    ON_UPDATE_COMMAND_UI(42, OnUpdate42)
    ON_MESSAGE(WM_APP + 1, OnPrivate)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    bool subclassed = false;

protected:
    // Set both by CreateEx and by SubclassDlgItem; the tests check it after each.
    void PreSubclassWindow() override { subclassed = true; }
    // Overrides the base entry for WM_TIMER; WM_SIZE still reaches the base.
    void OnTimer(UINT_PTR id)
    {
        g_log += "derived-timer " + std::to_string(id) + ";";
        // The derived WM_TIMER entry replaces the base one, so the base handler runs only through
        // this explicit call; that is why the log shows the derived entry before the base one.
        CBaseWnd::OnTimer(id);
    }
    // 105 also lies in the base range 100 to 110; the derived map is searched first, so this
    // single entry handles it.
    void OnCmd105() { g_log += "derived-105;"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_TIMER()
    ON_COMMAND(105, OnCmd105)
END_MESSAGE_MAP()

// A control that handles its own notifications.
class CSelfishChild : public CWnd {
public:
    int reflected_notify = 0;
    int reflected_command = 0;

protected:
    // *result becomes the answer to the parent's WM_NOTIFY, which is why notify() returns 7 for
    // NM_CLICK and the parent's own handler never runs.
    void OnReflectedClick(NMHDR*, LRESULT* result)
    {
        ++reflected_notify;
        *result = 7;
    }
    // The test expects both this count and the parent's NM_DBLCLK count to rise, child first.
    BOOL OnReflectedDblClk(NMHDR*, LRESULT*)
    {
        ++reflected_notify;
        return FALSE;  // let the parent see it too
    }
    void OnReflectedChange() { ++reflected_command; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfishChild, CWnd)
    ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedClick)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnReflectedDblClk)
    ON_CONTROL_REFLECT(EN_CHANGE, OnReflectedChange)
END_MESSAGE_MAP()

class CParentWnd : public CTestHost {
public:
    int notify_click = 0, notify_dblclk = 0, command_change = 0;

protected:
    // Answers 1 only when no child object took the notification; for the plain STATIC control the
    // test expects exactly this value back.
    void OnChildClick(NMHDR*, LRESULT* result)
    {
        ++notify_click;
        *result = 1;
    }
    void OnChildDblClk(NMHDR*, LRESULT*) { ++notify_dblclk; }
    void OnChildChange() { ++command_change; }
    DECLARE_MESSAGE_MAP()
};

// Every entry is keyed to control id 5, the id both children are created with.
BEGIN_MESSAGE_MAP(CParentWnd, CTestHost)
    ON_NOTIFY(NM_CLICK, 5, OnChildClick)
    ON_NOTIFY(NM_DBLCLK, 5, OnChildDblClk)
    ON_EN_CHANGE(5, OnChildChange)
END_MESSAGE_MAP()

LRESULT notify(HWND parent, HWND child, UINT id, UINT code)
{
    // The header lives on the stack; this is sound because SendMessageA returns only after the
    // handler has run, and the handler's LRESULT is passed back to the caller.
    NMHDR header = {child, id, code};
    return SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST(CWndTest, MessageMapChainsToBaseAndDerivedEntriesWin)
{
    g_log.clear();
    CDerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    // Once CreateEx succeeds, the HWND maps to this object in the permanent map; after
    // DestroyWindow both that mapping and m_hWnd are cleared.
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    EXPECT_TRUE(w.subclassed);
    EXPECT_NE(g_log.find("base-create;"), std::string::npos);  // WM_CREATE reached the object

    g_log.clear();
    w.SendMessage(WM_TIMER, 9);
    // MAKELPARAM puts cx=30 in the low word and cy=20 in the high word, giving "30x20".
    w.SendMessage(WM_SIZE, 0, MAKELPARAM(30, 20));
    EXPECT_EQ(g_log, "derived-timer 9;base-timer;base-size 30x20;");
    EXPECT_EQ(w.SendMessage(WM_APP + 1, 2, 3), 5);

    g_log.clear();
    w.SendMessage(WM_COMMAND, 42);
    w.SendMessage(WM_COMMAND, 104);
    w.SendMessage(WM_COMMAND, 105);  // derived single entry wins over the base range
    w.SendMessage(WM_COMMAND, 111);  // nobody
    EXPECT_EQ(g_log, "base-42;base-range 104;derived-105;");

    // Saved first, since DestroyWindow sets m_hWnd to null.
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(CWndTest, DisabledCommandDoesNotRunFromMenuOrAccelerator)
{
    CDerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    g_log.clear();
    w.enable_42 = false;
    // The high word of wParam is 0 for a menu and 1 for an accelerator; both paths must consult
    // OnUpdate42 before running the command.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 0));  // menu
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 1));  // accelerator
    EXPECT_EQ(g_log, "");
    w.enable_42 = true;
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 1));
    EXPECT_EQ(g_log, "base-42;");

    // With the second argument true, an id that has neither an update handler nor a command
    // handler ends disabled; 104 has only the range command handler and stays enabled, while 111
    // has nothing.
    CCmdUI probe;
    probe.m_nID = 104;
    EXPECT_FALSE(probe.DoUpdate(&w, true));  // no update handler: enabled because a handler exists
    EXPECT_TRUE(probe.m_bEnabled);
    probe.m_nID = 111;
    probe.DoUpdate(&w, true);
    EXPECT_FALSE(probe.m_bEnabled);
}

TEST(CWndTest, NotificationsAreReflectedToTheChildObjectFirst)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateHost(200, 100, false));
    CSelfishChild child;
    // Id 5 matches the parent's map entries, and the parent given here also becomes the owner.
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 5));
    EXPECT_EQ(child.GetOwner(), &parent);

    // Plain reflect: the child handles it and the parent's handler does not run.
    EXPECT_EQ(notify(parent.m_hWnd, child.m_hWnd, 5, NM_CLICK), 7);
    EXPECT_EQ(child.reflected_notify, 1);
    EXPECT_EQ(parent.notify_click, 0);
    // _EX reflect answering FALSE: both see it, child first.
    notify(parent.m_hWnd, child.m_hWnd, 5, NM_DBLCLK);
    EXPECT_EQ(child.reflected_notify, 2);
    EXPECT_EQ(parent.notify_dblclk, 1);
    // Built the way a control sends it: the notification code in the high word and the control's
    // HWND in lParam, so the reflection can find the child object.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(child.reflected_command, 1);
    EXPECT_EQ(parent.command_change, 0);
    EXPECT_EQ(parent.count(WM_NOTIFY, NM_CLICK), 1);  // the host records all
    EXPECT_EQ(parent.count(WM_COMMAND, EN_CHANGE), 1);

    // A control without its own object: the parent's map handles it.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, parent.m_hWnd, HMENU(5), nullptr, nullptr);
    // The STATIC window has no CWnd object to reflect to, so OnChildClick answers and its result 1
    // comes back.
    EXPECT_EQ(notify(parent.m_hWnd, plain, 5, NM_CLICK), 1);
    EXPECT_EQ(parent.notify_click, 1);
    EXPECT_EQ(parent.last_notify_code(plain), static_cast<int>(NM_CLICK));
}

TEST(CWndTest, SubclassingAnExistingWindowAndTemporaryObjects)
{
    CTestHost host;
    ASSERT_TRUE(host.CreateHost(200, 100, false));
    HWND edit = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, host.m_hWnd, HMENU(9),
                                nullptr, nullptr);
    {
        // Without a permanent object, GetDlgItem hands back a temporary wrapper; the braces keep
        // that pointer from being used later.
        CWnd* temp = host.GetDlgItem(9);
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(temp->m_hWnd, edit);
        EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    }
    CDerivedWnd sub;
    // After subclassing, the edit's HWND maps to sub, so GetDlgItem returns the permanent object
    // instead of a temporary one.
    ASSERT_TRUE(sub.SubclassDlgItem(9, &host));
    EXPECT_TRUE(sub.subclassed);
    EXPECT_EQ(host.GetDlgItem(9), &sub);
    EXPECT_EQ(sub.GetWindowText(), "abc");  // the edit's own procedure still answers
    g_log.clear();
    sub.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(g_log, "derived-timer 1;base-timer;");
    // Returns the HWND and removes the mapping; afterwards messages reach only the edit's own
    // procedure, so WM_TIMER leaves the log empty.
    EXPECT_EQ(sub.UnsubclassWindow(), edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    g_log.clear();
    SendMessageA(edit, WM_TIMER, 1, 0);
    EXPECT_EQ(g_log, "");
}

TEST(CWndTest, ScrollInfoStylesAndRegistration)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "classlib#Test";
    // A second registration of the same class must also report success.
    EXPECT_TRUE(register_window_class(wc));
    EXPECT_TRUE(register_window_class(wc));  // already registered counts as success

    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, "classlib#Test", "", WS_POPUP | WS_VSCROLL, 0, 0, 100, 100, nullptr, nullptr));
    SCROLLINFO si = {};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 1000;
    si.nPage = 10;
    si.nPos = 500;
    w.SetScrollInfo(SB_VERT, &si);
    SCROLLINFO back = {};
    ASSERT_TRUE(w.GetScrollInfo(SB_VERT, &back));
    EXPECT_EQ(back.nPos, 500);
    EXPECT_EQ(back.nMax, 1000);
    // nPage is a UINT, hence the unsigned literal.
    EXPECT_EQ(back.nPage, 10u);

    // ModifyStyle reports TRUE only when a bit actually changed, so setting the same bit twice
    // gives TRUE and then FALSE.
    EXPECT_TRUE(w.ModifyStyle(0, WS_TABSTOP));
    EXPECT_TRUE(w.GetStyle() & WS_TABSTOP);
    EXPECT_FALSE(w.ModifyStyle(0, WS_TABSTOP));  // nothing changed
    // SWP_FRAMECHANGED is passed along so the frame is recalculated for the new client edge.
    EXPECT_TRUE(w.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_TRUE(w.GetExStyle() & WS_EX_CLIENTEDGE);
}
