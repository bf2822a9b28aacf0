// The docking panes in the real frame: the bottom panel's tabs, the pane commands
// and keys, the Palette pane fed by the view, and the Struct pane's analysis,
// stepping, list, value edits and settings.
#include "app/app_resource.h"
#include "app/main_frame.h"
#include "app/pending_struct.h"
#include "registory/settings_store.h"
#include "xdata/xdt_mem.h"

#include "app_test_util.h"
#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "struct_value_edit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::pump_messages;
using testing_support::write_file;
using tarno::misc::struct_member;
using tarno::registory::settings_lookup;

namespace {

// 16 bytes: DWORD, WORD, WORD, float, DWORD.
const char record_csv[] = "DWORD,id\r\nWORD,count\r\nWORD,flags\r\nfloat,ratio\r\nDWORD,size\r\n";

// Byte i holds 0x10 + i, so every offset's value can be read straight off: 40 bytes run from 0x10
// to 0x37, and the WORD at offset 37 reads back little-endian as 3635.
std::string bytes_0x10_up(unsigned n)
{
    std::string s;
    for (unsigned i = 0; i < n; ++i)
        s += static_cast<char>(0x10 + i);
    return s;
}

// Each helper reaches a pane, the view or the data through frame, the main frame under test.
class PanesTest : public MainFrameTest {
protected:
    // A 40-byte file (0x10, 0x11, ...) opened editable.
    void open_data(unsigned size = 40)
    {
        data_path = dir.file("some.bin");
        write_file(data_path, bytes_0x10_up(size));
        // Opening the file asks whether it should be read-only; answering no gives a buffer the
        // tests can write into.
        answers = {dovra::answer_no /* read-only? */};
        open({data_path});
    }
    std::string csv(const char* name, const char* text = record_csv)
    {
        std::string path = dir.file(name);
        write_file(path, text);
        return path;
    }
    dovra::CPaneStruct& pane() { return frame->m_wndStruct; }
    dovra::CPanePallet& palette() { return frame->m_wndPalette; }
    // The Struct pane's dock panel is the bottom panel, which also holds the Command and Palette
    // tabs, as the first test shows.
    CDockPanel& panel() { return *pane().GetPanel(); }
    // Sends the command to the frame and reports whether the frame returned nonzero.
    bool command(UINT id) { return frame->SendMessage(WM_COMMAND, id) != 0; }
    void pane_command(CWnd& target, UINT id) { target.SendMessage(WM_COMMAND, id); }
    std::vector<std::string> tabs()
    {
        std::vector<std::string> names;
        for (int i = 0; i < panel().GetTabCount(); ++i)
            names.push_back(static_cast<const char*>(panel().GetTabPane(i)->GetCaption()));
        return names;
    }
    // Reads the value column of a member of the first shown definition; it gives an empty text
    // when no definition is shown or the index is past the members, so a bad case fails on the
    // comparison instead of indexing out of range.
    std::string member_value(size_t index)
    {
        const auto& shown = pane().m_struct_view.definitions();
        if (shown.empty() || index >= shown[0].members.size())
            return "";
        return shown[0].members[index].columns[struct_member::col_value];
    }
    HTREEITEM member_item(int index) { return struct_member_item(pane().m_struct_view, index); }
    bool edit_value(int index, const char* text)
    {
        return edit_struct_value(pane().m_struct_view, member_item(index), text);
    }
    void select_member(int index) { pane().m_struct_view.GetTreeCtrl().SelectItem(member_item(index)); }
    // Copies the view's whole current buffer, so a test compares every byte and sees any write
    // outside the member it edited.
    std::string data() const
    {
        const tarno::xdata::XDtBase& d = *frame->m_wndView.m_data;
        return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize());
    }
    std::string palette_value(const char* row) { return ::palette_value(*frame, row); }
    std::vector<std::string> palette_rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < palette().m_list.GetItemCount(); ++i)
            rows.push_back(static_cast<const char*>(palette().m_list.GetItemText(i, 0)));
        return rows;
    }
    // ID_PANE_STRUCT toggles the pane, so it is sent only when the pane is hidden; sent to a
    // visible pane, it would hide it.
    void show_struct_pane()
    {
        if (!pane().IsVisible())
            command(ID_PANE_STRUCT);
    }
    std::string data_path;
};

} // namespace

TEST_F(PanesTest, PanesAreTabsOfTheBottomPanelWithPaletteActiveAndCommandsToggleThem)
{
    open_data();
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Struct", "Command", "Palette"}));
    EXPECT_EQ(panel().GetActivePane(), &frame->m_wndPalette);
    EXPECT_TRUE(palette().IsVisible());
    EXPECT_FALSE(pane().IsVisible());
    // These control IDs matter later: the write notification further down is sent with id 3 as the
    // Struct pane's.
    EXPECT_EQ(pane().GetDlgCtrlID(), 3);
    EXPECT_EQ(frame->m_wndPaneLua.GetDlgCtrlID(), 4);
    EXPECT_EQ(palette().GetDlgCtrlID(), 5);
    EXPECT_NE(pane().GetIcon(), nullptr);

    // The view gives up the panel's room: 400 pixels at most, half the room at most.
    RECT view_rect, panel_rect, client;
    view().GetWindowRect(&view_rect);
    panel().GetWindowRect(&panel_rect);
    frame->GetClientRect(&client);
    EXPECT_EQ(view_rect.bottom, panel_rect.top);
    EXPECT_LE(panel_rect.bottom - panel_rect.top, 400);
    EXPECT_LE(panel_rect.bottom - panel_rect.top, client.bottom / 2);

    struct step {
        UINT command;
        const char* checked; // menu checks of Struct, Palette, Command afterwards
        std::vector<std::string> tabs;
    } steps[] = {
        {ID_PANE_STRUCT, "100", {"Struct", "Command", "Palette"}},  // a tab behind: shown and active
        {ID_PANE_STRUCT, "001", {"Command", "Palette"}},            // visible: hidden, its tab leaves
        {ID_PANE_PALETTE, "010", {"Command", "Palette"}},
        {ID_PANE_PALETTE, "001", {"Command"}},
        {ID_PANE_LUA, "000", {}},                               // the panel empties and hides
        {ID_PANE_PALETTE, "010", {"Palette"}},
        {ID_PANE_STRUCT, "100", {"Struct", "Palette"}},             // docking order kept
    };
    // Submenu 3 holds the three pane commands; WM_INITMENUPOPUP runs the frame's update handlers,
    // so the check marks show the state after each step.
    HMENU view_menu = GetSubMenu(frame->GetMenu(), 3);
    for (const step& s : steps) {
        command(s.command);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view_menu), 3);
        std::string checks;
        // Builds the check string in the order Struct, Palette, Command, to match the checked
        // field.
        for (UINT id : {ID_PANE_STRUCT, ID_PANE_PALETTE, ID_PANE_LUA})
            checks += (GetMenuState(view_menu, id, MF_BYCOMMAND) & MF_CHECKED) ? '1' : '0';
        EXPECT_EQ(checks, s.checked) << s.command;
        EXPECT_EQ(tabs(), s.tabs) << s.command;
        // Once no tab is left, the panel itself hides and the view grows down past where it ended
        // while the panel was shown.
        if (s.tabs.empty()) {
            EXPECT_FALSE(panel().IsWindowVisible());
            RECT r;
            view().GetWindowRect(&r);
            EXPECT_GT(r.bottom, view_rect.bottom); // the view took the room back
        }
    }
    // The close button hides the active pane.
    SendMessageA(panel().m_hWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(panel().CloseButton()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(panel().CloseButton()));
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Palette"}));
    EXPECT_TRUE(palette().IsVisible());
}

TEST_F(PanesTest, F6GoesToTheCommandPaneAndShiftF6BackToTheViewAlsoFromAnEditBox)
{
    open_data();
    command(ID_PANE_LUA); // the Command tab is behind: shown
    command(ID_PANE_LUA); // now hidden
    ASSERT_FALSE(frame->m_wndPaneLua.IsVisible());
    // Presses a key as if it came through the message loop: the Shift bit in the thread keyboard
    // state is set for the call and cleared afterwards, and the result says whether
    // PreTranslateMessage took the key.
    auto key = [&](HWND target, UINT vk, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG m = {target, WM_KEYDOWN, vk, 1};
        BOOL eaten = frame->PreTranslateMessage(&m);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        return eaten != FALSE;
    };
    // F6 from the view shows the hidden Command pane and moves the focus into it, possibly onto
    // one of its child windows.
    EXPECT_TRUE(key(view().m_hWnd, VK_F6, false));
    EXPECT_TRUE(frame->m_wndPaneLua.IsVisible());
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == frame->m_wndPaneLua.m_hWnd || IsChild(frame->m_wndPaneLua.m_hWnd, focus));
    // Shift+F6 from inside the pane hands the focus back to the view.
    EXPECT_TRUE(key(GetFocus(), VK_F6, true));
    EXPECT_EQ(GetFocus(), view().m_hWnd);

    // Hiding the pane that holds the focus hands it to the view.
    EXPECT_TRUE(key(view().m_hWnd, VK_F6, false));
    // F6 first puts the focus back in the Command pane, so this toggle hides the pane while it
    // holds the focus.
    command(ID_PANE_LUA);
    EXPECT_FALSE(frame->m_wndPaneLua.IsVisible());
    EXPECT_EQ(GetFocus(), view().m_hWnd);
}

// IsEditBoxKey judges only the key and its modifiers: the clipboard, undo, redo, select-all and
// Alt+Backspace chords belong to an edit box, while F6, Shift+F6, Ctrl+F, Ctrl+Shift+A and F3 stay
// with the frame.
TEST(PanesKeys, EditingKeysBelongToAPanesEditBox)
{
    struct row {
        UINT key;
        bool ctrl, shift, alt, edit_box;
    } rows[] = {
        {'C', true, false, false, true},  {'V', true, false, false, true},  {'X', true, false, false, true},
        {'Z', true, false, false, true},  {'A', true, false, false, true},  {'Y', true, false, false, true},
        {VK_INSERT, true, false, false, true}, {VK_INSERT, false, true, false, true},
        {VK_DELETE, false, true, false, true}, {VK_BACK, false, false, true, true},
        {VK_F6, false, false, false, false}, {VK_F6, false, true, false, false},
        {'F', true, false, false, false}, {'A', true, true, false, false}, {VK_F3, false, false, false, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(CMainFrame::IsEditBoxKey(r.key, r.ctrl, r.shift, r.alt), r.edit_box) << r.key;
}

TEST_F(PanesTest, PaletteFollowsTheCursorAndTheData)
{
    open_data();
    EXPECT_EQ(palette_rows(), (std::vector<std::string>{"addr", "WORD", "DWORD", "QWORD", "WORD:big", "DWORD:big",
                                                          "QWORD:big"}));
    // Three bytes before the end: only WORD fits.
    view().SetCursorPos(37, false);
    // addr shows the cursor offset in hex, 37 being 0x25; WORD reads bytes 0x35 and 0x36
    // little-endian as 3635, and WORD:big reads them as 3536.
    EXPECT_EQ(palette_value("addr"), "00025");
    EXPECT_EQ(palette_value("WORD"), "3635");
    EXPECT_EQ(palette_value("WORD:big"), "3536");
    for (const char* row : {"DWORD", "QWORD", "DWORD:big", "QWORD:big"})
        EXPECT_EQ(palette_value(row), "") << row;
    // Typed keys, through the message loop: the palette shows the place where the
    // cursor stands after them, with the bytes as typed.
    struct Case {
        const char* why;
        bool insert;
        unsigned char pane; // 0 hex column, 1 character column
        unsigned start;
        const char* keys;
        const char* addr;
        const char* word;
    } cases[] = {
        {"two digits step to the next byte", false, 0, 0, "AB", "00001", "1211"},
        {"one digit stays on its byte", false, 0, 4, "C", "00004", "15C4"},
        {"an inserted byte, then the next", true, 0, 2, "CD", "00003", "1312"},
        {"characters, each a byte on", false, 1, 8, "XY", "0000A", "1B1A"},
    };
    view().SetFocus();
    // Worked cases: AB at 0 overwrites byte 0 and leaves the cursor on 1, whose WORD 0x11,0x12
    // reads 1211; C at 4 replaces the high digit of 0x14 to give 0xC4 and the WORD 15C4; CD
    // inserted at 2 pushes 0x12 to offset 3, where the cursor stops, reading 1312; XY at 8 writes
    // two characters and stops at 10, whose WORD reads 1B1A.
    for (const Case& c : cases) {
        const std::string bytes = bytes_0x10_up(40);
        // The 40 bytes are assigned afresh for each case, so no case sees another case's typed
        // bytes.
        view().AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), 40);
        view().SetCursorPos(c.start, false);
        view().m_insert_mode = c.insert;
        view().m_cursor_pane = c.pane;
        // The keys are posted, not sent, so they reach the view only when the next line pumps the
        // waiting messages, as real typing would.
        testing_support::post_keys(view().m_hWnd, c.keys);
        app.PumpWaitingMessages();
        EXPECT_EQ(view().GetCursorPos(), static_cast<unsigned>(std::stoul(c.addr, nullptr, 16))) << c.why;
        EXPECT_EQ(palette_value("addr"), c.addr) << c.why;
        EXPECT_EQ(palette_value("WORD"), c.word) << c.why;
    }
    // Restores overwrite mode and the hex column, so the last case's cursor mode does not carry
    // into the rest of the test.
    view().m_insert_mode = false;
    view().m_cursor_pane = 0;

    // Copy takes the selected row's value.
    palette().m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    pane_command(palette(), ID_EDIT_COPY);
    EXPECT_EQ(clipboard_text(frame->m_hWnd), "1B1A");
}

TEST_F(PanesTest, PaletteRowsComeFromTheSettingAndTheDialogStoresThem)
{
    // The setting is written before open so the palette is built from it; the empty entry between
    // the commas also makes no row.
    settings_lookup("Palette").SetString("xyz,,hex,sel_size:dec");
    open_data();
    // xyz compiles to nothing; a format without a type reads one byte.
    EXPECT_EQ(palette_rows(), (std::vector<std::string>{"hex", "sel_size:dec"}));
    // With the cursor at 0, the lone format reads the byte 0x10.
    EXPECT_EQ(palette_value("hex"), "10");
    // A selection from 2 through 17 covers 16 bytes; Refresh is called because the value is read
    // straight after the selection changes.
    view().SetSelection(2, 17);
    palette().Refresh();
    EXPECT_EQ(palette_value("sel_size:dec"), "16");

    // The dialog gets the rows; OK hands back a new list that is stored.
    std::vector<std::string> handed;
    // The script records the rows the dialog lists, then adds a DWORD row with no format chosen.
    dialog_script::queue([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_PALETTE_ROWS);
        for (int i = 0, n = ListView_GetItemCount(list); i < n; ++i) {
            char text[64] = {};
            ListView_GetItemText(list, i, 0, text, sizeof text);
            handed.push_back(text);
        }
        SendDlgItemMessageA(d, IDC_PALETTE_TYPES, LB_SETCURSEL,
                            SendDlgItemMessageA(d, IDC_PALETTE_TYPES, LB_FINDSTRINGEXACT, -1,
                                                reinterpret_cast<LPARAM>("DWORD")),
                            0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PALETTE_ADD, BN_CLICKED), 0);
        dialog_script::press(d, IDOK);
    });
    pane_command(palette(), ID_PALETTE_ROWS);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(handed, (std::vector<std::string>{"hex", "sel_size:dec"}));
    EXPECT_EQ(palette_rows(), (std::vector<std::string>{"hex", "sel_size:dec", "DWORD"}));
    // OK writes the rows back to the setting as one comma-joined text.
    EXPECT_EQ(settings_lookup("Palette").GetString(), "hex,sel_size:dec,DWORD");

    // Cancel changes nothing.
    dialog_script::queue([&](HWND d) {
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PALETTE_ADD, BN_CLICKED), 0);
        dialog_script::press(d, IDCANCEL);
    });
    // Cancel leaves both the setting and the pane's three rows as they were.
    pane_command(palette(), ID_PALETTE_ROWS);
    EXPECT_EQ(settings_lookup("Palette").GetString(), "hex,sel_size:dec,DWORD");
    EXPECT_EQ(palette_rows().size(), 3u);
}

TEST_F(PanesTest, StructPaneAnalysesAtJumpsNotAtPlainCursorMovesAndHidingClearsTheHighlight)
{
    // The setting names the definition file loaded when the frame opens; record_csv lays out 16
    // bytes.
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    open_data();
    show_struct_pane();
    ASSERT_EQ(pane().InstanceCount(), 1u);
    EXPECT_EQ(pane().Offset(), 0u); // shown: analysed at the cursor
    EXPECT_TRUE(view().StructHighlight().shown);

    view().SetCursorPos(4, false); // a plain move
    EXPECT_EQ(pane().Offset(), 0u);
    // 0x1E is 30, and 30 + 16 passes the 40-byte end, so the analysis moves back to 40 - 16 = 24;
    // the id DWORD then reads bytes 0x28..0x2B as 2B2A2928, and the highlight spans 24..39.
    view().JumpTo("1E"); // a jump past where the struct fits: moved back to 24
    EXPECT_EQ(pane().Offset(), 24u);
    EXPECT_EQ(member_value(0), "2B2A2928");
    EXPECT_EQ(view().StructHighlight().First(), 24u);
    EXPECT_EQ(view().StructHighlight().Last(), 39u);

    // Stepping, through the pane's own commands.
    struct step {
        UINT id;
        unsigned offset;
    } steps[] = {
        {ID_STRUCT_NEXT_BLOCK, 24}, {ID_STRUCT_NEXT_BYTE, 24}, {ID_STRUCT_PREV_BLOCK, 8},
        {ID_STRUCT_PREV_BYTE, 7},   {ID_STRUCT_NEXT_BYTE, 8},  {ID_STRUCT_PREV_BLOCK, 8 - 8},
    };
    steps[5].offset = 8; // 8 < 16: no block back
    // Starting at 24 with a 16-byte struct, the next block and the next byte would both run past
    // 40, so the offset stays at 24; the previous block gives 8, the previous byte 7 and the next
    // byte 8.
    for (const step& s : steps) {
        pane_command(pane(), s.id);
        EXPECT_EQ(pane().Offset(), s.offset) << s.id;
    }
    // Choosing a member selects its bytes with the cursor on the first.
    select_member(1);
    // Member 1, count, lies at 8 + 4 = 12 and spans two bytes, 12..13.
    EXPECT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 12u);
    EXPECT_EQ(view().m_selection.Last(), 13u);
    EXPECT_EQ(view().GetCursorPos(), 12u);

    // Hiding the pane clears the highlight; showing it analyses at the cursor.
    command(ID_PANE_STRUCT);
    EXPECT_FALSE(view().StructHighlight().shown);
    view().SetCursorPos(2, false);
    command(ID_PANE_STRUCT);
    EXPECT_EQ(pane().Offset(), 2u);
    EXPECT_TRUE(view().StructHighlight().shown);

    // Copy: one line per member with its five columns.
    pane_command(pane(), ID_STRUCT_COPY);
    std::string text = clipboard_text(frame->m_hWnd);
    // Five members give five newline-ended lines, and each line begins with the member's name.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.substr(0, text.find('\t')), "id");
}

TEST_F(PanesTest, ShortDataShowsTheStructCutAndMemberRangesNeverReachPastIt)
{
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    open_data(10);
    show_struct_pane();
    EXPECT_EQ(pane().Offset(), 0u);
    // Only 10 of the 16 bytes exist, so used is 10 and the highlight ends at the last byte, 9.
    EXPECT_EQ(pane().Instance(0)->used, 10u);
    EXPECT_EQ(view().StructHighlight().Last(), 9u);
    select_member(3); // ratio: bytes 12..15, none of them analysed
    EXPECT_FALSE(view().m_selection.shown);
    select_member(2); // flags: 6..7
    // flags ends at 7, inside the data, so its selection is kept whole.
    EXPECT_EQ(view().m_selection.Last(), 7u);
}

TEST_F(PanesTest, DefinitionListAddsRemovesAndSurvivesARestart)
{
    std::string gamma = csv("gamma.csv"), alpha = csv("alpha.csv"), beta = csv("beta.csv"),
                bad = csv("bad.csv", "nosuchtype,x\r\n");
    open_data();
    show_struct_pane();
    std::vector<std::string> paths = {gamma, alpha, beta, bad};
    std::vector<std::string> folders;
    std::vector<std::string> errors;
    settings_lookup("DirStruct").SetString(dir.path());
    // The file prompt and the error display are swapped for lambdas: each Add takes the next path
    // and records the folder it was offered.
    pane().m_ask_file = [&](const std::string& folder, std::string& path) {
        folders.push_back(folder);
        path = paths.front();
        paths.erase(paths.begin());
        return true;
    };
    pane().m_show_error = [&](const char* text) { errors.push_back(text); };
    // Four adds list gamma, alpha and beta in that order; bad, whose only type is unknown, raises
    // one error and is not listed, and beta, the last one added at index 2, becomes current.
    for (int i = 0; i < 4; ++i)
        pane_command(pane(), ID_STRUCT_ADD);
    EXPECT_EQ(errors, (std::vector<std::string>{"ERROR"})); // the definition without bytes
    // The folder offered comes from the DirStruct setting.
    EXPECT_EQ(folders.front(), dir.path());
    ASSERT_EQ(pane().m_list.GetCount(), 3);
    EXPECT_EQ(std::string(pane().m_list.GetLBText(0)), gamma);
    EXPECT_EQ(std::string(pane().m_list.GetLBText(1)), alpha);
    EXPECT_EQ(pane().Current(), 2);

    // A script's definition is listed but not stored; a refused one is not taken.
    dovra::pending_struct script_def;
    script_def.name = "from_script";
    script_def.rows = {{"WORD", "w"}};
    // A script announces a definition by sending HVN_STRUCT_DEFINED through the view's parent; a
    // zero result means the definition was taken.
    dovra::struct_defined_notify notify = {{view().m_hWnd, AFX_IDW_PANE_FIRST, HVN_STRUCT_DEFINED}, &script_def};
    EXPECT_EQ(view().GetParent()->SendMessage(WM_NOTIFY, AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(&notify)), 0);
    dovra::pending_struct refused;
    refused.name = "refused";
    refused.rows = {{"nosuchtype", "x"}};
    notify.definition = &refused;
    // The refused definition has an unknown type and gets a nonzero result, so the list grows only
    // by from_script, to four.
    EXPECT_NE(view().GetParent()->SendMessage(WM_NOTIFY, AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(&notify)), 0);
    EXPECT_EQ(pane().m_list.GetCount(), 4);

    // Choosing the second entry shows alpha; removing it shows the first.
    pane().m_list.SetCurSel(1);
    // CBN_SELCHANGE is sent by hand because SetCurSel alone sends no notification; removing alpha
    // then shows gamma, the first entry.
    pane().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRUCT_LIST, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pane().m_list.m_hWnd));
    EXPECT_EQ(pane().m_struct_view.definitions().at(0).name, alpha);
    pane_command(pane(), ID_STRUCT_REMOVE);
    EXPECT_EQ(pane().m_list.GetCount(), 3);
    EXPECT_EQ(pane().m_struct_view.definitions().at(0).name, gamma);

    close_frame();
    // Only file definitions are stored, joined with semicolons: alpha was removed and from_script
    // is never written, which leaves gamma;beta.
    EXPECT_EQ(settings_lookup("StructFile").GetString(), gamma + ";" + beta);

    // The next start loads them again; removing every one clears the highlight.
    answers = {dovra::answer_no};
    open({data_path});
    show_struct_pane();
    ASSERT_EQ(pane().m_list.GetCount(), 2);
    EXPECT_TRUE(view().StructHighlight().shown);
    pane_command(pane(), ID_STRUCT_REMOVE);
    pane_command(pane(), ID_STRUCT_REMOVE);
    // After both removals the list, the highlight and the tree are all empty.
    EXPECT_EQ(pane().m_list.GetCount(), 0);
    EXPECT_FALSE(view().StructHighlight().shown);
    EXPECT_EQ(TreeView_GetCount(pane().m_struct_view.GetTreeCtrl().GetSafeHwnd()), 0u);
}

TEST_F(PanesTest, AValueEditWritesOnlyItsMemberAndOneUndoTakesItBack)
{
    // ratio holds 1/3 as a float; its shown text would not give these bytes back.
    std::string record = "\x01\x02\x03\x04\x05\x06\x07\x08\xAB\xAA\xAA\x3E\x0D\x0E\x0F\x10";
    data_path = dir.file("rec.bin");
    write_file(data_path, record + record);
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    answers = {dovra::answer_no};
    open({data_path});
    show_struct_pane();
    ASSERT_EQ(member_value(1), "0605");

    // The user edits count in place.
    ASSERT_TRUE(edit_value(1, "BEEF"));
    std::string expected = record + record;
    expected[4] = '\xEF';
    expected[5] = '\xBE';
    EXPECT_EQ(data(), expected); // the float's bytes stay as they were
    EXPECT_EQ(member_value(1), "BEEF");
    command(ID_EDIT_UNDO);
    EXPECT_EQ(data(), record + record);
    EXPECT_EQ(member_value(1), "0605");
}

TEST_F(PanesTest, AValueItsMemberCannotHoldIsRefusedAndTheDataValueShowsAgain)
{
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    open_data();
    show_struct_pane();
    const std::string original = bytes_0x10_up(40);
    struct Case {
        int member;        // id, count, flags, ratio, size
        const char* text;  // typed into the value column
        const char* bytes; // what the member's bytes become; null: refused, nothing written
        const char* shown;
    } cases[] = {
        {1, "12345", nullptr, "1514"},
        {1, "10000", nullptr, "1514"},
        {1, "-1", nullptr, "1514"},
        {1, "FFFF", "\xFF\xFF", "FFFF"},
        {0, "100000000", nullptr, "13121110"},
        {0, "FFFFFFFF", "\xFF\xFF\xFF\xFF", "FFFFFFFF"},
        {3, "1e39", nullptr, "1.27467e-22"},
        {3, "2.5", "\0\0\x20\x40", "2.5"},
    };
    // These follow record_csv: id at 0..3, count at 4..5, flags at 6..7, ratio at 8..11 and size
    // at 12..15.
    const unsigned offsets[] = {0, 4, 6, 8, 12}, sizes[] = {4, 2, 2, 4, 4};
    // Integer values are read in hex: 12345 and 10000 are larger than FFFF, and 100000000 is
    // larger than FFFFFFFF, so all three are refused, as is -1; 1e39 is beyond the largest float,
    // while 2.5 is stored as 00 00 20 40. A refused value writes nothing, and the member shows its
    // data value again, 1514 for count.
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.member) + " " + c.text;
        // Each case starts from the original 40 bytes.
        view().AssignData(reinterpret_cast<const unsigned char*>(original.data()), 40);
        ASSERT_TRUE(edit_value(c.member, c.text)) << label;
        std::string expected = original;
        if (c.bytes)
            expected.replace(offsets[c.member], sizes[c.member], c.bytes, sizes[c.member]);
        EXPECT_EQ(data(), expected) << label;
        EXPECT_EQ(member_value(static_cast<size_t>(c.member)), c.shown) << label;
        // The tree's row text must equal the member's joined columns, so a refused value does not
        // stay on screen.
        EXPECT_EQ(pane().m_struct_view.GetTreeCtrl().GetRowText(member_item(c.member)),
                  pane().m_struct_view.definitions()[0].members[static_cast<size_t>(c.member)].joined_text())
            << label;
    }
}

// check_whole_typed_values is given a reset callback and a read-back callback, so it can restore
// the 40 bytes before each typed value and compare the data after it.
TEST_F(PanesTest, AValueThatIsNotWhollyANumberOfItsNotationIsRefusedAndTheDataValueShowsAgain)
{
    settings_lookup("StructFile").SetString(csv("every.csv", every_notation_csv));
    open_data();
    show_struct_pane();
    const std::string original = bytes_0x10_up(40);
    check_whole_typed_values(
        pane().m_struct_view, original,
        [&] { view().AssignData(reinterpret_cast<const unsigned char*>(original.data()), 40); },
        [&] { return data(); });
}

TEST_F(PanesTest, WritesGoOnlyIntoEditableDataAndTheStructReadsTheCurrentBuffer)
{
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    open_data();
    show_struct_pane();
    // A block reaching past the data is refused: the data never grows.
    auto write = [&](unsigned offset, const std::string& bytes) {
        tarno::xdata::XDtMem block(static_cast<unsigned>(bytes.size()));
        block.Assign(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
        dovra::write_data_notify notify = {{pane().m_hWnd, 3, dovra::SPN_WRITE_DATA}, &block, offset, false};
        frame->SendMessage(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&notify));
        return notify.written;
    };
    // 38 + 3 ends at 41, past the 40 bytes, and is refused; 37 + 3 ends exactly at 40 and is
    // written.
    EXPECT_FALSE(write(38, "abc"));
    EXPECT_TRUE(write(37, "abc"));
    EXPECT_EQ(data(), bytes_0x10_up(37) + "abc");

    // Another file opens in a larger buffer: the pane reads the new bytes.
    std::string big = dir.file("big.bin");
    // 0x100010 bytes of 0x5A; stepping one byte forward makes the pane analyse again, so it reads
    // from the new buffer.
    write_file(big, std::string(0x100010, '\x5A'));
    ASSERT_TRUE(view().OpenDataFile(big.c_str(), false, false));
    pane_command(pane(), ID_STRUCT_NEXT_BYTE);
    EXPECT_EQ(member_value(0), "5A5A5A5A");

    // Read-only (a mapped file): nothing is written.
    close_frame();
    // Reopening with yes to the read-only question gives data that refuses the write and keeps its
    // first two bytes.
    answers = {dovra::answer_yes /* read-only */};
    open({data_path});
    show_struct_pane();
    EXPECT_FALSE(write(0, "zz"));
    EXPECT_EQ(data().substr(0, 2), bytes_0x10_up(2));
}

TEST_F(PanesTest, EditingKeysStayInAPanesEditBoxAndARefusedValueShowsTheDataAgain)
{
    settings_lookup("StructFile").SetString(csv("rec.csv"));
    open_data();
    show_struct_pane();
    auto& tree = pane().m_struct_view.GetTreeCtrl();
    HTREEITEM item = member_item(0);
    tree.SelectItem(item);
    RECT r = {};
    TreeView_GetItemRect(tree.GetSafeHwnd(), item, &r, FALSE);
    // Clicks at x 250 in the vertical middle of the first member's row; the test expects this
    // click to open an edit box.
    LPARAM at = MAKELPARAM(250, (r.top + r.bottom) / 2);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tree.SendMessage(WM_LBUTTONUP, 0, at);
    pump_messages();
    ASSERT_TRUE(tree.IsEditing());
    HWND box = tree.edit_box().GetSafeHwnd();

    // Ctrl is held in the thread keyboard state so PreTranslateMessage sees Ctrl+C and Ctrl+Z; a
    // false result means the frame left the keys to the box.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG copy = {box, WM_KEYDOWN, 'C', 1};
    EXPECT_FALSE(frame->PreTranslateMessage(&copy)); // the box copies, not the view
    MSG undo = {box, WM_KEYDOWN, 'Z', 1};
    EXPECT_FALSE(frame->PreTranslateMessage(&undo));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    MSG f6 = {box, WM_KEYDOWN, VK_F6, 1};
    EXPECT_TRUE(frame->PreTranslateMessage(&f6)); // pane keys still work
    EXPECT_EQ(GetFocus(), frame->m_wndPaneLua.Console().GetSafeHwnd());
    // F6 moved to the Command pane, so the Struct pane is shown again if that left it hidden.
    show_struct_pane();

    // The view turns read-only under an open value edit: the write is refused and
    // the member shows what the data holds.
    view().SetEditMode(tarno::mfc::dovra_wnd::HVM_READONLY);
    ASSERT_EQ(member_value(1), "1514");
    // With the view read-only, an edit is begun on count, its value text is set to BEEF, and the
    // edit is ended.
    pane().SendMessage(tarno::mfc::struct_control::WM_STRUCT_EDIT_BEGIN, 0,
                       reinterpret_cast<LPARAM>(&const_cast<struct_member&>(
                           pane().m_struct_view.definitions()[0].members[1])));
    const_cast<struct_member&>(pane().m_struct_view.definitions()[0].members[1]).columns[struct_member::col_value] =
        "BEEF";
    pane().SendMessage(tarno::mfc::struct_control::WM_STRUCT_EDIT_END, 0,
                       reinterpret_cast<LPARAM>(&const_cast<struct_member&>(
                           pane().m_struct_view.definitions()[0].members[1])));
    pump_messages();
    // The refused write leaves all 40 bytes unchanged, and count shows 1514 again from bytes 0x14
    // and 0x15 at 4..5.
    EXPECT_EQ(data(), bytes_0x10_up(40));
    EXPECT_EQ(member_value(1), "1514");
}

TEST_F(PanesTest, PaneToolbarsTakeTheirStatesFromTheirPaneAndShowTipsAndPrompts)
{
    open_data();
    show_struct_pane();
    // OnIdle runs the update handlers that enable or grey out the toolbar buttons.
    app.OnIdle(0);
    // Routed through the frame, the pane's commands would find no handler and grey out.
    for (UINT id : {ID_STRUCT_ADD, ID_STRUCT_REMOVE, ID_STRUCT_NEXT_BLOCK, ID_STRUCT_COPY})
        EXPECT_TRUE(pane().m_toolbar.IsButtonEnabled(id)) << id;
    command(ID_PANE_PALETTE);
    app.OnIdle(0);
    EXPECT_TRUE(palette().m_toolbar.IsButtonEnabled(ID_PALETTE_ROWS));

    struct row {
        CWnd* pane;
        UINT id;
        const char* tip;
    } rows[] = {
        {&palette(), ID_EDIT_COPY, u8"コピー"},
        {&palette(), ID_PALETTE_ROWS, u8"選択行の表示形式を設定します。表示形式の設定"}, // its own tooltip
        {&pane(), ID_STRUCT_NEXT_BYTE, u8"1バイト後ろを解析"},
    };
    // Each tip is requested with TTN_GETDISPINFOA sent to its pane, then compared with the
    // expected text after the same sjis conversion.
    for (const row& r : rows) {
        NMTTDISPINFOA info = {};
        info.hdr.idFrom = r.id;
        info.hdr.code = TTN_GETDISPINFOA;
        r.pane->SendMessage(WM_NOTIFY, r.id, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr) << r.id;
        EXPECT_EQ(std::string(info.lpszText), sjis(r.tip)) << r.id;
    }

    // The button under the pointer puts its prompt in the frame's status bar.
    RECT button;
    palette().m_toolbar.GetItemRect(0, &button);
    // Moving the pointer over the first palette button puts a prompt in status bar pane 0, and it
    // must equal the ID_PALETTE_ROWS text above.
    palette().m_toolbar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((button.left + button.right) / 2, 5));
    EXPECT_EQ(std::string(frame->m_wndStatusBar.GetPaneText(0)), sjis(u8"選択行の表示形式を設定します。表示形式の設定"));
}
