// The Options sheet: its pages loaded from the view, run as a real sheet, applied
// to the view and stored; the "その他" and plugin pages on their own.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/options/option_pages.h"
#include "classlib/property_sheet.h"
#include "mfc/dovra_wnd/command_ids.h"

#include "app_test_util.h"
#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "test_support.h"
#include "view_addresses.h"

#include <gtest/gtest.h>

using tarno::registory::settings_lookup;
using testing_support::write_file;

namespace {

// PSM_SETCURSEL creates the page window if it does not exist yet, so the handle returned next is
// valid even for a page never shown. Indices count from 0 in the order the pages were added.
HWND show_page(HWND sheet, int index)
{
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

std::string item_text(HWND page, int id)
{
    // The buffer starts zeroed, so a missing control or a failed read returns an empty string.
    char text[MAX_PATH] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

std::string window_text(HWND window)
{
    // Captions longer than 127 characters are cut off.
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

TEST_F(MainFrameTest, SheetValuesAreLimitedWhenApplied)
{
    open({});
    // Each row holds the two values put on the pages, then what the view and the settings must
    // hold afterwards.
    struct row {
        int columns, group_size;
        unsigned view_columns;
        int view_group;
    } rows[] = {
        {0, 0, 16, 1}, {300, 1, 255, 1}, {255, 8, 255, 8}, {1, -3, 1, 1}, {32, 4, 32, 4},
    };
    for (const row& r : rows) {
        // Fresh pages are loaded from the view for each row, so only the two fields set below
        // differ from the current state.
        dovra::option_pages pages;
        view().LoadOptionPages(pages);
        pages.expart.m_columns = r.columns;
        pages.basic.m_group_size = r.group_size;
        view().ApplyOptionPages(pages);
        EXPECT_EQ(view().m_columns, r.view_columns) << r.columns;
        EXPECT_EQ(settings_lookup("Column").GetInt(), static_cast<int>(r.view_columns)) << r.columns;
        EXPECT_EQ(view().m_group_size, r.view_group) << r.group_size;
        EXPECT_EQ(settings_lookup("DataWidth").GetInt(), r.view_group) << r.group_size;
    }
}

TEST_F(MainFrameTest, LoadedPagesApplyUnchangedAndHidingCharactersMovesTheCursor)
{
    open({});
    // The cursor starts in pane 1; hiding the characters must move it back to pane 0.
    view().m_cursor_pane = 1;
    dovra::option_pages pages;
    view().LoadOptionPages(pages);
    EXPECT_EQ(std::string(pages.basic.m_font.lfFaceName), static_cast<const char*>(view().m_font_face));
    // The colour page holds nineteen colours. Indices 9 and 16 are used below as selection text
    // and difference background.
    EXPECT_EQ(pages.color.m_colors.size(), 19u);
    EXPECT_EQ(pages.expart.m_columns, 16);
    pages.basic.m_chars_shown = 0;
    pages.color.m_colors[9] = RGB(1, 2, 3);   // selection text
    pages.color.m_colors[16] = RGB(4, 5, 6);  // difference back
    pages.expart.m_address_offset = 0x100;
    // A negative left margin is stored as it is (-2), not limited.
    pages.expart.m_left_margin = -2;
    pages.etc.m_dir_lua = "C:\\lua";
    view().ApplyOptionPages(pages);
    EXPECT_EQ(view().m_cursor_pane, 0);
    EXPECT_FALSE(view().m_chars_shown);
    EXPECT_EQ(view().m_selection.text_color, RGB(1, 2, 3));
    EXPECT_EQ(static_cast<COLORREF>(settings_lookup("DiffBack").GetInt()), RGB(4, 5, 6));
    EXPECT_EQ(settings_lookup("AsciiDisp").GetInt(), 0);
    EXPECT_EQ(settings_lookup("VisualOffset").GetInt(), 0x100);
    EXPECT_EQ(settings_lookup("OffsetX").GetInt(), -2);
    EXPECT_EQ(settings_lookup("DirLua").GetString(), "C:\\lua");
}

// The address column holds the highest address shown, display offset included: at
// start-up from VisualOffset, after the Options sheet changes it, and after a load.
TEST_F(MainFrameTest, TheAddressColumnFollowsTheDisplayOffset)
{
    // Set before `open` so that start-up reads it when the view is created.
    settings_lookup("VisualOffset").SetUInt(0x08000000);
    open({});
    // The offset 0x08000000 plus the highest address shown, 0xFFFFF, gives 0x080FFFFF, which needs
    // 7 hex digits. With offset 0 it is 0xFFFFF, 5 digits.
    EXPECT_EQ(view().m_address_digits, 7); // 0x080FFFFF
    const int char_width = view().m_char_width;
    const int width_at_7 = view().Layout().HexLeft();
    dovra::option_pages pages;
    view().LoadOptionPages(pages);
    EXPECT_EQ(pages.expart.m_address_offset, 0x08000000u);
    pages.expart.m_address_offset = 0;
    view().ApplyOptionPages(pages);
    EXPECT_EQ(view().m_address_digits, 5);
    // Two fewer digits move the hex column left by two character widths.
    EXPECT_EQ(view().Layout().HexLeft(), width_at_7 - 2 * char_width);
    pages.expart.m_address_offset = 0x10000000;
    view().ApplyOptionPages(pages);
    EXPECT_EQ(view().m_address_digits, 8); // 0x100FFFFF
    const std::string file = dir.file("data.bin");
    write_file(file, "0123");
    view().OpenDataFile(file.c_str(), false, false, dovra::file_kind_raw);
    // Loading a file keeps the display offset, so the column stays at 8 digits.
    EXPECT_EQ(view().m_address_digits, 8);
}

// Addresses are 32 bits: with a display offset that takes the highest address shown
// past 0xFFFFFFFF (data of 2 MiB at 0xFFE00000 in the 16 MiB buffer), the rows go on
// from 0 in 8 digits, on the screen as in a copy with addresses and for the jump.
TEST_F(MainFrameTest, AddressesPastFourGiBGoOnFromZero)
{
    settings_lookup("VisualOffset").SetUInt(0xFFE00000);
    open({});
    const std::string file = dir.file("data.bin");
    // 0x200040 bytes is a little more than 2 MiB. It makes the buffer grow to 16 MiB, and from
    // 0xFFE00000 the rows pass 0xFFFFFFFF.
    write_file(file, std::string(0x200040, 'Z'));
    view().OpenDataFile(file.c_str(), false, false, dovra::file_kind_raw);
    ASSERT_EQ(view().Capacity(), 0x1000000u);
    testing_support::expect_addresses_go_on_from_zero(view(), 0x200000);
}

TEST_F(MainFrameTest, TheSheetShowsItsPagesAndAppliesOnOk)
{
    open({});
    std::vector<std::string> captions;
    std::string sheet_caption;
    // The queued script runs on the sheet once ID_OPTIONS opens it. Afterwards `pending_and_clear`
    // returning 0 shows that the script was used.
    dialog_script::queue([&](HWND sheet) {
        sheet_caption = window_text(sheet);
        HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
        int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            captions.push_back(text);
        }
        // Page 2 is the third caption (詳細), which holds the column count; page 3 (その他) holds the
        // structure folder.
        HWND page = show_page(sheet, 2);
        SetDlgItemTextA(page, IDC_HV_COLUMNS, "8");
        page = show_page(sheet, 3);
        SetDlgItemTextA(page, IDC_DIR_STRUCT, "C:\\structs");
        // Pressing OK is what applies the pages. The checks after the modal call see the view and
        // settings as OK left them.
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    // Written before the sheet opens. The plugin page (index 4) is never shown, so OK must leave
    // this text unchanged.
    settings_lookup("Plugin").WriteString("1;C:\\kept.dll;");
    view().SendMessage(WM_COMMAND, ID_OPTIONS);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(sheet_caption, sjis("オプション"));
    std::vector<std::string> expected = {sjis("基本"), sjis("色"), sjis("詳細"), sjis("その他"), sjis("プラグイン"), "Lua"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(view().m_columns, 8u);
    EXPECT_EQ(settings_lookup("Column").GetInt(), 8);
    EXPECT_EQ(settings_lookup("DirStruct").GetString(), "C:\\structs");
    // The plugin page was not opened: its text stays.
    EXPECT_EQ(settings_lookup("Plugin").GetString(), "1;C:\\kept.dll;");

    // Cancel changes nothing.
    dialog_script::queue([&](HWND sheet) {
        // The column count is typed as 4 and then cancelled, so the view keeps the 8 set by the OK
        // above.
        SetDlgItemTextA(show_page(sheet, 2), IDC_HV_COLUMNS, "4");
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    view().SendMessage(WM_COMMAND, ID_OPTIONS);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(view().m_columns, 8u);
}

TEST(OptionPages, FolderButtonsPutTheChosenFolderIntoTheirField)
{
    dovra::CDovraWndCfgPageEtc page;
    page.m_dir_struct = "C:\\s";
    page.m_dir_lua = "C:\\l";
    std::vector<std::string> asked;
    std::vector<std::string> answers = {"C:\\chosen", ""};
    // Stands in for the folder picker. It records the initial folder it is given and returns the
    // next answer; an empty answer acts as a cancel.
    page.m_browse = [&](HWND, const char* initial) {
        asked.push_back(initial);
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    std::vector<std::string> fields;
    CPropertySheet sheet("options");
    sheet.AddPage(&page);
    dialog_script::queue([&](HWND s) {
        HWND p = show_page(s, 0);
        SetDlgItemTextA(p, IDC_DIR_STRUCT, "C:\\typed");
        // The expected initial folder is "C:\typed", not the stored "C:\s". The button therefore
        // starts from the field's current text, not from the member.
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_STRUCT, BN_CLICKED), 0);
        // Cancelled: the field keeps its text.
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_LUA, BN_CLICKED), 0);
        fields = {item_text(p, IDC_DIR_STRUCT), item_text(p, IDC_DIR_LUA)};
        SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\typed", "C:\\l"}));
    EXPECT_EQ(fields, (std::vector<std::string>{"C:\\chosen", "C:\\l"}));
    // OK copies the field texts into the members, so the chosen folder reaches `m_dir_struct` and
    // the cancelled browse leaves `m_dir_lua` as it was.
    EXPECT_EQ(std::string(page.m_dir_struct), "C:\\chosen");
    EXPECT_EQ(std::string(page.m_dir_lua), "C:\\l");
}

TEST(OptionPages, PluginPageListsAddsReplacesRemovesAndRebuildsTheText)
{
    testing_support::temp_dir dir;
    std::string good = dir.file("good.dll"), other = dir.file("other.dll");
    // Two copies of the same plugin under different names, so that adding one and replacing with
    // the other give distinct paths.
    CopyFileA((testing_support::program_folder() + "\\test_plugin.dll").c_str(), good.c_str(), FALSE);
    CopyFileA((testing_support::program_folder() + "\\test_plugin.dll").c_str(), other.c_str(), FALSE);
    std::string partial = testing_support::program_folder() + "\\test_plugin_partial.dll";

    dovra::CDovraWndCfgPagePlugin page;
    // The text is pairs of a check flag and a path, each field ended by ';'. Here a.dll is checked
    // and b.dll is not.
    page.m_text = "1;a.dll;0;" + dir.file("b.dll") + ";";
    std::vector<std::string> answers = {good, partial, other};
    std::vector<std::string> initial;
    int invalid = 0;
    // Gets the entry's current path, empty when adding, and puts the chosen path into the same
    // string. Returning true accepts the choice.
    page.m_ask_path = [&](std::string& path) {
        initial.push_back(path);
        path = answers.front();
        answers.erase(answers.begin());
        return true;
    };
    page.m_invalid = [&] { ++invalid; };
    CPropertySheet sheet("options");
    sheet.AddPage(&page);
    // Traced: space unchecks a.dll, giving a(0), b(0). Good is added checked, and the partial
    // plugin is refused once. Double-clicking b replaces it with other at the end, and removing
    // the first leaves good(1), other(1).
    int listed = 0, first_check = -1, second_check = -1, extent = 0;
    dialog_script::queue([&](HWND s) {
        HWND p = show_page(s, 0);
        HWND list = GetDlgItem(p, IDC_PLUGIN_LIST);
        listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        first_check = page.m_list.GetCheck(0);
        second_check = page.m_list.GetCheck(1);
        extent = page.m_list.GetHorizontalExtent();
        // Space toggles the selected entry's check.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PLUGIN_ADD, BN_CLICKED), 0); // good: appended
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PLUGIN_ADD, BN_CLICKED), 0); // lacks an export
        // Double-click on the second entry replaces it (appended at the end).
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PLUGIN_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        // Remove the first.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_PLUGIN_REMOVE, BN_CLICKED), 0);
        SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(first_check, 1);
    EXPECT_EQ(second_check, 0);
    // The horizontal extent grows to fit the longest path, so it is larger than a bare 32.
    EXPECT_GT(extent, 32);
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(initial, (std::vector<std::string>{"", "", dir.file("b.dll")}));
    EXPECT_EQ(page.m_text, "1;" + good + ";1;" + other + ";");
    // The check loaded nothing into the plugins: no log was written.
    EXPECT_EQ(GetFileAttributesA(dir.file("good.log").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The value is ten comma-separated slots, each script;argument;Yes/No. "bad" has no ';' fields, so
// slot 2 shows empty and is stored back as ";;No".
TEST(OptionPages, LuaPageKeepsEverySlotInItsRowAndRegistersOne)
{
    // Slot 2 is malformed: it shows empty in its own row, the others keep theirs.
    std::string value = "a.lua;x;No,b.lua;;Yes,bad,d.lua;;No,e;;No,f;;No,g;;No,h;;No,i;;No,j.lua;1 2;No";
    dovra::CDovraWndCfgPageLua page;
    page.m_text = value;
    // Stands in for the registration dialog. It receives the selected slot's values, and returning
    // true accepts what it writes back; m_dialog TRUE is stored as Yes.
    page.m_run_dialog = [](dovra::CDovraWndLuaReg& dialog) {
        EXPECT_EQ(std::string(dialog.m_script), "d.lua");
        EXPECT_FALSE(dialog.m_dialog);
        dialog.m_script = "D:\\new.lua";
        dialog.m_argument = "p q";
        dialog.m_dialog = TRUE;
        return true;
    };
    std::vector<std::vector<std::string>> shown;
    CPropertySheet sheet("options");
    sheet.AddPage(&page);
    dialog_script::queue([&](HWND s) {
        show_page(s, 0);
        for (int r = 0; r < page.m_list.GetItemCount(); ++r)
            shown.push_back({page.m_list.GetCellText(r, 0), page.m_list.GetCellText(r, 1),
                             page.m_list.GetCellText(r, 2), page.m_list.GetCellText(r, 3)});
        HWND p = show_page(s, 0);
        // Nothing selected: the button does nothing.
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_LUA_REGISTER, BN_CLICKED), 0);
        // Row 3 holds d.lua. After registration its slot becomes "D:\new.lua;p q;Yes" and every
        // other slot stays as shown.
        page.m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_LUA_REGISTER, BN_CLICKED), 0);
        SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    sheet.DoModal();
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Ctrl + 0", "a.lua", "x", "No"}));
    EXPECT_EQ(shown[2], (std::vector<std::string>{"Ctrl + 2", "", "", "No"}));
    EXPECT_EQ(shown[3], (std::vector<std::string>{"Ctrl + 3", "d.lua", "", "No"}));
    EXPECT_EQ(shown[9], (std::vector<std::string>{"Ctrl + 9", "j.lua", "1 2", "No"}));
    EXPECT_EQ(page.m_text, "a.lua;x;No,b.lua;;Yes,;;No,D:\\new.lua;p q;Yes,e;;No,f;;No,g;;No,h;;No,i;;No,j.lua;1 2;No");

    // An empty setting gives ten empty slots, stored back as ten entries.
    dovra::CDovraWndCfgPageLua empty;
    CPropertySheet sheet2("options");
    sheet2.AddPage(&empty);
    dialog_script::queue([&](HWND s) { SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0); });
    sheet2.DoModal();
    // With no setting, OK still writes all ten slots, each ";;No".
    EXPECT_EQ(empty.m_text, ";;No,;;No,;;No,;;No,;;No,;;No,;;No,;;No,;;No,;;No");
}

TEST(OptionPages, RegistrationRefusesTheSettingsSeparators)
{
    // ',' separates slots and ';' separates fields in the Lua setting, so either one in the script
    // or the argument is refused.
    for (const char* bad : {"a,b.lua", "a;b.lua"}) {
        dovra::CDovraWndLuaReg dialog;
        int refused = 0;
        dialog.m_refused = [&] { ++refused; };
        // A refused OK leaves the dialog open, so one script can try all three presses. The two
        // refusals are counted, and the third OK closes the dialog with IDOK.
        dialog_script::queue([&](HWND d) {
            SetDlgItemTextA(d, IDC_LUA_REG_SCRIPT, bad);
            SendMessageA(d, WM_COMMAND, IDOK, 0); // refused: the dialog stays
            SetDlgItemTextA(d, IDC_LUA_REG_SCRIPT, "ok.lua");
            SetDlgItemTextA(d, IDC_LUA_REG_ARGUMENT, "1;2");
            SendMessageA(d, WM_COMMAND, IDOK, 0);
            SetDlgItemTextA(d, IDC_LUA_REG_ARGUMENT, "1 2");
            SendMessageA(d, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
        EXPECT_EQ(refused, 2);
        EXPECT_EQ(std::string(dialog.m_script), "ok.lua");
        EXPECT_EQ(std::string(dialog.m_argument), "1 2");
    }
}
