// Compare between two views, each in its own main frame inside this process (the
// sends then run at once), and patching a mapped file through the real dialog.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/compare/dlg_dovra_patch.h"

#include "app_test_util.h"
#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using testing_support::read_file;
using testing_support::write_file;
using tarno::mfc::dovra_wnd::highlight_range;

namespace {

std::string marks_of(const CChildView& view)
{
    std::string out;
    for (const highlight_range* h : view.m_highlights)
        if (h->kind == HIGHLIGHT_LOADED_RANGE)
            out += std::to_string(h->First()) + "-" + std::to_string(h->Last()) + " ";
    return out;
}

std::string result_text(int runs, int bytes)
{
    char text[256];
    std::snprintf(text, sizeof text, load_string(IDS_COMPARE_RESULT).c_str(), runs, bytes);
    return text;
}

} // namespace

class CompareTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        open({});
        other = new CMainFrame;
        other_prompt = new recording_prompt;
        other->m_wndView.m_prompt.reset(other_prompt);
        ASSERT_TRUE(other->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        app.PumpWaitingMessages();
    }
    void TearDown() override
    {
        if (other && other->m_hWnd)
            other->DestroyWindow();
        delete other;
        MainFrameTest::TearDown();
    }
    void fill(CChildView& v, const std::string& bytes)
    {
        v.m_memory.Clear();
        v.m_selection.shown = false;
        v.AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
    CChildView& peer() { return other->m_wndView; }
    CMainFrame* other = nullptr;
    recording_prompt* other_prompt = nullptr;
};

TEST_F(CompareTest, BothViewsMarkTheSameRunsAndStayLinked)
{
    fill(view(), "0123456789abcdef");
    fill(peer(), "012XX56789Xbcdef");
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    EXPECT_EQ(prompt->texts, (std::vector<std::string>{result_text(2, 3)}));
    EXPECT_EQ(marks_of(view()), "3-4 10-10 ");
    EXPECT_EQ(marks_of(peer()), "3-4 10-10 ");
    EXPECT_EQ(view().GetCursorPos(), 3u);
    EXPECT_EQ(view().ComparePeer(), peer().m_hWnd);
    EXPECT_EQ(peer().ComparePeer(), view().m_hWnd);
    EXPECT_TRUE(other_prompt->shown.empty() && other_prompt->texts.empty());

    // Escape in one view clears both and unlinks both.
    view().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    app.PumpWaitingMessages();
    EXPECT_EQ(marks_of(view()), "");
    EXPECT_EQ(marks_of(peer()), "");
    EXPECT_EQ(view().ComparePeer(), nullptr);
    EXPECT_EQ(peer().ComparePeer(), nullptr);
}

// Once compared, the two views scroll together whichever of them moves and however
// it moves: the other shows the same top row, its cursor on that row's first byte.
// Escape ends it.
TEST_F(CompareTest, LinkedViewsScrollTogetherUntilEscape)
{
    std::string bytes(0x10000, 'a');
    fill(view(), bytes);
    bytes[0x8000] = 'b';
    fill(peer(), bytes);
    other->ShowWindow(SW_SHOW);
    app.PumpWaitingMessages();
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    app.PumpWaitingMessages();
    // The result put the cursor on the difference, far below the first screen.
    ASSERT_EQ(view().GetCursorPos(), 0x8000u);
    EXPECT_EQ(peer().m_top, view().m_top);
    EXPECT_EQ(peer().GetCursorPos(), peer().m_top);

    struct move {
        const char* name;
        bool on_peer; // which view the user moves; the other follows
        UINT message;
        WPARAM wp;
        LPARAM lp;
    } moves[] = {
        {"Page Down key", false, WM_KEYDOWN, VK_NEXT, 0},
        {"scroll bar line down", false, WM_VSCROLL, SB_LINEDOWN, 0},
        {"wheel up", false, WM_MOUSEWHEEL, MAKEWPARAM(0, 360), 0},
        {"jump far ahead", false, WM_VIEW_JUMP, 0, 0xC000},
        {"Page Up key in the other", true, WM_KEYDOWN, VK_PRIOR, 0},
        {"scroll bar top in the other", true, WM_VSCROLL, SB_TOP, 0},
        {"scroll bar page down in the other", true, WM_VSCROLL, SB_PAGEDOWN, 0},
    };
    for (const move& m : moves) {
        SCOPED_TRACE(m.name);
        CChildView& mover = m.on_peer ? peer() : view();
        CChildView& follower = m.on_peer ? view() : peer();
        const unsigned before = mover.m_top;
        // Posted: through the message loop, as the user's input comes.
        mover.PostMessage(m.message, m.wp, m.lp);
        app.PumpWaitingMessages();
        ASSERT_NE(mover.m_top, before);
        EXPECT_EQ(follower.m_top, mover.m_top);
        EXPECT_EQ(follower.GetCursorPos(), follower.m_top);
        // The follower's Palette shows the byte its cursor is on now.
        const std::string address = palette_value(m.on_peer ? *frame : *other, "addr");
        EXPECT_EQ(std::strtoul(address.c_str(), nullptr, 16), follower.m_top) << address;
    }

    view().PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    app.PumpWaitingMessages();
    const unsigned peer_top = peer().m_top;
    view().PostMessage(WM_KEYDOWN, VK_NEXT, 0);
    peer().PostMessage(WM_VSCROLL, SB_TOP, 0);
    app.PumpWaitingMessages();
    EXPECT_NE(view().m_top, peer_top);
    EXPECT_EQ(peer().m_top, 0u);
    EXPECT_NE(view().m_top, 0u);
}

TEST_F(CompareTest, ResultsByLengthsLimitAndSelection)
{
    struct row {
        const char* name;
        std::string own, other;
        unsigned diff_limit;
        unsigned select_first, select_last; // select_last 0: no selection
        std::string own_marks, other_marks;
        unsigned shown;  // string id, or 0 for the figures text
        int runs, bytes; // of the figures text
    } rows[] = {
        {"longer here", "0123456789abcdefWXYZ", "0123456789abcdef", 0, 0, 0, "16-19 ", "", 0, 1, 4},
        {"longer there", "0123456789abcdef", "0123456789abcdefWXYZ", 0, 0, 0, "", "16-19 ", 0, 1, 0},
        {"equal", "0123456789abcdef", "0123456789abcdef", 0, 0, 0, "", "", IDS_COMPARE_EQUAL, 0, 0},
        {"both empty", "", "", 0, 0, 0, "", "", IDS_COMPARE_EQUAL, 0, 0},
        {"empty here", "", "abc", 0, 0, 0, "", "0-2 ", 0, 1, 0},
        {"limit 1", "0123456789abcdef", "0x2x4x6789abcdef", 1, 0, 0, "1-1 3-3 ", "1-1 3-3 ", IDS_COMPARE_LIMIT, 0, 0},
        {"selection against the whole", "xx0123xxxxxxxxxx", "0923", 0, 2, 5, "3-3 ", "1-1 ", 0, 1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        tarno::registory::settings_lookup("DiffLimit").SetInt(static_cast<int>(r.diff_limit));
        view().ApplySettings();
        peer().ApplySettings();
        fill(view(), r.own);
        fill(peer(), r.other);
        if (r.select_last)
            view().SetSelection(r.select_first, r.select_last);
        prompt->shown.clear();
        prompt->texts.clear();
        view().SendMessage(WM_COMMAND, ID_COMPARE);
        EXPECT_EQ(marks_of(view()), r.own_marks);
        EXPECT_EQ(marks_of(peer()), r.other_marks);
        if (r.shown) {
            EXPECT_EQ(prompt->shown, (std::vector<unsigned>{r.shown}));
            EXPECT_TRUE(prompt->texts.empty());
        } else {
            EXPECT_TRUE(prompt->shown.empty());
            EXPECT_EQ(prompt->texts, (std::vector<std::string>{result_text(r.runs, r.bytes)}));
        }
        view().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        app.PumpWaitingMessages();
    }
}

TEST_F(CompareTest, ChunkSizeDoesNotChangeTheResult)
{
    // 16 bytes against 4: the first 4 bytes' runs plus one run for the rest, also
    // when the length is a multiple of the chunk and when the shorter side starts.
    for (unsigned chunk : {1u, 2u, 3u, 4u, 5u, 8u, 16u, 0x100000u}) {
        SCOPED_TRACE(chunk);
        fill(view(), "0x23456789abcdef");
        fill(peer(), "0123");
        view().m_compare_chunk = chunk;
        prompt->texts.clear();
        view().SendMessage(WM_COMMAND, ID_COMPARE);
        EXPECT_TRUE(prompt->shown.empty());
        EXPECT_EQ(marks_of(view()), "1-1 4-15 ");
        EXPECT_EQ(marks_of(peer()), "1-1 ");
        EXPECT_EQ(prompt->texts, (std::vector<std::string>{result_text(2, 13)}));

        peer().m_compare_chunk = chunk;
        other_prompt->texts.clear();
        app.m_pMainWnd = other; // the peer's instance looks for the others
        peer().SendMessage(WM_COMMAND, ID_COMPARE);
        app.m_pMainWnd = frame;
        EXPECT_TRUE(other_prompt->shown.empty());
        EXPECT_EQ(marks_of(peer()), "1-1 ");
        EXPECT_EQ(marks_of(view()), "1-1 4-15 ");
        // The shorter side marks its one run and counts the bytes it lacks as none.
        EXPECT_EQ(other_prompt->texts, (std::vector<std::string>{result_text(1, 1)}));
    }
}

TEST_F(CompareTest, PeerInputIsChecked)
{
    fill(view(), "0123456789abcdef");
    HWND sender = peer().m_hWnd;
    unsigned char bytes[32] = {};
    COPYDATASTRUCT chunk = {0, 4, bytes};
    auto send = [&](HWND from, COPYDATASTRUCT* data) {
        return view().SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(data));
    };
    // Before any start.
    EXPECT_EQ(send(sender, &chunk), 0);
    EXPECT_EQ(view().SendMessage(WM_VIEW_COMPARE_BEGIN, 8, 3), 1);
    // Not from a view, no payload, larger than announced.
    EXPECT_EQ(send(other->m_hWnd, &chunk), 0);
    EXPECT_EQ(send(sender, nullptr), 0);
    COPYDATASTRUCT big = {0, 9, bytes};
    EXPECT_EQ(send(sender, &big), 0);
    COPYDATASTRUCT missing = {0, 4, nullptr};
    EXPECT_EQ(send(sender, &missing), 0);
    EXPECT_EQ(marks_of(view()), "");

    // A difference list: whole records only, zero lengths skipped, cut to the data.
    unsigned char list[] = {2, 0, 0, 0, 1, 0, 0, 0,    5, 0, 0, 0, 0, 0, 0, 0,
                            14, 0, 0, 0, 9, 0, 0, 0,   0xFF, 0xFF};
    COPYDATASTRUCT runs = {1, sizeof list, list};
    EXPECT_EQ(send(sender, &runs), 1);
    EXPECT_EQ(marks_of(view()), "2-2 14-15 ");
    EXPECT_EQ(view().CompareTally().total, 3u);

    // Full chunks answer (to a sender that compares); a short chunk is the last, after it nothing more.
    peer().SendMessage(WM_VIEW_COMPARE_BEGIN, 8, 3);
    COPYDATASTRUCT full = {0, 8, bytes};
    EXPECT_EQ(send(sender, &full), 1);
    COPYDATASTRUCT empty = {0, 0, nullptr};
    EXPECT_EQ(send(sender, &empty), 1);
    EXPECT_EQ(send(sender, &empty), 0);
    EXPECT_EQ(view().ComparePeer(), sender);
}

TEST_F(CompareTest, NoOtherWindowSaysSo)
{
    other->DestroyWindow();
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_NO_COMPARE_WINDOW}));
}

TEST_F(MainFrameTest, PatchWritesTheEditedBytesIntoTheFile)
{
    std::string path = dir.file("rom.bin");
    write_file(path, "0123456789");
    answers = {dovra::answer_yes}; // read-only: mapped
    open({"-noauto", path});
    ASSERT_FALSE(view().m_data->IsEditable());
    view().SetSelection(2, 5);

    // Editing a byte and OK writes it.
    std::string label;
    dialog_script::queue([&](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, IDC_PATCH_LABEL, text, sizeof text);
        label = text;
        HWND editor = GetDlgItem(dialog, IDC_PATCH_DATA);
        SetFocus(editor);
        SendMessageA(editor, WM_CHAR, 'A', 0);
        SendMessageA(editor, WM_CHAR, 'B', 0);
        dialog_script::press(dialog, IDOK);
    });
    view().SendMessage(WM_COMMAND, ID_PATCH);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(label, sjis("部分的に置き換えるデータ(&P):"));
    EXPECT_EQ(read_file(path), "01\xAB" "3456789");
    EXPECT_EQ(view().m_data->GetData()[2], 0xAB);
    EXPECT_TRUE(prompt->shown.empty());
    // Its own write is no outside change.
    Sleep(300);
    view().SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(prompt->asked.size() == 1) << prompt->asked.size();

    // A deleted byte makes the size wrong: nothing is written.
    dialog_script::queue([&](HWND dialog) {
        HWND editor = GetDlgItem(dialog, IDC_PATCH_DATA);
        SetFocus(editor);
        SendMessageA(editor, WM_KEYDOWN, VK_DELETE, 0);
        dialog_script::press(dialog, IDOK);
    });
    view().SendMessage(WM_COMMAND, ID_PATCH);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_PATCH_SIZE}));
    EXPECT_EQ(read_file(path), "01\xAB" "3456789");

    // Cancel writes nothing.
    dialog_script::queue([&](HWND dialog) { dialog_script::press(dialog, IDCANCEL); });
    view().SendMessage(WM_COMMAND, ID_PATCH);
    EXPECT_EQ(read_file(path), "01\xAB" "3456789");
}

TEST_F(CompareTest, SeveralOtherWindowsAreChosenFromTheirCaptions)
{
    CMainFrame* third = new CMainFrame;
    third->m_wndView.m_prompt.reset(new recording_prompt);
    ASSERT_TRUE(third->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    other->SetWindowText("first other");
    third->SetWindowText("second other");
    fill(view(), "0123");
    fill(peer(), "0123");
    fill(third->m_wndView, "01x3");
    std::vector<std::string> listed;
    dialog_script::queue([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_COMPARE_LIST);
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        SendMessageA(list, LB_SETCURSEL, SendMessageA(list, LB_FINDSTRINGEXACT, -1, (LPARAM) "second other"), 0);
        dialog_script::press(dialog, IDOK);
    });
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"first other", "second other"}));
    EXPECT_EQ(view().ComparePeer(), third->m_wndView.m_hWnd);
    EXPECT_EQ(marks_of(view()), "2-2 ");

    // Cancel compares with none.
    dialog_script::queue([&](HWND dialog) { dialog_script::press(dialog, IDCANCEL); });
    prompt->texts.clear();
    prompt->shown.clear();
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_TRUE(prompt->texts.empty() && prompt->shown.empty());
    third->DestroyWindow();
    delete third;
}
