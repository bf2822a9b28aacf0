// The hex view's editing, clipboard, file and print commands, sent as WM_COMMAND
// to a real control.
#include "hex_view_fixture.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "misc/charset.h"
#include "test_support.h"
#include "xdata/load_error.h"

#include <shlobj.h>

#include <cstring>
#include <functional>

using namespace tarno::mfc::dovra_wnd;

namespace {

using testing_support::clipboard_text;

// Opens the clipboard without an owner window, empties it and, for non-null text, stores a
// NUL-terminated CF_TEXT copy; a null text leaves the clipboard empty. After SetClipboardData the
// system owns the memory, so it is not freed here.
void set_clipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::strcpy(static_cast<char*>(GlobalLock(h)), text);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

// Whether nobody holds the clipboard open.
bool clipboard_closed() { return GetOpenClipboardWindow() == nullptr; }

// A drop of the given file names, as the shell hands it to WM_DROPFILES.
HDROP make_drop(const std::vector<std::string>& names)
{
    // The header, each name with its NUL, and one more byte for the empty string that ends the
    // list; one name of 5 characters needs the header plus 7 bytes. GMEM_ZEROINIT supplies that
    // last zero and leaves fWide zero, so the names are read as narrow strings.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& n : names) size += n.size() + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
    drop->pFiles = sizeof(DROPFILES);
    char* p = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& n : names) {
        std::memcpy(p, n.c_str(), n.size() + 1);
        p += n.size() + 1;
    }
    GlobalUnlock(h);
    return static_cast<HDROP>(h);
}

std::string last_load_error;
// Installed as the load-error handler during the drop test; a null message is kept as an empty
// string.
void record_load_error(const char* message) { last_load_error = message ? message : ""; }

} // namespace

// Drives the control as its host and a user would: commands through WM_COMMAND, enable states
// through the update handler, and Ctrl shortcuts through the control's accelerator table, so the
// routing is tested as well as the handlers.
class HexViewCommandTest : public HexViewTest {
protected:
    void Command(unsigned id) { SendMessageA(view.GetSafeHwnd(), WM_COMMAND, id, 0); }
    // The state the update handler gives a command, as a menu item would show it.
    bool Enabled(unsigned id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        view.OnUpdateCommandUI(&ui);
        // A handler that never sets the enable state leaves m_bEnableChanged false, which counts
        // as enabled here.
        return !ui.m_bEnableChanged || ui.m_bEnabled;
    }
    // The key with Ctrl held, through the control's accelerator table.
    void CtrlKey(unsigned vk)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        // Only the Ctrl bit is forced on in the thread's keyboard state, because accelerator
        // matching checks the key state of Ctrl rather than the message. The key is translated
        // directly against m_accelerators, and the expectation fails when no entry matches.
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG m = {view.GetSafeHwnd(), WM_KEYDOWN, vk, 1, 0, {0, 0}};
        EXPECT_TRUE(::TranslateAcceleratorA(view.GetSafeHwnd(), view.m_accelerators, &m));
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    // Replace All without the dialog; an empty replacement deletes the matches.
    void ReplaceAll(const std::string& pattern, const std::string& replacement)
    {
        // An empty byte string releases the buffer instead of reallocating it to zero bytes;
        // otherwise size and contents are both set from the bytes.
        auto assign = [](tarno::xdata::XDtMem& m, const std::string& bytes) {
            if (bytes.empty())
                m.Release();
            else
                m.Reallocate(static_cast<unsigned>(bytes.size()),
                             reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
        };
        assign(view.m_search_pattern, pattern);
        assign(view.m_replacement, replacement);
        view.m_replace_all = true;
        view.ReplaceMatches();
        view.m_replace_all = false;
    }
};

TEST_F(HexViewCommandTest, CopyPutsHexTextWithCrLfOnTheClipboard)
{
    std::string bytes;
    for (int i = 0; i < 18; ++i) bytes.push_back(static_cast<char>(i));
    Fill(bytes);
    set_clipboard("old");
    // With no selection Copy is disabled, and the command sent anyway leaves the clipboard as it
    // was.
    EXPECT_FALSE(Enabled(ID_EDIT_COPY)); // no selection yet
    Command(ID_EDIT_COPY);
    EXPECT_EQ(clipboard_text(), "old");

    Command(ID_EDIT_SELECT_ALL);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 17u);
    EXPECT_TRUE(view.m_cursor.low_nibble);
    Command(ID_EDIT_COPY);
    // Bytes print as two uppercase hex digits, grouped by four with a space between groups, 16 to
    // a line with CR LF between lines; the 18 bytes give one full line and then 1011 with no line
    // break after it.
    EXPECT_EQ(clipboard_text(), "00010203 04050607 08090A0B 0C0D0E0F\r\n1011");

    // Copy with addresses: a dump with header and address column, CR LF lines.
    view.SetSelection(0x10, 0x11);
    // With the selection 0x10 to 0x11 the dump line starts with the address 0010 and two spaces,
    // the text begins with six spaces above the address column, and it ends with CR LF.
    Command(ID_HV_COPY_WITH_ADDRESS);
    const std::string dump = clipboard_text();
    EXPECT_EQ(dump.substr(0, 6), "      ") << dump;
    EXPECT_NE(dump.find("\r\n0010  1011 "), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 2), "\r\n") << dump;
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
}

TEST_F(HexViewCommandTest, PasteInsertsHexTextOrCharactersByPane)
{
    struct Case {
        const char* name;
        const char* clipboard;
        unsigned char pane;
        int char_mode;
        std::string expected;
    } cases[] = {
        {"hex pane reads hex text", "41 42 4", 0, tarno::misc::char_mode_sjis, std::string("\x00\x41\x42\x04\x01", 5)},
        {"character pane, UTF-8, no zero", "AB", 1, tarno::misc::char_mode_utf8, std::string("\x00\x41\x42\x01", 4)},
        {"character pane, UCS-2", "A", 1, tarno::misc::char_mode_ucs2, std::string("\x00\x41\x00\x01", 4)},
        {"character pane, EBCDIC", "A", 1, tarno::misc::char_mode_ebcdic, std::string("\x00\xC1\x01", 3)},
    };
    // The hex pane reads pairs of digits and a lone last digit as a whole byte, so 41 42 4 gives
    // 41 42 04; the character pane writes the text in the current mode's encoding, one byte per
    // letter here for UTF-8 and EBCDIC and two for UCS-2, without a terminating zero.
    for (const Case& c : cases) {
        // Each case starts from 00 01 with the cursor on the high nibble of byte 1, so the pasted
        // bytes go between the two.
        Fill(std::string("\x00\x01", 2));
        view.SetCursorPos(1, false);
        view.m_cursor_pane = c.pane;
        view.m_char_mode = c.char_mode;
        set_clipboard(c.clipboard);
        log.clear();
        EXPECT_TRUE(Enabled(ID_EDIT_PASTE)) << c.name;
        Command(ID_EDIT_PASTE);
        EXPECT_EQ(Bytes(), c.expected) << c.name;
        EXPECT_EQ(view.GetCursorPos(), 1u) << c.name; // on the first pasted byte
        EXPECT_EQ(Count(HVN_DATA_CHANGED), 1u) << c.name;
        EXPECT_TRUE(clipboard_closed()) << c.name;
        // Paste inserts and is journalled: undo restores.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Bytes(), std::string("\x00\x01", 2)) << c.name;
    }
    view.m_cursor_pane = 0;
}

TEST_F(HexViewCommandTest, PasteReplacesTheSelection)
{
    Fill("abcdef");
    // The selection 1 to 3 covers bcd; those three bytes give way to the two pasted ones, the
    // cursor lands on the first of them and the selection is gone.
    view.SetSelection(1, 3);
    set_clipboard("58 59");
    log.clear();
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Bytes(), "aXYef");
    EXPECT_EQ(view.GetCursorPos(), 1u);
    EXPECT_FALSE(view.m_selection.shown);
}

TEST_F(HexViewCommandTest, PasteWithoutUsableTextChangesNothingAndClosesTheClipboard)
{
    struct Case {
        const char* name;
        const char* clipboard; // null: no text at all
    } cases[] = {{"empty clipboard", nullptr}, {"no hex digit", "xyz"}};
    for (const Case& c : cases) {
        Fill("abc");
        view.SetSelection(0, 1);
        set_clipboard(c.clipboard);
        log.clear();
        EXPECT_FALSE(Enabled(ID_EDIT_PASTE)) << c.name;
        view.OnEditPaste(); // past the update rule, straight to the handler
        // The handler refuses on its own as well: data and selection stay and the clipboard is
        // closed again though nothing was read.
        EXPECT_EQ(Bytes(), "abc") << c.name;
        EXPECT_TRUE(view.m_selection.shown) << c.name;
        EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u) << c.name;
        EXPECT_TRUE(clipboard_closed()) << c.name;
    }
}

TEST_F(HexViewCommandTest, PasteThatDoesNotFitKeepsTheSelection)
{
    // Capacity 8, all used: replacing the one selected byte by three would need 10 bytes, so the
    // paste is refused as a whole and the selection kept.
    view.ReallocBuffer(8);
    Fill("12345678");
    view.SetSelection(2, 2);
    set_clipboard("41 42 43");
    log.clear();
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Bytes(), "12345678");
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
    // One byte for one fits the full buffer.
    set_clipboard("41");
    Command(ID_EDIT_PASTE);
    // One byte over a one-byte selection keeps the size at 8, so byte 2 becomes A.
    EXPECT_EQ(Bytes(), "12A45678");
}

TEST_F(HexViewCommandTest, CutDeletesOnlyWhatReachedTheClipboard)
{
    Fill("abcdef");
    view.SetSelection(1, 2);
    set_clipboard("old");
    // Another window holds the clipboard open: the copy fails, nothing is deleted.
    ASSERT_TRUE(OpenClipboard(host_->GetSafeHwnd()));
    // The host window has the clipboard open, so the view's copy fails and the cut must leave the
    // data.
    Command(ID_EDIT_CUT);
    CloseClipboard();
    EXPECT_EQ(Bytes(), "abcdef");
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
    EXPECT_EQ(clipboard_text(), "old");

    Command(ID_EDIT_CUT);
    EXPECT_EQ(Bytes(), "adef");
    // The second cut removes bc, puts 6263 on the clipboard and leaves the cursor where the
    // selection began.
    EXPECT_EQ(clipboard_text(), "6263");
    EXPECT_EQ(view.GetCursorPos(), 1u);
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 1u);

    // Read-only data: cut is neither enabled nor carried out.
    view.SetSelection(0, 1);
    view.SetEditMode(HVM_READONLY);
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    view.OnEditCut();
    EXPECT_EQ(Bytes(), "adef");
}

TEST_F(HexViewCommandTest, UndoAndRedoThroughCommands)
{
    Fill(std::string("\x10\x20", 2));
    view.m_insert_mode = true;
    Type("ab");
    // In insert mode the first digit inserts a new byte with high nibble A before 10 and the
    // second fills its low nibble, hence two undo records.
    const std::string typed = Bytes();
    EXPECT_EQ(typed, std::string("\xAB\x10\x20", 3));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    log.clear();
    // Insert, then overwrite: two steps.
    Command(ID_EDIT_UNDO);
    EXPECT_NE(Bytes(), std::string("\x10\x20", 2));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Bytes(), std::string("\x10\x20", 2));
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 2u);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    Command(ID_EDIT_UNDO); // disabled: nothing happens, nothing is sent
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 2u);
    Command(ID_EDIT_REDO);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Bytes(), typed);
    view.m_insert_mode = false;

    // Adding HVM_READONLY disables Undo, and the handler ignores a direct call too.
    view.SetEditMode(HVM_EDITABLE | HVM_READONLY);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    view.OnEditUndo();
    EXPECT_EQ(Bytes(), typed);
}

TEST_F(HexViewCommandTest, UpdateRulesFollowTheControlsState)
{
    // With no data Select All is disabled and does nothing and Find is disabled, while Jump and
    // File New stay enabled.
    Fill("");
    EXPECT_FALSE(Enabled(ID_EDIT_SELECT_ALL));
    Command(ID_EDIT_SELECT_ALL);
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_FALSE(Enabled(ID_HV_FIND));
    EXPECT_TRUE(Enabled(ID_HV_JUMP));
    EXPECT_TRUE(Enabled(ID_FILE_NEW));

    Fill("abc");
    EXPECT_TRUE(Enabled(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(Enabled(ID_HV_FIND));
    EXPECT_TRUE(Enabled(ID_HV_SELECT_FRAME));
    EXPECT_FALSE(Enabled(ID_HV_FIND_NEXT)); // no pattern yet

    // HVM_NO_SEARCH disables Find and Replace; read-only mode below disables Open and Replace, and
    // HVM_EDITABLE alone enables them again.
    view.SetEditMode(HVM_EDITABLE | HVM_NO_SEARCH);
    EXPECT_FALSE(Enabled(ID_HV_FIND));
    EXPECT_FALSE(Enabled(ID_HV_REPLACE));
    view.SetEditMode(HVM_READONLY);
    EXPECT_FALSE(Enabled(ID_FILE_OPEN));
    EXPECT_FALSE(Enabled(ID_HV_REPLACE));
    view.SetEditMode(HVM_EDITABLE);

    // The character modes: the current one checked, as a radio item in a menu.
    view.m_char_mode = 4;
    // One item for each id from ID_HV_CHAR_ASCII to ID_HV_CHAR_GRADATION is updated through the
    // view; mode value 4 must check the UTF-8 item and no other.
    HMENU menu = CreatePopupMenu();
    for (unsigned id = ID_HV_CHAR_ASCII; id <= ID_HV_CHAR_GRADATION; ++id) AppendMenuA(menu, MF_STRING, id, "m");
    CCmdUI::UpdateMenu(&view, menu, false);
    for (unsigned id = ID_HV_CHAR_ASCII; id <= ID_HV_CHAR_GRADATION; ++id)
        EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == ID_HV_CHAR_UTF8) << id;
    DestroyMenu(menu);

    Command(ID_HV_CHAR_EBCDIC);
    EXPECT_EQ(view.m_char_mode, 1);
}

TEST_F(HexViewCommandTest, SelectFrameCoversTheVisibleBytes)
{
    Fill(std::string(256, 'x'));
    // With the top at 16 the frame is the visible bytes from offset 16 on, and the cursor stays
    // where it was.
    view.SetTopOffset(16, false);
    const unsigned cursor = view.GetCursorPos();
    Command(ID_HV_SELECT_FRAME);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.m_selection.First(), 16u);
    EXPECT_EQ(view.m_selection.Last(), 16u + view.GetVisibleByteCount() - 1);
    EXPECT_EQ(view.GetCursorPos(), cursor);
}

TEST_F(HexViewCommandTest, ContextMenuLeavesOutTheDisplayModesWithoutCharacters)
{
    // Lists the top-level items as text: a sub-menu as popup: plus its text, a separator as a
    // dash, any other item by its text.
    auto top_level = [](HMENU m) {
        std::vector<std::string> items;
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            char text[64] = {};
            GetMenuStringA(m, i, text, sizeof text, MF_BYPOSITION);
            items.push_back(GetSubMenu(m, i) ? std::string("popup:") + text
                                             : (GetMenuState(m, i, MF_BYPOSITION) & MF_SEPARATOR) ? "-" : text);
        }
        return items;
    };
    HMENU with = view.BuildContextMenu();
    const std::vector<std::string> all = top_level(with);
    ASSERT_EQ(all.size(), 15u); // 12 edit items, the "sep" separator, the file and view sub-menus
    EXPECT_EQ(all[0], "\x8C\xB3\x82\xC9\x96\xDF\x82\xB7(&U)\tCtrl+Z"); // 元に戻す
    EXPECT_EQ(all[2], "-");
    EXPECT_EQ(all.back().substr(0, 6), "popup:");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(with, 14)), 7);
    DestroyMenu(with);

    view.m_chars_shown = false;
    // With characters hidden the view sub-menu is left out entirely, so the file sub-menu becomes
    // last, at index 13, where the 7-item sub-menu stood at index 14 before.
    HMENU without = view.BuildContextMenu();
    EXPECT_EQ(top_level(without).size(), 14u);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(without, 13)), 3); // the file commands
    DestroyMenu(without);
    view.m_chars_shown = true;
}

TEST_F(HexViewCommandTest, DroppedFileIsAnnouncedOnlyWhenLoaded)
{
    testing_support::temp_dir dir;
    const std::string path = dir.file("dropped.bin");
    testing_support::write_file(path, "dropped");
    // Load errors go to record_load_error while this test runs; the handler in force before is put
    // back at the end.
    auto previous = tarno::xdata::set_load_error_handler(record_load_error);

    Fill("old");
    HDROP drop = make_drop({path});
    // The view loads the dropped file as its data, announces it once and frees the drop handle,
    // which GlobalSize then reports as zero.
    SendMessageA(view.GetSafeHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(Bytes(), "dropped");
    EXPECT_EQ(Count(HVN_FILE_DROPPED), 1u);
    EXPECT_EQ(GlobalSize(drop), 0u); // released

    struct Case {
        const char* name;
        std::string file;
        unsigned mode;
    } cases[] = {
        {"missing file", dir.file("missing.bin"), HVM_EDITABLE},
        {"read-only view", path, HVM_EDITABLE | HVM_READONLY},
        {"name longer than a path", std::string(300, 'a'), HVM_EDITABLE},
    };
    // A missing file, a read-only view and a name of 300 characters, longer than MAX_PATH, each
    // leave the data alone and send nothing, yet the handle is still freed.
    for (const Case& c : cases) {
        Fill("old");
        view.SetEditMode(c.mode);
        HDROP d = make_drop({c.file});
        SendMessageA(view.GetSafeHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(d), 0);
        EXPECT_EQ(Bytes(), "old") << c.name;
        EXPECT_EQ(Count(HVN_FILE_DROPPED), 0u) << c.name;
        EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u) << c.name;
        EXPECT_EQ(GlobalSize(d), 0u) << c.name;
        view.SetEditMode(HVM_EDITABLE);
    }
    tarno::xdata::set_load_error_handler(previous);
}

TEST_F(HexViewCommandTest, SaveDataWritesTheWholeDataOrTheSelection)
{
    testing_support::temp_dir dir;
    Fill("0123456789");
    EXPECT_TRUE(view.SaveData(dir.file("all.bin").c_str(), false));
    EXPECT_EQ(testing_support::read_file(dir.file("all.bin")), "0123456789");
    view.SetSelection(2, 7);
    // The selection 2 to 7 is inclusive, so six bytes, 234567, are written.
    EXPECT_TRUE(view.SaveData(dir.file("part.bin").c_str(), true));
    EXPECT_EQ(testing_support::read_file(dir.file("part.bin")), "234567");
    // A folder that does not exist: the save says so.
    EXPECT_FALSE(view.SaveData(dir.file("no\\such\\folder.bin").c_str(), false));
    Fill("");
    EXPECT_FALSE(view.SaveData(dir.file("empty.bin").c_str(), false));
}

TEST_F(HexViewCommandTest, FileNewEmptiesTheBuffer)
{
    Fill("abc");
    view.SetEditMode(HVM_EDITABLE | HVM_READONLY);
    view.OnFileNew();
    EXPECT_EQ(Bytes(), "");
    // File New also drops the read-only flag, leaving HVM_EDITABLE alone, and notifies one data
    // change.
    EXPECT_EQ(view.m_edit_mode, static_cast<unsigned>(HVM_EDITABLE));
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 1u);
}

TEST_F(HexViewCommandTest, PrintDrawsPagesOnAMemoryDevice)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    Fill(bytes);
    HDC screen = GetDC(nullptr);
    // Printing goes to an 800 by 800 bitmap in a memory device context, painted white first so
    // that any drawn pixel shows as non-white.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 800);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 800, 800};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // PrintRange returns a page count; a reversed range or a start at or past the 256 bytes of
    // data prints none.
    EXPECT_EQ(view.PrintRange(dc, 5, 4), 0u);      // reversed
    EXPECT_EQ(view.PrintRange(dc, 256, 300), 0u);  // past the data
    // A selection ending past the data prints up to the last byte.
    EXPECT_GE(view.PrintRange(dc, 250, 0xFFFFFFFFu), 1u);
    const unsigned pages = view.PrintRange(dc, 0, 255);
    EXPECT_GE(pages, 1u);
    // The text mapping mode and origin are set back so GetPixel reads device pixels whatever
    // PrintRange left in the context.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    int dark = 0;
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 800; x += 2) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// One user action is one undo step: whatever number of journal records an action
// leaves, one Ctrl+Z gives the bytes before it and one Ctrl+Y the bytes after it, and
// the Undo and Redo commands are enabled accordingly.
TEST_F(HexViewCommandTest, EachActionUndoesAndRedoesInOneStep)
{
    using tarno::misc::char_mode_sjis;
    // Each case has the starting bytes, the action and the bytes wanted after it: Replace All with
    // a longer replacement turns abxab into LONGxLONG, and with an empty one removes every bc from
    // abcabcab, leaving aaab.
    struct Case {
        const char* name;
        std::string start;
        std::function<void()> action;
        std::string want;
    } cases[] = {
        {"Replace All, equal length", std::string("\x00\x00\x12\x00\x00\x34\x00\x00", 8),
         [this] { ReplaceAll(std::string(2, '\0'), "\xFF\xFF"); },
         "\xFF\xFF\x12\xFF\xFF\x34\xFF\xFF"},
        {"Replace All, longer", "abxab",
         [this] { ReplaceAll("ab", "LONG"); },
         "LONGxLONG"},
        {"Replace All, shorter and deleting", "abcabcab",
         [this] { ReplaceAll("bc", ""); },
         "aaab"},
        {"hex digit over a selection", "abcdef",
         [this] {
             view.SetSelection(1, 3);
             // The three selected bytes bcd give way to a single byte with high nibble 7.
             Type("7");
         },
         "a\x70" "ef"},
        {"space over a selection", "abcdef",
         [this] {
             view.SetSelection(2, 4);
             Type(" ");
         },
         std::string("ab\0f", 4)},
        {"operator over a selection", "\x01\x02\x03\x04",
         [this] {
             view.SetSelection(0, 2);
             // The operator key replaces each selected byte by its complement, 01 02 03 becoming
             // FE FD FC.
             Type("~");
         },
         "\xFE\xFD\xFC\x04"},
        {"double-byte character over a selection", "abcdef",
         [this] {
             view.m_char_mode = char_mode_sjis;
             view.m_cursor_pane = 1;
             view.SetSelection(1, 4);
             // The two bytes of one double-byte character replace the four selected bytes bcde.
             Type("\x82\xA0");
         },
         "a\x82\xA0" "f"},
        {"double-byte character written over two bytes", "abcdef",
         [this] {
             view.m_char_mode = char_mode_sjis;
             view.m_cursor_pane = 1;
             view.SetCursorPos(2, false);
             // Without a selection the double-byte character overwrites the two bytes cd at the
             // cursor, still as one step.
             Type("\x82\xA0");
         },
         "ab\x82\xA0" "ef"},
        {"paste over a selection", "abcdef",
         [this] {
             set_clipboard("11 22 33");
             view.SetSelection(1, 4);
             CtrlKey('V');
         },
         "a\x11\x22\x33" "f"},
        {"cut", "abcdef",
         [this] {
             view.SetSelection(1, 4);
             CtrlKey('X');
         },
         "af"},
    };
    ASSERT_TRUE(view.m_accelerators);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts in overwrite mode on the hex pane with ASCII characters, since some
        // actions switch pane and mode.
        view.m_insert_mode = false;
        view.m_cursor_pane = 0;
        view.m_char_mode = tarno::misc::char_mode_ascii;
        Fill(c.start);
        c.action();
        ASSERT_EQ(Bytes(), c.want);
        // The action counts as a modification; undo returns to the state Fill left, which counts
        // as unmodified, and redo makes it modified again.
        EXPECT_TRUE(view.m_memory.IsModified());
        EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
        EXPECT_FALSE(Enabled(ID_EDIT_REDO));

        CtrlKey('Z');
        EXPECT_EQ(Bytes(), c.start);
        EXPECT_FALSE(view.m_memory.IsModified());
        EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
        EXPECT_TRUE(Enabled(ID_EDIT_REDO));

        CtrlKey('Y');
        EXPECT_EQ(Bytes(), c.want);
        EXPECT_TRUE(view.m_memory.IsModified());
        EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    }
    view.m_char_mode = tarno::misc::char_mode_ascii;
    view.m_cursor_pane = 0;
}

// The saved state is reached again only at a step boundary: after a save between two
// Replace Alls, one undo is the saved data and a second one is modified again.
TEST_F(HexViewCommandTest, SavedStateFollowsSteps)
{
    Fill("aXaXa");
    // Replacing each a by bb gives bbXbbXbb, which is then marked as the saved state.
    ReplaceAll("a", "bb");
    view.m_memory.GetUndoHistory().mark_saved();
    ReplaceAll("X", "");
    EXPECT_EQ(Bytes(), "bbbbbb");
    EXPECT_TRUE(view.m_memory.IsModified());
    CtrlKey('Z');
    EXPECT_EQ(Bytes(), "bbXbbXbb");
    EXPECT_FALSE(view.m_memory.IsModified());
    // Undoing past the saved state counts as modified again, and redoing back onto it as
    // unmodified.
    CtrlKey('Z');
    EXPECT_EQ(Bytes(), "aXaXa");
    EXPECT_TRUE(view.m_memory.IsModified());
    CtrlKey('Y');
    EXPECT_FALSE(view.m_memory.IsModified());
}
