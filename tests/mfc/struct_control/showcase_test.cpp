// Not run by default: shows a colour list, a column tree and a struct view over
// sample data for a while, for a screenshot
// (--gtest_also_run_disabled_tests --gtest_filter=*Showcase*).
#include "../control_host.h"
#include "mfc/list_control/color_list_ctrl.h"
#include "mfc/struct_control/struct_view_wnd.h"

#include <cstdlib>

using namespace tarno::mfc;

// The DISABLED_ prefix keeps this test out of ordinary runs. It asserts nothing: it only keeps the
// three controls on screen until the timer below runs out.
TEST(ControlsShowcase, DISABLED_ShowsTheControlsOverSampleData)
{
    CTestHost host;
    host.CreateHost(1000, 420);

    list_control::CColorListCtrl list;
    RECT list_rect = {10, 10, 330, 410};
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, list_rect,
                &host, 1);
    // One flag per column: the first is fixed and the other two are colour columns, whose cells
    // below the title row hold hex numbers.
    const std::vector<int> flags = {list_control::column_fixed, list_control::column_color,
                                    list_control::column_color};
    list.SetTable({{"\x8D\x80\x96\xDA", "\x95\xB6\x8E\x9A", "\x94\x77\x8C\x69"}, // 項目, 文字, 背景
                   {"\x92\xCA\x8F\xED", "0x0", "0xffffff"},                     // 通常
                   {"\x91\x49\x91\xF0", "0xffffff", "0xc06000"},                 // 選択
                   {"\x8C\x9F\x8D\xF5", "0x0", "0x00ffff"}, // 検索
                   {"\x83\x7D\x81\x5B\x83\x4E", "0xff", "0xe0ffe0"}},            // マーク
                  false, &flags);
    list.SetColumnWidth(1, 80);
    list.SetColumnWidth(2, 80);
    // Row 1 holds both the current cell and the selected, focused item, so one picture shows both
    // states.
    list.set_current_cell(1, 1);
    ListView_SetItemState(list.GetSafeHwnd(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    tree_control::CColumnTreeWnd tree;
    RECT tree_rect = {340, 10, 640, 410};
    tree.Create(WS_VISIBLE, tree_rect, &host, 2, WS_EX_CLIENTEDGE);
    const int widths[] = {120, 80, 80};
    const char* titles[] = {"name", "size", "kind"};
    // The header items are inserted before UpdateColumns, so the tree takes these widths and
    // titles.
    for (int i = 0; i < 3; ++i) {
        HDITEMA item = {};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        item.fmt = HDF_STRING;
        item.cxy = widths[i];
        item.pszText = const_cast<char*>(titles[i]);
        SendMessageA(tree.GetHeaderCtrl().GetSafeHwnd(), HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    tree.UpdateColumns();
    // Each item's text holds its three columns separated by tabs. An empty field between two tabs
    // leaves the size blank, as in the "tail" row.
    auto add = [&](const char* text, HTREEITEM parent) {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text);
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree.GetTreeCtrl().GetSafeHwnd(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    };
    // Both parents are expanded and "code" is selected, so the tree shows every level and a
    // highlighted row.
    HTREEITEM rom = add("rom.bin\t0x40000\tfile", TVI_ROOT);
    add("header\t0x100\tblock", rom);
    HTREEITEM code = add("code\t0x3F000\tblock", rom);
    add("vectors\t0x40\ttable", code);
    add("tail\t\tempty size", rom);
    TreeView_Expand(tree.GetTreeCtrl().GetSafeHwnd(), rom, TVE_EXPAND);
    TreeView_Expand(tree.GetTreeCtrl().GetSafeHwnd(), code, TVE_EXPAND);
    TreeView_SelectItem(tree.GetTreeCtrl().GetSafeHwnd(), code);

    struct_control::CStructViewWnd view;
    RECT view_rect = {650, 10, 990, 410};
    view.Create(WS_VISIBLE, view_rect, &host, 3, WS_EX_CLIENTEDGE);
    std::vector<tarno::misc::struct_definition> known;
    tarno::misc::struct_definition d;
    // Each row gives a type, a name and optional modifiers; "arr[2]" makes an array member with
    // two elements.
    d.build_from_rows({{"DWORD", "magic"}, {"WORD", "count", "hex:big"}, {"float", "ratio"}, {"char", "c", "char"},
                       {"BYTE", "arr[2]", "bin"}, {"short", "delta"}},
                      known);
    d.name = "header.csv";
    view.SetStructs(d);
    // The definition needs 4+2+4+1+2+2 = 15 bytes, exactly this buffer, so every member shows a
    // value.
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x00, 0x00, 0xC0, 0x3F, 0x41, 0x01, 0x02, 0xFE, 0xFF};
    view.SetData(bytes, sizeof bytes);
    view.SendMessage(WM_SIZE, 0, 0);

    const char* seconds = std::getenv("SHOWCASE_SECONDS");
    // SHOWCASE_SECONDS sets the duration and defaults to five seconds; a value atoi cannot read
    // gives 0, which ends the loop at once.
    const DWORD until = GetTickCount() + 1000 * (seconds ? std::atoi(seconds) : 5);
    while (GetTickCount() < until) {
        // Messages are pumped every 20 ms so that the window keeps painting and answering while it
        // stays up.
        testing_support::pump_messages();
        Sleep(20);
    }
    // The controls are destroyed in reverse order of creation, while the host still exists.
    view.DestroyWindow();
    tree.DestroyWindow();
    list.DestroyWindow();
}
