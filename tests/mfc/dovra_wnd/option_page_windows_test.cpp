// The three option pages in a real property sheet: loaded from their members,
// edited through their controls and read back on OK.
#include "dialog_script.h"

#include "classlib/property_sheet.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_basic.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_color.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_expart.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarno::mfc::dovra_wnd;

namespace {

// Selecting a page with PSM_SETCURSEL and then asking for PSM_GETCURRENTPAGEHWND gives the handle
// of the page just shown. The script reads and writes that page's controls through this handle.
HWND show_page(HWND sheet, int index)
{
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Reads into a zeroed 64-byte buffer, so at most 63 characters come back and longer text is cut
// off.
std::string item_text(HWND page, int id)
{
    char text[64] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

} // namespace

TEST(OptionPageWindows, PagesShowAndTakeBackTheirValues)
{
    // CreateObject hands out each page and unique_ptr owns it. The dynamic_cast references reach
    // the concrete page members and would throw std::bad_cast if the factory returned another
    // type.
    std::unique_ptr<CPropertyPage> basic_page(CDovraWndCfgPageBasic::CreateObject());
    std::unique_ptr<CPropertyPage> color_page(CDovraWndCfgPageColor::CreateObject());
    std::unique_ptr<CPropertyPage> expart_page(CDovraWndCfgPageExpart::CreateObject());
    auto& basic = dynamic_cast<CDovraWndCfgPageBasic&>(*basic_page);
    auto& color = dynamic_cast<CDovraWndCfgPageColor&>(*color_page);
    auto& expart = dynamic_cast<CDovraWndCfgPageExpart&>(*expart_page);
    // These members are what each page has to load into its controls. The scripts read those
    // controls back, and the expectations at the end compare against both the shown text and the
    // members after OK.
    basic.m_group_size = 4;
    basic.m_fill_byte = 0xAB;
    basic.m_separator_kind = 2;
    basic.m_address_shown = 1;
    color.m_colors = {0x123456, 0x00FF00, 0xFF0000};
    color.m_gradation_component = 1;
    expart.m_columns = 16;
    expart.m_rows = 24;
    expart.m_address_offset = 0x100;

    CPropertySheet sheet("options");
    // Without the Apply button, edits can reach the members only by pressing OK. That is the path
    // the scripts take.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&basic);
    sheet.AddPage(&color);
    sheet.AddPage(&expart);

    std::string fill_shown, separator_shown, rows_shown;
    bool rows_read_only = false;
    int color_rows = -1;
    bool grad_enabled[3] = {};
    std::string refused;
    // The scripts run in queue order as the sheet and its message box come up. Each lambda
    // captures the locals by reference, so what it reads is checked after DoModal returns.
    dialog_script::queue([&](HWND s) {
        HWND page = show_page(s, 0);
        fill_shown = item_text(page, IDC_HV_FILL_BYTE);
        separator_shown = std::to_string(SendDlgItemMessageA(page, IDC_HV_SEPARATOR_KIND, CB_GETCURSEL, 0, 0));
        // The fill byte is typed in hex. The test expects the page to turn "0x1F" into 0x1F and
        // "8" into a group size of 8.
        SetDlgItemTextA(page, IDC_HV_FILL_BYTE, "0x1F");
        SetDlgItemTextA(page, IDC_HV_GROUP_SIZE, "8");
        CheckDlgButton(page, IDC_HV_FRAME_LINES, BST_CHECKED);

        page = show_page(s, 1);
        color_rows = static_cast<int>(SendDlgItemMessageA(page, IDC_HV_COLOR_LIST, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < 3; ++i)
            grad_enabled[i] = IsWindowEnabled(GetDlgItem(page, IDC_HV_GRAD_RED + i)) != FALSE;
        // The colour list is edited through the page member rather than through window messages.
        // Row 0 gets a number, and row 1 gets text that cannot be read as a colour.
        color.m_color_list.SetCellText(0, 1, "255");
        color.m_color_list.SetCellText(1, 1, "oops");

        page = show_page(s, 2);
        rows_shown = item_text(page, IDC_HV_ROWS);
        // The rows field is expected to be read-only. The "99" typed into it below must not reach
        // m_rows, which stays 24.
        rows_read_only = (GetWindowLongA(GetDlgItem(page, IDC_HV_ROWS), GWL_STYLE) & ES_READONLY) != 0;
        SetDlgItemTextA(page, IDC_HV_COLUMNS, "0");
        SetDlgItemTextA(page, IDC_HV_ROWS, "99");
        // Columns is 0 at this point, so OK is refused and a message box comes up. The next queued
        // script handles that box.
        SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    // Zero columns: refused with a message, the sheet stays; then 32 is taken.
    dialog_script::queue([&](HWND box) {
        refused = dialog_script::box_text(box);
        dialog_script::press(box, IDOK);
    });
    dialog_script::queue([&](HWND s) {
        // After the refusal the sheet is still on the third page. The current page is therefore
        // the one holding the columns field.
        HWND page = reinterpret_cast<HWND>(SendMessageA(s, PSM_GETCURRENTPAGEHWND, 0, 0));
        SetDlgItemTextA(page, IDC_HV_COLUMNS, "32");
        SendMessageA(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    // DoModal returns only after the last script presses OK. pending_and_clear returning 0 shows
    // that all three scripts were used.
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);

    EXPECT_EQ(fill_shown, "0xab");
    EXPECT_EQ(separator_shown, "2");
    EXPECT_EQ(basic.m_fill_byte, 0x1F);
    EXPECT_EQ(basic.m_group_size, 8);
    EXPECT_EQ(basic.m_frame_lines, 1);
    EXPECT_EQ(basic.m_address_shown, 1);

    EXPECT_EQ(color_rows, 3); // 13 names, 3 colours
    EXPECT_TRUE(grad_enabled[0]);
    EXPECT_FALSE(grad_enabled[1]); // the gradation component's own edit
    EXPECT_TRUE(grad_enabled[2]);
    // 255 is red's value; an unreadable cell keeps its colour.
    EXPECT_EQ(color.m_colors, (std::vector<COLORREF>{0x0000FF, 0x00FF00, 0xFF0000}));

    EXPECT_EQ(rows_shown, "24");
    EXPECT_TRUE(rows_read_only);
    EXPECT_EQ(expart.m_rows, 24);
    EXPECT_EQ(expart.m_columns, 32);
    EXPECT_EQ(expart.m_address_offset, 0x100u);
    EXPECT_EQ(refused, "\x31\x20\x88\xC8\x8F\xE3\x82\xCC\x90\x94\x92\x6C\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82"
                       "\xBE\x82\xB3\x82\xA2\x81\x42"); // 1 以上の数値を入力してください。
}
