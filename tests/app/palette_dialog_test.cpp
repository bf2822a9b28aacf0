// The palette row dialog on its own: a table handed in, rows composed, deleted,
// saved and opened through the real dialog, and the table handed back.
#include "app/app_resource.h"
#include "app/palette/dlg_dovra_palette.h"

#include "dialog_script.h"
#include "recording_prompt.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::read_file;
using testing_support::write_file;
using tarno::mfc::list_control::table_rows;

namespace {

// Finds the entry whose whole text equals text, searching from the top because the start index is
// -1, and selects it; a null text selects -1, which leaves the control with no selection.
void choose(HWND dialog, int list_id, UINT find, UINT select, const char* text)
{
    HWND control = GetDlgItem(dialog, list_id);
    LRESULT index = text ? SendMessageA(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) : -1;
    SendMessageA(control, select, static_cast<WPARAM>(index), 0);
}

// Sets the type list, the format box and the big check the way a user would, then clicks Add, so
// the dialog builds the row from whatever the three controls hold at that moment.
void add(HWND dialog, const char* type, const char* format, bool big)
{
    choose(dialog, IDC_PALETTE_TYPES, LB_FINDSTRINGEXACT, LB_SETCURSEL, type);
    choose(dialog, IDC_PALETTE_FORMAT, CB_FINDSTRINGEXACT, CB_SETCURSEL, format);
    CheckDlgButton(dialog, IDC_PALETTE_BIG, big ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PALETTE_ADD, BN_CLICKED), 0);
}

// Sends the click straight to the dialog, so its handler has finished, along with any file it
// writes or prompt it shows, before the script's next step runs.
void press_now(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

} // namespace

// Each expected text joins the type, the modifier picked by its row and the big flag with colons,
// and leaves out absent parts: DWORD with modifier row 4 and big gives DWORD:hex:big, while WORD
// with -1 and no big gives just WORD.
TEST(PaletteDialog, RowTextsFromTypeFormatAndOrder)
{
    struct row {
        const char* type;
        int modifier_row; // in the struct modifier table; -1 none
        bool big;
        const char* text;
    } rows[] = {
        {"DWORD", 4, true, "DWORD:hex:big"},
        {"WORD", -1, false, "WORD"},
        {"QWORD", 9, false, "QWORD:char"},
        {"float", -1, true, "float:big"},
    };
    for (const row& r : rows)
        EXPECT_EQ(dovra::CDlgDovraPalette::RowText(r.type, r.modifier_row, r.big), r.text);
}

TEST(PaletteDialog, ComposesDeletesSavesOpensAndHandsBackTheRows)
{
    testing_support::temp_dir dir;
    recording_prompt prompt;
    dovra::CDlgDovraPalette dialog(prompt);
    dialog.m_table = {{"palette"}, {"addr"}, {"WORD"}};
    std::string saved = dir.file("rows.csv"), opened = dir.file("in.csv");
    write_file(opened, "QWORD\r\nDWORD,WORD\r\nnonsense\r\n");
    // Each call to m_ask_path takes the next path in turn: the first Save writes to saved, the
    // second Save gets a path that cannot be written and must raise the single IDS_SAVE_FAILED
    // prompt, and Open reads opened.
    std::vector<std::string> paths = {saved, "Z:\\dev\\full", opened};
    dialog.m_ask_path = [&](bool, std::string& path) {
        path = paths.front();
        paths.erase(paths.begin());
        return true;
    };
    int types = 0, formats = 0;
    std::string first_format, second_format;
    // The queued script acts on the dialog while DoModal runs, and it ends by pressing OK so that
    // DoModal returns.
    dialog_script::queue([&](HWND d) {
        types = static_cast<int>(SendDlgItemMessageA(d, IDC_PALETTE_TYPES, LB_GETCOUNT, 0, 0));
        formats = static_cast<int>(SendDlgItemMessageA(d, IDC_PALETTE_FORMAT, CB_GETCOUNT, 0, 0));
        char text[32] = {};
        SendDlgItemMessageA(d, IDC_PALETTE_FORMAT, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        first_format = text;
        SendDlgItemMessageA(d, IDC_PALETTE_FORMAT, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
        second_format = text;
        add(d, "DWORD", "hex", true);
        add(d, "WORD", "", false);
        add(d, nullptr, "dec", false); // no type chosen: nothing
        // Delete the selected first row.
        dialog.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        press_now(d, IDC_PALETTE_DELETE);
        dialog.m_list.SetItemState(0, 0, LVIS_SELECTED);
        press_now(d, IDC_PALETTE_SAVE);
        press_now(d, IDC_PALETTE_SAVE); // a write that fails
        press_now(d, IDC_PALETTE_OPEN);
        dialog_script::press(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    // The first entry in the format box is the empty text that add uses for a row without a
    // format.
    EXPECT_EQ(types, 33);
    EXPECT_EQ(formats, 7);
    EXPECT_EQ(first_format, "");
    EXPECT_EQ(second_format, "hex");
    // The handed-back table holds the rows left after the delete, followed by the opened file's
    // single-field lines appended after them; the DWORD,WORD line gave no row, and neither palette
    // nor the deleted addr row comes back.
    EXPECT_EQ(dialog.m_table, (table_rows{{"WORD"}, {"DWORD:hex:big"}, {"WORD"}, {"QWORD"}, {"nonsense"}}));
    std::string file = read_file(saved);
    EXPECT_NE(file.find("WORD"), std::string::npos);
    EXPECT_NE(file.find("DWORD:hex:big"), std::string::npos);
    // The saved file has no addr, so the save ran after the delete and wrote only the rows the
    // list still held.
    EXPECT_EQ(file.find("addr"), std::string::npos);
    EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED}));
}

// Rows added before Cancel never reach m_table, which keeps the two rows it was given.
TEST(PaletteDialog, CancelLeavesTheTable)
{
    recording_prompt prompt;
    dovra::CDlgDovraPalette dialog(prompt);
    dialog.m_table = {{"palette"}, {"addr"}};
    dialog_script::queue([&](HWND d) {
        add(d, "DWORD", "", false);
        add(d, "WORD", "", true);
        dialog_script::press(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_table, (table_rows{{"palette"}, {"addr"}}));
}
