// The hex view's resources as the program carries them: menu and keys, the
// search dialog and the option pages with every control the code addresses,
// and the strings in both languages.
#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UTF-8 source text as the code page 932 text the A functions return.
std::string sjis(const char* utf8)
{
    // Converts in two steps, UTF-8 to UTF-16 and then UTF-16 to code page 932. The length of -1
    // makes n count the terminating zero, so the second call also writes a terminator and out can
    // be returned as a C string.
    wchar_t wide[512];
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    char out[1024];
    WideCharToMultiByte(932, 0, wide, n, out, sizeof out, nullptr, nullptr);
    return out;
}

// Reads a label by position rather than by ID, so popup entries, which have no command ID, can be
// read too. The zeroed buffer yields an empty string if nothing is copied.
std::string menu_text(HMENU menu, UINT position)
{
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Collects the command IDs of a menu's items in menu order. The expected lists below therefore
// check both which commands appear and where the separators fall.
std::vector<UINT> item_ids(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i)); // separators give 0
    return ids;
}

// Switches the resource language for a single lookup and sets it back to 0 afterwards, so later
// loads are not left in the language asked for here.
std::string string_in(LANGID language, UINT id)
{
    set_resource_language(language);
    std::string text;
    load_resource_string(id, text);
    set_resource_language(0);
    return text;
}

// Runs no dialog code at all. Returning TRUE only for WM_INITDIALOG lets the dialog manager set
// the default focus, and every other message gets the default handling, so templates can be
// created without their real procedures.
INT_PTR CALLBACK quiet_dialog_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string window_text(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

// The top level is a bar of four popups whose labels act as group names. Each group's items are
// checked by command ID and order, with 0 marking a separator.
TEST(CommandResources, ContextMenuHoldsFourPopupsInOrder)
{
    HMENU menu = LoadMenuA(resource_instance(), MAKEINTRESOURCEA(IDR_HV_COMMANDS));
    ASSERT_TRUE(menu);
    // Stops here when the count is wrong, so GetSubMenu is never asked for a position beyond the
    // menu.
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(menu_text(menu, 0), "edit");
    EXPECT_EQ(menu_text(menu, 1), "sep");
    EXPECT_EQ(menu_text(menu, 2), "file");
    EXPECT_EQ(menu_text(menu, 3), "view");
    const UINT sep = 0;
    EXPECT_EQ(item_ids(GetSubMenu(menu, 0)),
              (std::vector<UINT>{ID_EDIT_UNDO, ID_EDIT_REDO, sep, ID_EDIT_CUT, ID_EDIT_COPY, ID_HV_COPY_WITH_ADDRESS,
                                 ID_EDIT_PASTE, ID_EDIT_CLEAR, sep, ID_EDIT_SELECT_ALL, ID_HV_SELECT_FRAME,
                                 ID_HV_FIND}));
    // Position 6 is the paste item in the list above. Its label carries the tab and the shortcut
    // text shown beside it.
    EXPECT_EQ(menu_text(GetSubMenu(menu, 0), 6), sjis("貼り付け(&P)\tCtrl+V"));
    EXPECT_EQ(item_ids(GetSubMenu(menu, 1)), (std::vector<UINT>{sep}));

    // The file and view groups sit one level deeper: the top popup's first item is itself a popup,
    // and that item carries the localized label.
    HMENU file = GetSubMenu(GetSubMenu(menu, 2), 0);
    EXPECT_EQ(menu_text(GetSubMenu(menu, 2), 0), sjis("ファイル(&F)"));
    EXPECT_EQ(item_ids(file), (std::vector<UINT>{ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_HV_SAVE_SELECTION}));
    HMENU view = GetSubMenu(GetSubMenu(menu, 3), 0);
    EXPECT_EQ(menu_text(GetSubMenu(menu, 3), 0), sjis("表示(&V)"));
    EXPECT_EQ(item_ids(view), (std::vector<UINT>{ID_HV_CHAR_ASCII, ID_HV_CHAR_EBCDIC, ID_HV_CHAR_SJIS,
                                                 ID_HV_CHAR_EUCJP, ID_HV_CHAR_UTF8, ID_HV_CHAR_UCS2,
                                                 ID_HV_CHAR_GRADATION}));
    // Position 6 is the last mode, gradation.
    EXPECT_EQ(menu_text(view, 6), sjis("グラデーション表示(&G)"));
    // The loaded menu belongs to the caller and must be destroyed here.
    DestroyMenu(menu);
}

TEST(CommandResources, AcceleratorKeys)
{
    // The accelerator table shares its resource ID with the context menu.
    HACCEL table = LoadAcceleratorsA(resource_instance(), MAKEINTRESOURCEA(IDR_HV_COMMANDS));
    ASSERT_TRUE(table);
    // CopyAcceleratorTableA copies at most 32 entries and returns how many it copied, which is
    // room enough for the 16 keys expected.
    ACCEL keys[32];
    const int n = CopyAcceleratorTableA(table, keys, 32);
    struct Key {
        WORD key;
        BYTE modifiers;
        WORD command;
    } expected[] = {
        {'C', FCONTROL, ID_EDIT_COPY},          {'X', FCONTROL, ID_EDIT_CUT},
        {'V', FCONTROL, ID_EDIT_PASTE},         {'A', FCONTROL, ID_EDIT_SELECT_ALL},
        {'Z', FCONTROL, ID_EDIT_UNDO},          {'Y', FCONTROL, ID_EDIT_REDO},
        {'O', FCONTROL, ID_FILE_OPEN},          {'S', FCONTROL, ID_FILE_SAVE},
        {'B', FCONTROL, ID_HV_COPY_WITH_ADDRESS}, {'W', FCONTROL, ID_HV_TOGGLE_PANE},
        {'F', FCONTROL, ID_HV_FIND},            {'H', FCONTROL, ID_HV_REPLACE},
        {'A', FCONTROL | FSHIFT, ID_HV_SELECT_FRAME}, {VK_F3, 0, ID_HV_FIND_NEXT},
        {VK_F3, FSHIFT, ID_HV_FIND_PREVIOUS},   {VK_F5, 0, ID_HV_JUMP},
    };
    // The count must match exactly, so the table can hold no key beyond the ones listed.
    ASSERT_EQ(n, static_cast<int>(sizeof expected / sizeof expected[0]));
    for (const Key& k : expected) {
        bool found = false;
        // The search ignores table order. Bit 0x80 is masked off before comparing, and FVIRTKEY
        // must be set on every entry, so the F3 and F5 keys match by virtual-key code.
        for (int i = 0; i < n; ++i)
            found = found || (keys[i].key == k.key && (keys[i].fVirt & ~0x80) == (FVIRTKEY | k.modifiers) &&
                              keys[i].cmd == k.command);
        EXPECT_TRUE(found) << "command " << k.command;
    }
    DestroyAcceleratorTable(table);
}

// Every ID is loaded in Japanese and in English. The Japanese text is compared after conversion to
// code page 932, because the A functions return text in that code page. Command IDs double as
// string IDs whose text holds a prompt and a short name separated by a newline.
TEST(CommandResources, StringsInBothLanguages)
{
    const LANGID ja = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    const LANGID en = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    struct Case {
        UINT id;
        const char* japanese;
        const char* english; // empty: not in English
    } cases[] = {
        {IDS_HV_DISABLED, "使用不可", " "},
        {IDS_HV_FONT_FACE, "FixedSys", "Courier New"},
        {IDS_HV_FONT_SIZE, "140", "100"},
        {IDS_HV_REPLACE_ASK, "置換しますか?", "Replace ?"},
        {IDS_HV_COLOR_NAMES,
         "枠線\n区切り線\n目盛り\n検索文字\n検索背景\n第2カーソル\n文字\n背景1\n背景2\n選択文字\n選択背景\nアドレス1\nアドレス2",
         "Frame\nSplit\nGauge\nFind text\nFind back\n2nd cursor\nText\nBack1\nBack2\nSel text\nSel back\nAddress1\nAddress2"},
        {IDS_HV_COLOR_HEADING, "項目\n色", "item\ncolor"},
        {ID_HV_JUMP, "指定アドレスへジャンプします\nアドレスジャンプ", "Jump to Address\nJump"},
        {ID_HV_REPLACE, "データを置換します\n置換", "Repace Data\nReplace"},
        {ID_HV_CHAR_GRADATION, "キャラクタをグラデーションカラーで表示します\nグラデーション表示", "Display as Color\nColor"},
        {ID_HV_FIND_NEXT, "次のデータを検索します\n次検索", ""},
        {ID_HV_SAVE_SELECTION, "選択範囲をファイルに保存します\n部分保存", ""},
        {IDS_HV_REPLACE_NO_ROOM, "置換データが入りきらないため、置換を中止しました。",
         "The replacement does not fit into the buffer; replacing stopped."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(string_in(ja, c.id), sjis(c.japanese)) << c.id;
        // For a string missing from the English table, the test expects an empty result.
        EXPECT_EQ(string_in(en, c.id), c.english) << c.id;
    }
}

TEST(CommandResources, DialogsHoldEveryControlTheCodeAddresses)
{
    // The templates hold list-view and up-down controls, so their classes must be registered
    // before any dialog can be created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // A hidden popup window serves as owner for the modeless dialogs and is destroyed last.
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    struct Case {
        UINT id;
        const char* caption;
        std::vector<int> controls;
    } cases[] = {
        {IDD_HV_SEARCH, "検索・置換",
         {IDC_HV_MODE_JUMP, IDC_HV_MODE_FIND, IDC_HV_MODE_REPLACE, IDC_HV_ADDRESS, IDC_HV_PATTERN_LABEL,
          IDC_HV_PATTERN, IDC_HV_REPLACEMENT_LABEL, IDC_HV_REPLACEMENT, IDC_HV_SEARCH_UPWARD, IDC_HV_REPLACE_ALL,
          IDC_HV_MISMATCH, IDOK, IDCANCEL}},
        {IDD_HV_CFG_BASIC, "基本",
         {IDC_HV_FONT, IDC_HV_FILL_BYTE, IDC_HV_FRAME_LINES, IDC_HV_SEPARATOR_KIND, IDC_HV_CHAR_COLUMN,
          IDC_HV_ADDRESS_COLUMN, IDC_HV_GROUP_SIZE}},
        {IDD_HV_CFG_EXPART, "詳細",
         {IDC_HV_COLUMNS, IDC_HV_EDGE_3D, IDC_HV_GROUP_GAP, IDC_HV_CHAR_GAP, IDC_HV_ROWS, IDC_HV_LEFT_MARGIN,
          IDC_HV_TOP_MARGIN, IDC_HV_ADDRESS_OFFSET, IDC_HV_LINE_SPACING}},
        {IDD_HV_CFG_COLOR, "色",
         {IDC_HV_GRAD_BASE_RED, IDC_HV_GRAD_BASE_GREEN, IDC_HV_GRAD_BASE_BLUE, IDC_HV_GRAD_RED, IDC_HV_GRAD_GREEN,
          IDC_HV_GRAD_BLUE, IDC_HV_GRAD_RED_SPIN, IDC_HV_GRAD_GREEN_SPIN, IDC_HV_GRAD_BLUE_SPIN,
          IDC_HV_COLOR_LIST}},
    };
    for (const Case& c : cases) {
        HWND dialog = CreateDialogParamA(resource_instance(), MAKEINTRESOURCEA(c.id), host, quiet_dialog_proc, 0);
        ASSERT_TRUE(dialog) << c.id;
        EXPECT_EQ(window_text(dialog), sjis(c.caption)) << c.id;
        // Only the presence of each control ID is checked, not its class or position.
        for (int control : c.controls) EXPECT_TRUE(GetDlgItem(dialog, control)) << c.id << " control " << control;
        DestroyWindow(dialog);
    }

    // The up-down controls follow their edits; the rows field only shows.
    HWND color = CreateDialogParamA(resource_instance(), MAKEINTRESOURCEA(IDD_HV_CFG_COLOR), host, quiet_dialog_proc, 0);
    ASSERT_TRUE(color);
    // The green up-down control must have its green edit as its buddy, so the edit's value follows
    // the spinner.
    EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageA(color, IDC_HV_GRAD_GREEN_SPIN, UDM_GETBUDDY, 0, 0)),
              GetDlgItem(color, IDC_HV_GRAD_GREEN));
    DestroyWindow(color);
    HWND expart =
        CreateDialogParamA(resource_instance(), MAKEINTRESOURCEA(IDD_HV_CFG_EXPART), host, quiet_dialog_proc, 0);
    ASSERT_TRUE(expart);
    // The rows field is only shown, so its edit must carry ES_READONLY.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(expart, IDC_HV_ROWS), GWL_STYLE) & ES_READONLY);
    DestroyWindow(expart);
    DestroyWindow(host);
}
