// The older program's real frame, made as its start-up makes it: settings keys,
// start-up state, pane modes and their sizes, the bars, Ctrl+Tab and closing.
#include "app/about_dlg.h"
#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/settings_keys.h"
#include "classic/classic_resource.h"
#include "classic/main_frame.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include "dialog_script.h"
#include "struct_value_edit.h"
#include "test_support.h"
#include "view_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using tarno::registory::settings_lookup;

namespace {

class DovraFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = dir.file("dovra.ini");
        tarno::registory::settings_open(ini, dovra::settings_section);
        dovra::define_settings_keys(GetModuleHandleA(nullptr), dovra::classic_settings_key_table());
    }
    void TearDown() override
    {
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        delete frame;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        tarno::registory::settings_close();
    }
    void open(const std::string& data_file = std::string())
    {
        std::vector<const char*> argv = {"dovra.exe", "-read"};
        if (!data_file.empty())
            argv.push_back(data_file.c_str());
        frame = new CMainFrame;
        frame->m_options.parse(static_cast<int>(argv.size()), argv.data());
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        frame->ShowWindow(SW_SHOW);
        app.PumpWaitingMessages();
    }
    void command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        app.PumpWaitingMessages();
    }
    // Whether the menu item shows a radio mark once its popup is updated as on opening.
    bool radio_marked(UINT id)
    {
        HMENU bar = ::GetMenu(frame->m_hWnd);
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            HMENU popup = ::GetSubMenu(bar, i);
            if (!popup || ::GetMenuState(popup, id, MF_BYCOMMAND) == static_cast<UINT>(-1))
                continue;
            CCmdUI::UpdateMenu(frame, popup, true);
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE;
            ::GetMenuItemInfoA(popup, id, FALSE, &info);
            return (info.fState & MFS_CHECKED) && (info.fType & MFT_RADIOCHECK);
        }
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }
    CWnd* second() { return frame->m_wndSplit.IsPaneShown(false) ? frame->m_wndSplit.GetPaneWindow(false) : nullptr; }

    testing_support::temp_dir dir;
    std::string ini;
    CWinApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(DovraFrameTest, DeclaresItsFiftyNineKeysInOrder)
{
    const auto& keys = dovra::classic_settings_key_table();
    ASSERT_EQ(keys.size(), 59u);
    auto at = [&](const char* name) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (std::strcmp(keys[i].name, name) == 0)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(at("Calc1"), at("StructBack") + 1);
    EXPECT_EQ(at("Calc3"), at("StructBack") + 3);
    EXPECT_EQ(at("ShowStruct"), at("ShowStatusBar") + 1);
    EXPECT_EQ(keys[at("ShowCalcBar")].value, 1);
    EXPECT_EQ(keys[at("ShowStruct")].value, 3);
    EXPECT_EQ(keys[at("Calc1")].value, 0xF0F0FF);
    // dovra2's table stays as it was.
    EXPECT_EQ(dovra::settings_key_table().size(), 55u);
}

TEST_F(DovraFrameTest, FreshStartShowsBothBarsAndNoSecondPane)
{
    open();
    EXPECT_STREQ(frame->GetWindowText(), "dovra");
    EXPECT_TRUE(frame->m_wndCalcBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(frame->m_pane_mode, 3);
    EXPECT_EQ(second(), nullptr);
    EXPECT_EQ(frame->m_wndView.GetDlgCtrlID(), 99);
    EXPECT_EQ(::GetParent(frame->m_wndView.m_hWnd), frame->m_wndSplit.m_hWnd);
}

TEST_F(DovraFrameTest, StoredStateComesBack)
{
    settings_lookup("ShowCalcBar").SetInt(0);
    settings_lookup("ShowStruct").SetInt(1);
    settings_lookup("1stPainP").SetInt(0); // a size of 0 opens at 175
    open();
    EXPECT_FALSE(frame->m_wndCalcBar.IsWindowVisible());
    EXPECT_EQ(second(), &frame->m_wndPalette);
    EXPECT_EQ(frame->m_wndSplit.GetSplitPos(), 175);
}

TEST_F(DovraFrameTest, ShowStructOutsideTheModesIsNoSecondPane)
{
    settings_lookup("ShowStruct").SetInt(7);
    open();
    EXPECT_EQ(frame->m_pane_mode, 3);
    EXPECT_EQ(second(), nullptr);
}

TEST_F(DovraFrameTest, PaneModesFollowTheTransitionTable)
{
    open();
    struct step {
        UINT command;
        int mode;
    };
    // From no pane to each mode, from each mode to the others, the shown one hides.
    const step steps[] = {
        {ID_PANE_STRUCT, 0}, {ID_PANE_STRUCT, 3}, {ID_PANE_PALETTE, 1}, {ID_PANE_STRUCT, 0}, {ID_PANE_LUA, 2},
        {ID_PANE_PALETTE, 1}, {ID_PANE_PALETTE, 3}, {ID_PANE_LUA, 2}, {ID_PANE_LUA, 3},
    };
    CWnd* panes[3] = {&frame->m_wndStruct, &frame->m_wndPalette, &frame->m_wndLua};
    for (const step& s : steps) {
        command(s.command);
        EXPECT_EQ(frame->m_pane_mode, s.mode) << s.command;
        EXPECT_EQ(second(), s.mode == 3 ? nullptr : panes[s.mode]) << s.command;
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(panes[m]->IsWindowVisible() != FALSE, m == s.mode) << s.command << " pane " << m;
        // The focus goes back to the view.
        EXPECT_EQ(::GetFocus(), frame->m_wndView.m_hWnd) << s.command;
        // The menu shows the mode as a radio mark, none with no second pane.
        for (UINT id : {ID_PANE_STRUCT, ID_PANE_PALETTE, ID_PANE_LUA})
            EXPECT_EQ(radio_marked(id), static_cast<int>(id - ID_PANE_STRUCT) == s.mode) << s.command << " item " << id;
    }
}

TEST_F(DovraFrameTest, EachModeKeepsItsOwnSize)
{
    settings_lookup("1stPainS").SetInt(120);
    settings_lookup("1stPainP").SetInt(200);
    open();
    command(ID_PANE_STRUCT);
    EXPECT_EQ(frame->m_wndSplit.GetSplitPos(), 120);
    // A drag reports its position: it is the struct mode's size only.
    frame->m_wndSplit.SetSplitPos(90);
    frame->SendMessage(tarno::mfc::split_control::WM_SPLIT_SIZE, 90);
    command(ID_PANE_PALETTE);
    EXPECT_EQ(frame->m_wndSplit.GetSplitPos(), 200);
    command(ID_PANE_STRUCT);
    EXPECT_EQ(frame->m_wndSplit.GetSplitPos(), 90);
    // A mode whose size is 0 opens at 175, never with no room at all.
    frame->m_split_sizes[2] = 0;
    command(ID_PANE_LUA);
    EXPECT_EQ(frame->m_wndSplit.GetSplitPos(), 175);
}

TEST_F(DovraFrameTest, APaneSizedInTheMaximisedWindowShowsAfterARestartAtNormalSize)
{
    settings_lookup("WinWidth").SetInt(600);
    settings_lookup("WinHeight").SetInt(400);
    const UINT commands[3] = {ID_PANE_STRUCT, ID_PANE_PALETTE, ID_PANE_LUA};
    for (int mode = 0; mode < 3; ++mode) {
        open();
        command(commands[mode]);
        frame->ShowWindow(SW_MAXIMIZE);
        app.PumpWaitingMessages();
        RECT client;
        frame->m_wndSplit.GetClientRect(&client);
        ASSERT_GT(client.bottom, 500) << mode;
        // The bar dragged low in the maximised window.
        int low = client.bottom - 40;
        frame->m_wndSplit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 150));
        frame->m_wndSplit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, low));
        frame->m_wndSplit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, low));
        ASSERT_EQ(frame->m_wndSplit.GetSplitPos(), low) << mode;
        frame->SendMessage(WM_CLOSE);
        ASSERT_EQ(frame->m_hWnd, nullptr);
        delete frame;
        frame = nullptr;

        open();
        ASSERT_EQ(frame->m_pane_mode, mode);
        CWnd* pane = mode == 0 ? &frame->m_wndStruct : mode == 1 ? static_cast<CWnd*>(&frame->m_wndPalette)
                                                                  : static_cast<CWnd*>(&frame->m_wndLua);
        frame->m_wndSplit.GetClientRect(&client);
        RECT view, shown;
        frame->m_wndView.GetWindowRect(&view);
        pane->GetWindowRect(&shown);
        frame->m_wndSplit.ScreenToClient(&view);
        frame->m_wndSplit.ScreenToClient(&shown);
        EXPECT_TRUE(pane->IsWindowVisible()) << mode;
        // Both lie inside the splitter, each with a fair share of it.
        EXPECT_LE(shown.bottom, client.bottom) << mode;
        EXPECT_GE(shown.bottom - shown.top, client.bottom / 3) << mode;
        EXPECT_GE(view.bottom - view.top, client.bottom / 3) << mode;
        // The size stays the user's: a maximised window has it again.
        EXPECT_EQ(frame->m_split_sizes[mode], low) << mode;
        frame->DestroyWindow();
        delete frame;
        frame = nullptr;
        settings_lookup("ShowStruct").SetInt(3);
    }
}

TEST_F(DovraFrameTest, CtrlTabReachesTheBarOnlyWhileItShows)
{
    open();
    frame->m_wndView.SetFocus();
    frame->m_wndView.SendMessage(WM_KEYDOWN, VK_TAB, 1); // without Ctrl: the control's
    NMHDR header = {frame->m_wndView.m_hWnd, 99, HVN_CTRL_TAB};
    frame->m_wndSplit.SendMessage(WM_NOTIFY, 99, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(::IsChild(frame->m_wndCalcBar.m_hWnd, ::GetFocus()));
    // Hiding the bar while its box has the focus gives the focus to the view.
    command(ID_VIEW_CALC_BAR);
    EXPECT_FALSE(frame->m_wndCalcBar.IsWindowVisible());
    EXPECT_EQ(::GetFocus(), frame->m_wndView.m_hWnd);
    frame->m_wndSplit.SendMessage(WM_NOTIFY, 99, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(::GetFocus(), frame->m_wndView.m_hWnd);
}

TEST_F(DovraFrameTest, ClosingStoresPaneStateBarsAndTheNormalRectangle)
{
    open();
    frame->MoveWindow(30, 40, 700, 500);
    command(ID_PANE_PALETTE);
    frame->SendMessage(tarno::mfc::split_control::WM_SPLIT_SIZE, 150);
    command(ID_VIEW_CALC_BAR);
    frame->ShowWindow(SW_MINIMIZE);
    app.PumpWaitingMessages();
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->m_hWnd, nullptr);
    EXPECT_EQ(settings_lookup("ShowStruct").GetInt(), 1);
    EXPECT_EQ(settings_lookup("1stPainP").GetInt(), 150);
    EXPECT_EQ(settings_lookup("1stPainS").GetInt(), 175);
    EXPECT_EQ(settings_lookup("ShowCalcBar").GetInt(), 0);
    EXPECT_EQ(settings_lookup("ShowStatusBar").GetInt(), 1);
    // Minimised, the normal rectangle is stored, not the icon's place.
    EXPECT_EQ(settings_lookup("WinWidth").GetInt(), 700);
    EXPECT_EQ(settings_lookup("WinHeight").GetInt(), 500);
    EXPECT_GT(settings_lookup("WinPosX").GetInt(), -1000);
}

const char record_csv[] = "DWORD,id\r\nWORD,count\r\nWORD,flags\r\n";

TEST_F(DovraFrameTest, StructPaneShowsTheLastFileAndItsOffsetInEightDigits)
{
    std::string first = dir.file("first.csv"), second_file = dir.file("second.csv"), data = dir.file("data.bin");
    testing_support::write_file(first, record_csv);
    testing_support::write_file(second_file, "WORD,a\r\nWORD,b\r\n");
    testing_support::write_file(data, std::string(0x2000, '\x11'));
    settings_lookup("StructFile").SetString(first + ";" + second_file);
    settings_lookup("ShowStruct").SetInt(0);
    open(data);
    dovra::classic::CPaneStruct& pane = frame->m_wndStruct;
    ASSERT_EQ(pane.InstanceCount(), 2u);
    EXPECT_EQ(pane.Current(), 1);
    EXPECT_EQ(pane.m_list.GetCurSel(), 1);
    // Stepping and analysing move the offset; the field shows it as 0x%08x.
    pane.SetDataAndAnalyze(frame->m_wndView.StructData(), true, 4660, false);
    EXPECT_EQ(pane.Offset(), 4660u);
    EXPECT_STREQ(pane.GetDlgItem(IDC_STRUCT_OFFSET)->GetWindowText(), "0x00001234");
    EXPECT_TRUE(frame->m_wndView.StructHighlight().shown);
    pane.SendMessage(WM_COMMAND, IDC_STRUCT_NEXT_BLOCK);
    EXPECT_EQ(pane.Offset(), 4664u);
    // The buttons read the view's data as it is now, not as the last analysis saw it
    // (scripts change it without a notification).
    const unsigned char stale[4] = {};
    pane.SetDataAndAnalyze(dovra::data_block{stale, 4, false}, true, 0, false);
    pane.SendMessage(WM_COMMAND, IDC_STRUCT_NEXT_BLOCK);
    EXPECT_EQ(pane.Offset(), 4u); // one 4-byte struct on, inside the 0x2000 bytes
    // Leaving the struct mode clears the view's struct highlight.
    command(ID_PANE_PALETTE);
    EXPECT_FALSE(frame->m_wndView.StructHighlight().shown);

    // A file that does not load shows the load failure and adds nothing.
    int failures = 0;
    pane.m_show_load_error = [&] { ++failures; };
    pane.m_ask_file = [&](const std::string&, std::string& path) {
        path = dir.file("missing.csv");
        return true;
    };
    pane.SendMessage(WM_COMMAND, IDC_STRUCT_ADD_FILE);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(pane.InstanceCount(), 2u);
}

// A raw file opened read-only is shown through its mapping: the memory buffer keeps
// its 1 MiB however large the file, whether -read or File > Open's check box says
// so. Opened for editing through File > Open, the bytes go into the grown buffer.
TEST_F(DovraFrameTest, ARawFileOpenedReadOnlyLeavesTheBufferAsItWas)
{
    const std::string data = dir.file("raw.bin");
    testing_support::write_file(data, std::string(0x200040, '\xFF'));
    enum road { read_option, open_checked, open_not_checked };
    struct {
        const char* name;
        road way;
        unsigned capacity;
    } cases[] = {
        {"-read on the command line", read_option, dovra::capacity_1m},
        {"File > Open, read-only checked", open_checked, dovra::capacity_1m},
        {"File > Open, read-only not checked", open_not_checked, dovra::capacity_16m},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.way == read_option) {
            open(data);
        } else {
            open();
            dialog_script::queue([&](HWND dialog) {
                dialog_script::check_read_only(dialog, c.way == open_checked);
                dialog_script::choose_file(dialog, data);
            });
            command(ID_FILE_OPEN);
            ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        }
        CChildView& view = frame->m_wndView;
        EXPECT_EQ(view.File().path, data);
        EXPECT_EQ(view.m_data, c.capacity == dovra::capacity_1m ? static_cast<tarno::xdata::XDtBase*>(&view.m_mapped)
                                                                : static_cast<tarno::xdata::XDtBase*>(&view.m_memory));
        EXPECT_EQ(view.m_data->GetSize(), 0x200040u);
        EXPECT_EQ(view.m_memory.GetCapacity(), c.capacity);
        EXPECT_EQ(view.Capacity(), c.capacity);
        frame->DestroyWindow();
        delete frame;
        frame = nullptr;
    }
}

// Addresses are 32 bits: with a display offset that takes the addresses of a mapped
// file past 0xFFFFFFFF, its rows go on from 0 in 8 digits, on the screen as in a
// copy with addresses and for the jump.
TEST_F(DovraFrameTest, AddressesPastFourGiBGoOnFromZero)
{
    const std::string data = dir.file("data.bin");
    testing_support::write_file(data, std::string(0x200040, 'Z'));
    settings_lookup("VisualOffset").SetUInt(0xFFE00000);
    open(data);
    ASSERT_EQ(frame->m_wndView.m_data->GetCapacity(), 0x200040u);
    testing_support::expect_addresses_go_on_from_zero(frame->m_wndView, 0x200000);
}

TEST_F(DovraFrameTest, RemovingTheLastStructClearsItsHighlightAndLeavesCursorAndSelection)
{
    std::string file = dir.file("record.csv"), data = dir.file("data.bin");
    testing_support::write_file(file, record_csv);
    testing_support::write_file(data, std::string(0x100, '\x11'));
    settings_lookup("StructFile").SetString(file);
    settings_lookup("ShowStruct").SetInt(0);
    open(data);
    dovra::classic::CPaneStruct& pane = frame->m_wndStruct;
    CChildView& view = frame->m_wndView;
    pane.SetDataAndAnalyze(view.StructData(), true, 0x40, false);
    ASSERT_TRUE(view.StructHighlight().shown);
    view.SetCursorPos(0x30, false);
    view.m_selection.shown = false;
    pane.m_list.m_selection = 0; // as the list's context menu leaves it
    pane.SendMessage(WM_COMMAND, ID_STRUCT_DELETE);
    EXPECT_EQ(pane.InstanceCount(), 0u);
    EXPECT_FALSE(view.StructHighlight().shown);
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 0x30u);
}

TEST_F(DovraFrameTest, WithoutTheStructPaneFindsJumpsAndChangesKeepTheSelection)
{
    std::string data = dir.file("data.bin");
    std::string bytes(0x400, '\x11');
    bytes.replace(0x200, 2, "AB");
    testing_support::write_file(data, bytes);
    open(data);
    CChildView& view = frame->m_wndView;
    auto enter = [&](const char* line) {
        frame->m_wndCalcBar.Edit().SetWindowText(line);
        frame->m_wndCalcBar.Edit().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        app.PumpWaitingMessages();
    };
    auto data_changed = [&] {
        NMHDR header = {view.m_hWnd, 99, tarno::mfc::dovra_wnd::HVN_DATA_CHANGED};
        frame->m_wndSplit.SendMessage(WM_NOTIFY, 99, reinterpret_cast<LPARAM>(&header));
    };
    struct {
        UINT pane; // 0: the start-up's no second pane
        const char* action; // a bar line, or "" for a data change
        unsigned first, last; // selected afterwards
    } rows[] = {
        {0, "# 41 42", 0x200, 0x201},  {0, "j 100", 0x10, 0x13}, {0, "", 0x10, 0x13},
        {ID_PANE_PALETTE, "fs AB", 0x200, 0x201}, {ID_PANE_PALETTE, "+ 8", 0x10, 0x13},
        {ID_PANE_LUA, "f 4142", 0x200, 0x201}, {ID_PANE_LUA, "", 0x10, 0x13},
    };
    UINT shown = 0;
    for (const auto& r : rows) {
        if (r.pane != shown)
            command(r.pane);
        shown = r.pane;
        std::string where = std::to_string(r.pane) + " \"" + r.action + "\"";
        ASSERT_NE(frame->m_pane_mode, 0) << where;
        view.SetCursorPos(0, false);
        view.ShowStructMember(0x20, 0x2f, 1, 0); // a struct highlight left over
        enter("sel 10 4");
        ASSERT_TRUE(view.m_selection.shown) << where;
        if (*r.action)
            enter(r.action);
        else
            data_changed();
        EXPECT_TRUE(view.m_selection.shown) << where;
        EXPECT_EQ(std::min(view.m_selection.start, view.m_selection.end), r.first) << where;
        EXPECT_EQ(std::max(view.m_selection.start, view.m_selection.end), r.last) << where;
        // Only the struct highlight goes.
        EXPECT_FALSE(view.StructHighlight().shown) << where;
    }
}

TEST_F(DovraFrameTest, ThePaletteShowsThePlaceTypingLeavesTheCursorOn)
{
    settings_lookup("ShowStruct").SetInt(1);
    open();
    CChildView& view = frame->m_wndView;
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += static_cast<char>(0x10 + i);
    view.AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), 40);
    auto value = [&](const char* row) {
        tarno::mfc::list_control::CEditListCtrl& list = frame->m_wndPalette.m_list;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == CString(row))
                return std::string(static_cast<const char*>(list.GetItemText(i, 1)));
        return std::string("(no row)");
    };
    view.SetFocus();
    view.SetCursorPos(6, false);
    testing_support::post_keys(view.m_hWnd, "AB");
    app.PumpWaitingMessages();
    ASSERT_EQ(view.GetCursorPos(), 7u);
    EXPECT_EQ(std::stoul(value("addr"), nullptr, 16), 7u);
    EXPECT_EQ(value("WORD"), "1817");
    EXPECT_EQ(value("WORD:big"), "1718");
}

// The frame opened with the struct pane showing the definition of `csv` over the
// bytes 0x10, 0x11, ... (24 of them).
class DovraStructEditTest : public DovraFrameTest {
protected:
    void SetUp() override
    {
        DovraFrameTest::SetUp();
        for (int i = 0; i < 24; ++i)
            bytes += static_cast<char>(0x10 + i);
    }
    void open_struct(const char* csv)
    {
        std::string file = dir.file("struct.csv");
        testing_support::write_file(file, csv);
        settings_lookup("StructFile").SetString(file);
        settings_lookup("ShowStruct").SetInt(0);
        open();
        frame->MoveWindow(0, 0, 1000, 600);
        app.PumpWaitingMessages();
        reset_data();
    }
    void reset_data()
    {
        frame->m_wndView.AssignData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<unsigned>(bytes.size()));
    }
    std::string data()
    {
        const auto& d = *frame->m_wndView.m_data;
        return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize());
    }
    std::string bytes;
};

TEST_F(DovraStructEditTest, TheStructPaneRefusesAValueItsMemberCannotHold)
{
    open_struct(record_csv);
    dovra::classic::CPaneStruct& pane = frame->m_wndStruct;
    HTREEITEM count = struct_member_item(pane.m_struct_view, 1);
    auto shown = [&] { return pane.m_struct_view.definitions()[0].members[1].columns[1]; };
    ASSERT_EQ(shown(), "1514");

    // Too wide for the WORD: the data's value comes back and nothing is written.
    ASSERT_TRUE(edit_struct_value(pane.m_struct_view, count, "12345"));
    EXPECT_EQ(data(), bytes);
    EXPECT_EQ(shown(), "1514");
    // The largest value it holds is taken.
    ASSERT_TRUE(edit_struct_value(pane.m_struct_view, count, "FFFF"));
    EXPECT_EQ(data(), bytes.substr(0, 4) + "\xFF\xFF" + bytes.substr(6));
    EXPECT_EQ(shown(), "FFFF");
}

TEST_F(DovraStructEditTest, TheStructPaneRefusesAValueThatIsNotWhollyANumberOfItsNotation)
{
    open_struct(every_notation_csv);
    check_whole_typed_values(frame->m_wndStruct.m_struct_view, bytes, [&] { reset_data(); }, [&] { return data(); });
}

TEST_F(DovraFrameTest, DialogPanesKeepFivePixelMargins)
{
    settings_lookup("ShowStruct").SetInt(1);
    open();
    for (CWnd* pane : {static_cast<CWnd*>(&frame->m_wndPalette), static_cast<CWnd*>(&frame->m_wndStruct)}) {
        pane->MoveWindow(0, 0, 400, 300);
        RECT client;
        pane->GetClientRect(&client);
        CWnd* stretched = pane == &frame->m_wndPalette ? static_cast<CWnd*>(&frame->m_wndPalette.m_list)
                                                      : static_cast<CWnd*>(&frame->m_wndStruct.m_struct_view);
        RECT r;
        stretched->GetWindowRect(&r);
        ::MapWindowPoints(nullptr, pane->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(client.right - r.right, 5);
        EXPECT_EQ(client.bottom - r.bottom, 5);
    }
}

TEST_F(DovraFrameTest, OutsideTheViewOnlyKeysThatActEverywhereAreTranslated)
{
    open();
    frame->m_wndCalcBar.Edit().SetFocus();
    MSG f2 = {frame->m_wndCalcBar.Edit().m_hWnd, WM_KEYDOWN, VK_F2, 1};
    EXPECT_FALSE(frame->PreTranslateMessage(&f2)); // the next mark: the data's key
    MSG f6 = {frame->m_wndCalcBar.Edit().m_hWnd, WM_KEYDOWN, VK_F6, 1};
    EXPECT_TRUE(frame->PreTranslateMessage(&f6)); // the bar's toggle acts everywhere
    app.PumpWaitingMessages();
    EXPECT_FALSE(frame->m_wndCalcBar.IsWindowVisible());
    // In the view every key of the table works.
    frame->m_wndView.SetFocus();
    MSG view_f2 = {frame->m_wndView.m_hWnd, WM_KEYDOWN, VK_F2, 1};
    EXPECT_TRUE(frame->PreTranslateMessage(&view_f2));
}

TEST_F(DovraFrameTest, CopyWithTheFocusInTheBarCopiesTheBoxText)
{
    open();
    CEditOnBar& box = frame->m_wndCalcBar.Edit();
    box.SetWindowText("1+2*3");
    box.SetFocus();
    box.SendMessage(EM_SETSEL, 2, 5);
    ASSERT_TRUE(frame->CalcBoxHasFocus());
    command(ID_EDIT_COPY);
    EXPECT_STREQ(box.GetWindowText(), "1+2*3"); // copied, not cut
    box.SetWindowText("x");
    box.SendMessage(EM_SETSEL, 1, 1);
    command(ID_EDIT_PASTE);
    EXPECT_STREQ(box.GetWindowText(), "x2*3");
    box.SetWindowText("1+2*3");
    box.SendMessage(EM_SETSEL, 2, 5);
    // Cut takes it out of the box, paste puts it back.
    command(ID_EDIT_CUT);
    EXPECT_STREQ(box.GetWindowText(), "1+");
    command(ID_EDIT_PASTE);
    EXPECT_STREQ(box.GetWindowText(), "1+2*3");
}

TEST_F(DovraFrameTest, AboutLineNamesTheProgram)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_EQ(CAboutDlg::VersionLine(path), "dovra version 180");
}

// What the console shows, as ASCII text, row after row.
std::string console_text(tarno::mfc::term_wnd::CLuaWndEx& console)
{
    std::string text;
    for (int r = 0; r < console.Emulator().rows(); ++r) {
        for (char16_t c : console.Emulator().row_text(r))
            text += c < 0x80 ? static_cast<char>(c) : '?';
        text += '\n';
    }
    return text;
}

TEST_F(DovraFrameTest, ScriptsRunInTheHiddenConsoleAndTheirOutputShowsLater)
{
    std::string f10 = dir.file("f10.lua"), slot = dir.file("slot.lua");
    testing_support::write_file(f10, "print('from F10')\n");
    testing_support::write_file(slot, "print('from slot three')\n");
    settings_lookup("ScriptName").SetString(f10);
    std::string slots;
    for (int n = 0; n < 10; ++n)
        slots += (n ? "," : "") + (n == 3 ? slot + ";three;No" : std::string(";;No"));
    settings_lookup("LuaScripts").SetString(slots);
    open();
    struct run {
        UINT command;
        const char* output;
    };
    // F10 runs the console's script, Ctrl+3 slot 3; the console stays hidden.
    for (const run& r : {run{ID_LUA_RUN, "from F10"}, run{ID_CLASSIC_SLOT_FIRST + 3, "from slot three"}}) {
        command(r.command);
        for (int i = 0; i < 1500 && frame->m_wndLua.ScriptRunning(); ++i) {
            Sleep(20);
            app.PumpWaitingMessages();
        }
        for (int i = 0; i < 20; ++i) {
            Sleep(20);
            app.PumpWaitingMessages();
        }
        EXPECT_FALSE(frame->m_wndLua.IsWindowVisible());
        command(ID_PANE_LUA);
        // Output that waited for a console with room shows within its retry time.
        for (int i = 0; i < 1500 && console_text(frame->m_wndLua).find(r.output) == std::string::npos; ++i) {
            Sleep(20);
            app.PumpWaitingMessages();
        }
        EXPECT_NE(console_text(frame->m_wndLua).find(r.output), std::string::npos) << console_text(frame->m_wndLua);
        command(ID_PANE_LUA);
    }
}

} // namespace
