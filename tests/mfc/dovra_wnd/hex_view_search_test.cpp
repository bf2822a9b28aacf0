// Find, match highlighting, replace and the jump/find/replace dialog on a real
// control; the dialog and the replace question are answered from inside their
// modal loops.
#include "dialog_script.h"
#include "hex_view_fixture.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/dovra_wnd_search_dialog.h"
#include "misc/charset.h"
#include "test_support.h"

#include <cstring>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

namespace {

std::string bytes_of(const tarno::xdata::XDtBase& d)
{
    // A buffer without a data pointer is read as an empty string.
    return d.GetData() ? std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize()) : std::string();
}

void assign(XDtMem& m, const std::string& bytes)
{
    // Replaces m's contents with the given bytes.
    m.Reallocate(static_cast<unsigned>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned>(bytes.size()));
}

unsigned match_records(const CDovraWnd& view)
{
    unsigned n = 0;
    // Records are counted by kind alone, whether or not they are shown.
    for (const highlight_range* h : view.m_highlights) n += h->kind == HIGHLIGHT_FIND_MATCH;
    return n;
}

CDovraWndSearch* search_dialog(HWND dialog)
{
    // FromHandlePermanent finds only windows that MFC has attached to an object, and dynamic_cast
    // gives null for any other class. Either way the result is null rather than a wrong object.
    return dynamic_cast<CDovraWndSearch*>(CWnd::FromHandlePermanent(dialog));
}

} // namespace

class HexViewSearchTest : public HexViewTest {
protected:
    void TearDown() override
    {
        // Every queued dialog step must have run by now; clearing the queue keeps a leftover step
        // from answering a dialog in the next test.
        EXPECT_EQ(dialog_script::pending_and_clear(), 0u) << "a dialog step did not run";
        HexViewTest::TearDown();
    }
    // Pattern and Replacement set the view's stored search state directly, without opening the
    // dialog.
    void Pattern(const std::string& bytes) { assign(view.m_search_pattern, bytes); }
    void Replacement(const std::string& bytes) { assign(view.m_replacement, bytes); }
};

TEST_F(HexViewSearchTest, FindForwardBackwardAndMismatch)
{
    struct Case {
        const char* name;
        std::string data;
        std::string pattern;
        unsigned cursor;
        bool upward;
        bool equal;
        bool found;
        unsigned at;
    } cases[] = {
        {"forward from the cursor", "xabxab", "ab", 2, false, true, true, 4},
        {"forward at the cursor", "xabxab", "ab", 1, false, true, true, 1},
        {"upward", "xabxab", "ab", 3, true, true, true, 1},
        {"upward fits the pattern below the end", "xabxab", "ab", 5, true, true, true, 4},
        {"not found", "xabxab", "zz", 0, false, true, false, 0},
        {"mismatch", std::string("\x00\x00\x05", 3), std::string("\x00", 1), 0, false, false, true, 2},
    };
    // Worked cases on "xabxab" (6 bytes) with "ab". A forward search includes the cursor, so from
    // 1 it finds 1 and from 2 it finds 4. Upward from 3, it checks 3 and then 2 and finds 1.
    // Upward from 5, the last start where two bytes still fit is 6 - 2 = 4, so it finds 4. In
    // mismatch mode, it finds the first byte unlike the pattern: offset 2 in 00 00 05.
    for (const Case& c : cases) {
        Fill(c.data);
        view.SetCursorPos(c.cursor, false);
        view.m_search_upward = c.upward;
        view.m_equal_mode = c.equal;
        XDtMem pattern;
        assign(pattern, c.pattern);
        log.clear();
        EXPECT_EQ(view.FindData(pattern, false), c.found) << c.name;
        // FindData stores the pattern it was given whether or not it finds a match.
        EXPECT_EQ(bytes_of(view.m_search_pattern), c.pattern) << c.name;
        EXPECT_EQ(Count(c.found ? HVN_FOUND : HVN_NOT_FOUND), 1u) << c.name;
        // A match is shown as a selection exactly as long as the pattern, with the cursor at its
        // start.
        EXPECT_EQ(view.m_selection.shown, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(view.GetCursorPos(), c.at) << c.name;
            EXPECT_EQ(view.m_selection.First(), c.at) << c.name;
            EXPECT_EQ(view.m_selection.Last(), c.at + c.pattern.size() - 1) << c.name;
        } else {
            EXPECT_EQ(view.GetCursorPos(), c.cursor) << c.name;
        }
    }
    view.m_search_upward = false;
    view.m_equal_mode = true;

    // Silent: no notification.
    Fill("abc");
    XDtMem b;
    assign(b, "b");
    // The true argument suppresses the found notification, while the search itself still succeeds.
    EXPECT_TRUE(view.FindData(b, true));
    EXPECT_EQ(Count(HVN_FOUND), 0u);

    // Text in the character mode: UCS-2 "A" is 41 00.
    Fill(std::string("..A\0", 4));
    view.m_char_mode = tarno::misc::char_mode_ucs2;
    // FindText turns the text into bytes using the current character mode, so the bytes 41 00 are
    // found at offset 2.
    EXPECT_TRUE(view.FindText("A"));
    EXPECT_EQ(view.GetCursorPos(), 2u);
    view.m_char_mode = tarno::misc::char_mode_sjis;
}

TEST_F(HexViewSearchTest, MatchHighlightsAreBoundedByTheLimit)
{
    view.m_match_highlight_limit = 1;
    Fill("ab-ab");
    Pattern("ab");
    // Two matches are highlighted even though the limit is 1, so up to limit + 1 matches are
    // allowed.
    view.FindNext(0, true, true, true);
    EXPECT_EQ(match_records(view), 2u);
    for (const highlight_range* h : view.m_highlights)
        if (h->kind == HIGHLIGHT_FIND_MATCH) {
            // Each match record uses the find-back colour and is marked owned.
            EXPECT_EQ(h->back_color, view.m_colors[CDovraWnd::color_find_back]);
            EXPECT_TRUE(h->owned);
        }

    Fill("ab-ab-ab");
    Pattern("ab");
    view.FindNext(0, true, true, true);
    EXPECT_EQ(match_records(view), 0u); // three is more than limit + 1

    // The same pattern in the other mode is highlighted afresh.
    Fill("aaab");
    Pattern("a");
    view.FindNext(0, true, true, true);
    // Three matches of "a" exceed the limit in equal mode, so none are recorded.
    EXPECT_EQ(match_records(view), 0u);
    view.FindNext(0, true, true, false);
    EXPECT_EQ(match_records(view), 1u); // only "b" differs

    // Escape removes them.
    Key(VK_ESCAPE);
    // Escape clears every find-match record.
    EXPECT_EQ(match_records(view), 0u);
    view.m_match_highlight_limit = 1;
}

TEST_F(HexViewSearchTest, FindNextAndPreviousCommands)
{
    Fill(std::string("\x01\x02\x00\x01\x02\x01\x02", 7));
    // With no pattern at all the command is disabled, selection or not.
    view.SetSelection(0, 1);
    // SetSelection(0, 1) left the cursor on 1, and it stays there because the command does nothing
    // without a pattern.
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND_NEXT, 0);
    EXPECT_EQ(view.GetCursorPos(), 1u);
    Pattern("x");
    view.SetSelection(0, 1); // 01 02, cursor on 1
    log.clear();
    // With a pattern set, equal mode takes the selected bytes 01 02 as the new pattern and finds
    // their next match at 3.
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND_NEXT, 0);
    EXPECT_EQ(bytes_of(view.m_search_pattern), "\x01\x02");
    EXPECT_EQ(view.GetCursorPos(), 3u);
    // Ctrl+PageDown does the same: now the selection is the match at 3.
    Key(VK_NEXT, false, true);
    EXPECT_EQ(view.GetCursorPos(), 5u);
    Key(VK_PRIOR, false, true);
    EXPECT_EQ(view.GetCursorPos(), 3u);
    // Three notifications are counted: the command, Ctrl+PageDown and Ctrl+PageUp.
    EXPECT_EQ(Count(HVN_FOUND), 3u);

    // In mismatch mode the selection is ignored and the old pattern kept.
    view.m_equal_mode = false;
    // In mismatch mode the pattern stays 01 despite the selection, and the first byte after 0 that
    // differs from it is at 1.
    Pattern(std::string("\x01", 1));
    view.SetSelection(2, 3);
    view.SetCursorPos(0, false);
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND_NEXT, 0);
    EXPECT_EQ(bytes_of(view.m_search_pattern), "\x01");
    EXPECT_EQ(view.GetCursorPos(), 1u);
    view.m_equal_mode = true;

    // Find previous at 0: not found, nothing moves.
    view.SetCursorPos(0, false);
    log.clear();
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND_PREVIOUS, 0);
    // Only HVN_NOT_FOUND is sent; the cursor does not move.
    EXPECT_EQ(Codes(), std::vector<unsigned>{HVN_NOT_FOUND});
    EXPECT_EQ(view.GetCursorPos(), 0u);
}

TEST_F(HexViewSearchTest, ReplaceAsksForEachMatch)
{
    Fill(std::string("\x41\x00\x41", 3));
    Pattern("\x41");
    Replacement("\x42\x43");
    view.m_replace_all = false;
    std::string question, caption;
    // Each queued step answers one modal message box in order: the first records its text and
    // caption, and both press OK.
    dialog_script::queue([&](HWND box) {
        question = dialog_script::box_text(box);
        caption = dialog_script::window_text(box);
        dialog_script::press(box, IDOK);
    });
    dialog_script::queue([](HWND box) { dialog_script::press(box, IDOK); });
    view.ReplaceMatches();
    EXPECT_EQ(question, "\x92\x75\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x82\xA9?"); // 置換しますか?
    EXPECT_EQ(caption, "dovra_wnd_tests"); // a question carries the program's name, not "Error"
    // Both 41 bytes become 42 43, which gives five bytes.
    EXPECT_EQ(Bytes(), std::string("\x42\x43\x00\x42\x43", 5));
    EXPECT_EQ(Codes().back(), HVN_REPLACED);
    // After the second replacement one more search runs and fails, which sends the single
    // HVN_NOT_FOUND.
    EXPECT_EQ(Count(HVN_NOT_FOUND), 1u);
    // The cursor rests at 3, the start of the second replacement.
    EXPECT_EQ(view.GetCursorPos(), 3u);
    EXPECT_EQ(match_records(view), 0u);
    // Each replacement is one undo step.
    view.OnEditUndo();
    // The first undo restores only the second match, so each replacement is its own journal step.
    EXPECT_EQ(Bytes(), std::string("\x42\x43\x00\x41", 4));
    view.OnEditUndo();
    EXPECT_EQ(Bytes(), std::string("\x41\x00\x41", 3));

    // Cancel at the second match keeps it.
    Fill("AxA");
    Pattern("A");
    Replacement("B");
    dialog_script::queue([](HWND box) { dialog_script::press(box, IDOK); });
    dialog_script::queue([](HWND box) { dialog_script::press(box, IDCANCEL); });
    view.ReplaceMatches();
    // OK replaces the first A, and Cancel at offset 2 leaves the second one in place, still
    // selected with the cursor on it.
    EXPECT_EQ(Bytes(), "BxA");
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 2u);
}

TEST_F(HexViewSearchTest, ReplaceAllEndsAndReportsWhatItFound)
{
    struct Case {
        const char* name;
        std::string data, pattern, replacement;
        bool upward;
        std::string expected;
        std::vector<unsigned> codes;
    } cases[] = {
        {"equal length, in place", "abcabcab", "ab", "XY", false, "XYcXYcXY", {HVN_CURSOR_MOVED, HVN_REPLACED}},
        {"replacement holds the pattern", "aXa", "a", "aa", false, "aaXaa", {HVN_CURSOR_MOVED, HVN_REPLACED}},
        {"upward, replacement holds the pattern", "aXa", "a", "aa", true, "aaXaa", {HVN_CURSOR_MOVED, HVN_REPLACED}},
        {"shorter", "abcabc", "bc", "", false, "aa", {HVN_CURSOR_MOVED, HVN_REPLACED}},
        {"nothing found", "abc", "z", "y", false, "abc", {HVN_NOT_FOUND}},
    };
    // Worked cases, each starting from cursor 2. All three "ab" in "abcabcab" are replaced, so
    // replace all covers the data before the cursor too. "aXa" becomes "aaXaa", with no new match
    // inside an inserted "aa", upward or down. Removing "bc" twice leaves "aa". When nothing is
    // found, only HVN_NOT_FOUND is sent.
    view.m_replace_all = true;
    for (const Case& c : cases) {
        Fill(c.data);
        view.SetCursorPos(2, false);
        Pattern(c.pattern);
        Replacement(c.replacement);
        view.m_search_upward = c.upward;
        log.clear();
        view.ReplaceMatches();
        EXPECT_EQ(Bytes(), c.expected) << c.name;
        EXPECT_EQ(Codes(), c.codes) << c.name;
        // Unwinding the journal must give back the case's original data.
        ExpectUndoRestores(c.data);
    }
    view.m_replace_all = false;
    view.m_search_upward = false;

    // Without replace all, nothing found: not found, then replaced.
    Fill("abc");
    Pattern("z");
    Replacement("y");
    view.ReplaceMatches();
    // Without replace all, a failed search still ends with HVN_CURSOR_MOVED and HVN_REPLACED after
    // HVN_NOT_FOUND.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{HVN_NOT_FOUND, HVN_CURSOR_MOVED, HVN_REPLACED}));
}

TEST_F(HexViewSearchTest, ReplacementThatDoesNotFitChangesNothingAndSaysSo)
{
    // A capacity of 4 cannot hold the 8 bytes that replacing each a with bb would produce.
    view.ReallocBuffer(4);
    Fill("aaaa");
    Pattern("a");
    Replacement("bb");
    view.m_replace_all = true;
    std::string message, caption;
    // This step answers the message box that reports the failure.
    dialog_script::queue([&](HWND box) {
        message = dialog_script::box_text(box);
        caption = dialog_script::window_text(box);
        dialog_script::press(box, IDOK);
    });
    view.ReplaceMatches();
    view.m_replace_all = false;
    EXPECT_EQ(Bytes(), "aaaa");
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(caption, "\x83\x47\x83\x89\x81\x5B"); // an error keeps the system's "エラー"
    // No byte changes, yet HVN_REPLACED is still the last notification.
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
    EXPECT_EQ(Codes().back(), HVN_REPLACED);
}

TEST_F(HexViewSearchTest, DialogFindsJumpsAndCancels)
{
    Fill("0123456789abcdef0123");
    // Find: the pattern typed into the pattern editor, OK.
    dialog_script::queue([](HWND dialog) {
        CDovraWndSearch* d = search_dialog(dialog);
        ASSERT_NE(d, nullptr);
        const unsigned char ab[] = {'a', 'b'};
        d->m_pattern.AssignData(ab, 2);
        dialog_script::press(dialog, IDOK);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND, 0);
    // "ab" begins at offset 10 in the data.
    EXPECT_EQ(view.GetCursorPos(), 10u);
    EXPECT_EQ(bytes_of(view.m_search_pattern), "ab");
    EXPECT_EQ(view.m_last_search_mode, 1);

    // Jump: the address expression, and Enter in the address field.
    dialog_script::queue([](HWND dialog) {
        // In jump mode the dialog focuses the address field.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_HV_ADDRESS);
        SetDlgItemTextA(dialog, IDC_HV_ADDRESS, "10+2");
        dialog_script::press(dialog, IDOK);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_JUMP, 0);
    // The expression "10+2" is read as hex, giving 0x12.
    EXPECT_EQ(view.GetCursorPos(), 0x12u);
    EXPECT_EQ(std::string(view.m_last_jump_text.GetString()), "10+2");

    // The selection opens as the pattern; Cancel changes nothing.
    view.SetSelection(3, 5);
    std::string shown;
    dialog_script::queue([&](HWND dialog) {
        shown = bytes_of(search_dialog(dialog)->m_pattern.m_memory);
        SetDlgItemTextA(dialog, IDC_HV_ADDRESS, "0");
        dialog_script::press(dialog, IDCANCEL);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_JUMP, 0);
    // The selection 3 to 5 opened as the pattern "345". Cancel leaves the cursor at 5, where the
    // selection put it, and keeps the last jump text and pattern.
    EXPECT_EQ(shown, "345");
    EXPECT_EQ(view.GetCursorPos(), 5u);
    EXPECT_EQ(std::string(view.m_last_jump_text.GetString()), "10+2");
    EXPECT_EQ(bytes_of(view.m_search_pattern), "ab");

    // Enter typed in the pattern editor confirms the dialog.
    view.SetCursorPos(0, false);
    // With the selection hidden, the dialog opens with the stored pattern "ab".
    view.m_selection.shown = false;
    dialog_script::queue([](HWND dialog) {
        HWND editor = GetDlgItem(dialog, IDC_HV_PATTERN);
        // The key is posted rather than sent, so it reaches the editor through the dialog's own
        // modal message loop.
        PostMessageA(editor, WM_KEYDOWN, VK_RETURN, 1);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND, 0);
    EXPECT_EQ(view.GetCursorPos(), 10u);
}

TEST_F(HexViewSearchTest, DialogEnablesWhatEachModeUses)
{
    Fill("abc");
    struct Seen {
        unsigned pattern_mode = 0, replacement_mode = 0;
        bool address = false, upward = false, all = false, mismatch = false;
        int focus = 0;
    };
    // Reads both editors' edit modes, which fields are enabled and which control has focus, for
    // whatever mode the dialog is in when called.
    auto read = [](HWND dialog) {
        Seen s;
        CDovraWndSearch* d = search_dialog(dialog);
        s.pattern_mode = d->m_pattern.m_edit_mode;
        s.replacement_mode = d->m_replacement.m_edit_mode;
        s.address = IsWindowEnabled(GetDlgItem(dialog, IDC_HV_ADDRESS)) != FALSE;
        s.upward = IsWindowEnabled(GetDlgItem(dialog, IDC_HV_SEARCH_UPWARD)) != FALSE;
        s.all = IsWindowEnabled(GetDlgItem(dialog, IDC_HV_REPLACE_ALL)) != FALSE;
        s.mismatch = IsWindowEnabled(GetDlgItem(dialog, IDC_HV_MISMATCH)) != FALSE;
        s.focus = GetDlgCtrlID(GetFocus());
        return s;
    };
    Seen find, replace, jump;
    // One step records all three modes by clicking each mode button in turn inside the same
    // dialog, then cancels.
    dialog_script::queue([&](HWND dialog) {
        find = read(dialog);
        SendMessageA(GetDlgItem(dialog, IDC_HV_MODE_REPLACE), BM_CLICK, 0, 0);
        replace = read(dialog);
        SendMessageA(GetDlgItem(dialog, IDC_HV_MODE_JUMP), BM_CLICK, 0, 0);
        jump = read(dialog);
        dialog_script::press(dialog, IDCANCEL);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND, 0);

    // In find mode only the pattern editor is editable, mismatch and search upward are enabled,
    // and replace all and the address field are not.
    EXPECT_EQ(find.pattern_mode, unsigned(HVM_EDITABLE | HVM_NO_SEARCH));
    EXPECT_EQ(find.replacement_mode, unsigned(HVM_READONLY | HVM_NO_SEARCH));
    EXPECT_FALSE(find.address);
    EXPECT_TRUE(find.upward);
    EXPECT_FALSE(find.all);
    EXPECT_TRUE(find.mismatch);
    EXPECT_EQ(find.focus, IDC_HV_PATTERN);

    EXPECT_EQ(replace.replacement_mode, unsigned(HVM_EDITABLE | HVM_NO_SEARCH));
    EXPECT_TRUE(replace.all);
    EXPECT_FALSE(replace.mismatch);
    EXPECT_EQ(replace.focus, IDC_HV_REPLACEMENT);

    // In jump mode the pattern is read-only, the address field is enabled and search upward is
    // not.
    EXPECT_EQ(jump.pattern_mode, unsigned(HVM_READONLY | HVM_NO_SEARCH));
    EXPECT_TRUE(jump.address);
    EXPECT_FALSE(jump.upward);
    EXPECT_EQ(jump.focus, IDC_HV_ADDRESS);

    // Replace opens only in the plain editable mode.
    view.SetEditMode(HVM_EDITABLE | HVM_NO_SEARCH);
    // No dialog step is queued, so this call is expected not to open the dialog for this mode.
    view.OnJumpFindReplace(ID_HV_REPLACE);
    view.SetEditMode(HVM_EDITABLE);
}

// Each editor shows a whole line inside the dialog: the last character of its
// ruler, measured in the editor's font where the editor draws it, ends within the
// editor's client area, nothing is left to scroll sideways, and the editors and
// buttons lie inside the dialog.
TEST_F(HexViewSearchTest, DialogEditorsShowWholeLines)
{
    Fill("abc");
    // Every problem is collected in cut, so one run reports all of them together.
    std::vector<std::string> cut;
    dialog_script::queue([&](HWND dialog) {
        CDovraWndSearch* d = search_dialog(dialog);
        ASSERT_NE(d, nullptr);
        RECT inside;
        GetClientRect(dialog, &inside);
        auto outside = [&](HWND item) {
            RECT r;
            GetWindowRect(item, &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            // Only the left, right and bottom edges are compared with the client area.
            return r.left < inside.left || r.right > inside.right || r.bottom > inside.bottom;
        };
        for (CDovraWnd* editor : {&d->m_pattern, &d->m_replacement}) {
            const std::string which = editor == &d->m_pattern ? "pattern" : "replacement";
            HWND hwnd = editor->GetSafeHwnd();
            RECT client;
            GetClientRect(hwnd, &client);
            HDC dc = GetDC(hwnd);
            // The view's own font is selected so that "F" is measured at the width the editor
            // draws.
            HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(editor->m_font));
            SIZE last = {};
            GetTextExtentPoint32A(dc, "F", 1, &last);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
            // The last character column's left edge plus one character's width is where the line
            // of characters ends.
            const int right = editor->Layout().CharX(editor->m_columns - 1) + last.cx;
            if (right > client.right)
                cut.push_back(which + ": characters end at " + std::to_string(right) + ", client " +
                              std::to_string(client.right));
            SCROLLINFO bar = {sizeof bar, SIF_RANGE | SIF_PAGE};
            // A horizontal range larger than the page means the editor could scroll sideways.
            if (GetScrollInfo(hwnd, SB_HORZ, &bar) && bar.nMax > static_cast<int>(bar.nPage))
                cut.push_back(which + ": scrolls sideways");
            if (outside(hwnd))
                cut.push_back(which + ": outside the dialog");
        }
        for (int id : {IDOK, IDCANCEL})
            if (outside(GetDlgItem(dialog, id)))
                cut.push_back("button " + std::to_string(id) + " outside the dialog");
        dialog_script::press(dialog, IDCANCEL);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_FIND, 0);
    EXPECT_EQ(cut, std::vector<std::string>());
}

TEST_F(HexViewSearchTest, DialogReplacesAll)
{
    Fill("a-a-a");
    dialog_script::queue([](HWND dialog) {
        CDovraWndSearch* d = search_dialog(dialog);
        const unsigned char a = 'a', b = 'b';
        d->m_pattern.AssignData(&a, 1);
        d->m_replacement.AssignData(&b, 1);
        // Checking replace all in the dialog is stored in the view's m_replace_all, as the
        // expectation below confirms.
        CheckDlgButton(dialog, IDC_HV_REPLACE_ALL, BST_CHECKED);
        dialog_script::press(dialog, IDOK);
    });
    SendMessageA(view.GetSafeHwnd(), WM_COMMAND, ID_HV_REPLACE, 0);
    EXPECT_EQ(Bytes(), "b-b-b");
    EXPECT_TRUE(view.m_replace_all);
    EXPECT_EQ(Codes().back(), HVN_REPLACED);
}

// The dialog's editors hold patterns: a byte the user never typed must not appear
// in them, wherever the cursor was put before typing.
TEST_F(HexViewSearchTest, DialogEditorsTypeWhereTheirDataEnds)
{
    Fill("abc");
    enum how { click_hex, click_hex_low, click_char, right_keys, keys_and_paste };
    const struct {
        UINT command;
        bool replacement; // which editor is typed into
        std::string before;
        how place;
        unsigned cell;
        std::string typed; // or pasted
        std::string want;
    } cases[] = {
        {ID_HV_FIND, false, "", click_hex, 3, "41", "\x41"},
        {ID_HV_FIND, false, "", click_hex_low, 1, "7", "\x70"},
        {ID_HV_FIND, false, "ab", click_hex, 9, "c", "ab\xc0"},
        {ID_HV_FIND, false, "", click_char, 4, "z", "z"},
        {ID_HV_FIND, false, "", right_keys, 3, "5", "\x50"},
        {ID_HV_REPLACE, true, "", click_hex, 2, "12", "\x12"},
        {ID_HV_FIND, false, "a", keys_and_paste, 5, "4142", "a\x41\x42"},
        // Where the data ends the cursor may stand as it was put.
        {ID_HV_FIND, false, "ab", click_hex_low, 2, "7", std::string("ab\x07")},
    };
    // Worked cases. An empty editor clicked at cell 3 takes "41" as the single byte 41, because
    // typing starts where the data ends. A click on the low digit of cell 1 still puts "7" in the
    // high digit, giving 70. In the last case the click lands exactly at the end of "ab", so the
    // low-digit position holds and "7" gives 07.
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "command " << t.command << " cell " << t.cell << " typed " << t.typed);
        std::string typed_into, other;
        dialog_script::queue([&](HWND dialog) {
            CDovraWndSearch* d = search_dialog(dialog);
            ASSERT_NE(d, nullptr);
            CDovraWnd& editor = t.replacement ? d->m_replacement : d->m_pattern;
            CDovraWnd& untouched = t.replacement ? d->m_pattern : d->m_replacement;
            // The untouched editor is given "q", so stray typing into it would show.
            editor.AssignData(reinterpret_cast<const unsigned char*>(t.before.data()),
                              static_cast<unsigned>(t.before.size()));
            untouched.AssignData(reinterpret_cast<const unsigned char*>("q"), 1);
            HWND hwnd = editor.GetSafeHwnd();
            const auto l = editor.Layout();
            // The cell index is split into column and row using the editor's own column count.
            const int column = static_cast<int>(t.cell % editor.m_columns);
            const int y = l.RowTop(t.cell / editor.m_columns) + editor.m_line_height / 2;
            int x = l.CellX(column) + editor.m_char_width / 2;
            if (t.place == click_hex_low) x += editor.m_char_width;
            if (t.place == click_char) x = l.CharX(column) + editor.m_char_width / 2;
            if (t.place == right_keys || t.place == keys_and_paste) {
                SetFocus(hwnd);
                // Right is pressed once for each cell index, which moves the cursor that many
                // cells right from the start.
                for (unsigned k = 0; k < t.cell; ++k) SendMessageA(hwnd, WM_KEYDOWN, VK_RIGHT, 1);
            } else {
                SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            }
            if (t.place == keys_and_paste) {
                ASSERT_TRUE(OpenClipboard(nullptr));
                EmptyClipboard();
                // The extra byte holds the terminating zero of the CF_TEXT. After
                // SetClipboardData, the clipboard owns the memory block.
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, t.typed.size() + 1);
                std::memcpy(GlobalLock(h), t.typed.c_str(), t.typed.size() + 1);
                GlobalUnlock(h);
                SetClipboardData(CF_TEXT, h);
                CloseClipboard();
                // The pasted text "4142" is read as hex, which appends 41 42 after "a".
                SendMessageA(hwnd, WM_COMMAND, ID_EDIT_PASTE, 0);
            } else {
                for (char c : t.typed) SendMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(c), 1);
            }
            typed_into = bytes_of(editor.m_memory);
            other = bytes_of(untouched.m_memory);
            dialog_script::press(dialog, IDCANCEL);
        });
        SendMessageA(view.GetSafeHwnd(), WM_COMMAND, t.command, 0);
        EXPECT_EQ(typed_into, t.want);
        EXPECT_EQ(other, "q");
    }
    // Nothing typed into the dialog reaches the main view's data.
    EXPECT_EQ(Bytes(), "abc");
}
