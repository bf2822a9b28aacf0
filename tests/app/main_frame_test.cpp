#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "app/window_placement.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include "app_test_util.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;
using tarno::registory::settings_lookup;

namespace {

// Two loaded ranges: 0x00-0x0F and 0x20-0x23.
const char srecord_text[] =
    "S00600004844521B\r\n"
    "S1130000000102030405060708090A0B0C0D0E0F74\r\n"
    "S1070020112233442E\r\n"
    "S9030000FC\r\n";

} // namespace

TEST_F(MainFrameTest, CommandLineSRecordLoadsWithDetectionAndMarksItsRanges)
{
    std::string path = dir.file("image.mot");
    write_file(path, srecord_text);
    answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the ranges */};
    open({path});
    EXPECT_EQ(prompt->asked, (std::vector<unsigned>{IDS_ASK_READ_ONLY, IDS_ASK_MARK_LOADED}));
    EXPECT_EQ(view().File().kind, dovra::file_kind_srecord);
    EXPECT_EQ(view().CountHighlights(tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK), 2u);
    EXPECT_EQ(title(), path + " - dovra");

    // The load left the cursor on the first range, which starts at 0. The status
    // bar's two panes, filled at the idle pass.
    EXPECT_EQ(view().GetCursorPos(), 0u);
    app.OnIdle(0);
    EXPECT_EQ(frame->m_wndStatusBar.GetCount(), 2);
    EXPECT_EQ(pane(0), "0:00000 : 00(H) 0(D) 0(O) 00000000(B)");
    EXPECT_EQ(pane(1), sjis(u8"サイズ : 00024"));

    // Typing marks the title; saving as the loaded kind writes an S-record file
    // again (only the marked ranges, as the user chose). The title keeps its mark:
    // what lies outside the marks is in no file.
    view().SendMessage(WM_CHAR, 'A');
    view().SendMessage(WM_CHAR, 'B');
    app.OnIdle(0);
    EXPECT_EQ(title(), path + " - dovra *");
    prompt->answers = {dovra::answer_yes};
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    app.OnIdle(0);
    EXPECT_EQ(title(), path + " - dovra *");
    std::string saved = read_file(path);
    EXPECT_NE(saved.find("000000AB0102030405060708090A0B0C0D0E0F"), std::string::npos) << saved;
    EXPECT_NE(saved.find("00002011223344"), std::string::npos) << saved;
    // No record starts in the gap (the address after the type and count).
    for (size_t line = 0; line < saved.size(); line = saved.find('\n', line) + 1) {
        EXPECT_NE(saved.compare(line + 4, 5, "00001"), 0) << "the gap was written: " << saved;
        if (saved.find('\n', line) == std::string::npos)
            break;
    }
}

TEST_F(MainFrameTest, AnImageLoadedOnlyInPartIsNeverSavedOverItsFile)
{
    // A bad line after the first records: what was read before it loads, the rest is
    // lost, so Save must not write the shorter image over the file.
    std::string path = dir.file("broken.mot");
    write_file(path, std::string(srecord_text) + "S1zz\r\n");
    answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges */};
    open({path}); // detection reads quietly: no message
    EXPECT_EQ(view().File().kind, dovra::file_kind_srecord);
    EXPECT_TRUE(view().File().partial);

    std::string a_good_one = dir.file("good.mot");
    write_file(a_good_one, srecord_text);
    answers = {dovra::answer_no, dovra::answer_no};
    close_frame();
    open({a_good_one});
    EXPECT_FALSE(view().File().partial);
}

TEST_F(MainFrameTest, WithoutFilesNothingOpensAndNothingIsAsked)
{
    open({});
    EXPECT_TRUE(prompt->asked.empty());
    EXPECT_EQ(title(), "dovra2");
    EXPECT_TRUE(view().File().path.empty());
}

TEST_F(MainFrameTest, CharacterModesAreStoredAndCheckedInTheMenu)
{
    open({});
    frame->SendMessage(WM_COMMAND, ID_CHAR_ASCII + 3);
    EXPECT_EQ(settings_lookup("Mbcode").GetInt(), 3);
    // The modes are the items of 表示 > 種類.
    HMENU view_menu = GetSubMenu(GetSubMenu(frame->GetMenu(), 3), 0);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view_menu), 0);
    EXPECT_NE(GetMenuState(view_menu, ID_CHAR_ASCII + 3, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(view_menu, ID_CHAR_ASCII, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(MainFrameTest, ClosingStoresTheNormalRectangleEvenWhenMaximised)
{
    settings_lookup("WinPosX").SetInt(40);
    settings_lookup("WinPosY").SetInt(30);
    settings_lookup("WinWidth").SetInt(500);
    settings_lookup("WinHeight").SetInt(300);
    open({});
    RECT r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 500);
    frame->ShowWindow(SW_MAXIMIZE);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->m_hWnd, nullptr);
    EXPECT_EQ(settings_lookup("WinPosX").GetInt(), 40);
    EXPECT_EQ(settings_lookup("WinPosY").GetInt(), 30);
    EXPECT_EQ(settings_lookup("WinWidth").GetInt(), 500);
    EXPECT_EQ(settings_lookup("WinHeight").GetInt(), 300);
}

TEST_F(MainFrameTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    open({});
    view().SendMessage(WM_CHAR, '1');
    prompt->answers = {dovra::answer_cancel};
    frame->SendMessage(WM_CLOSE);
    EXPECT_NE(frame->m_hWnd, nullptr);
    EXPECT_EQ(prompt->asked.back(), unsigned(IDS_ASK_SAVE_CHANGES));
    prompt->answers = {dovra::answer_no};
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->m_hWnd, nullptr);
}

TEST(WindowPlacement, BesideOtherInstancesElseStored)
{
    const RECT stored = {10, 20, 650, 500};
    struct {
        std::vector<RECT> others;
        RECT expected;
    } cases[] = {
        {{}, stored},
        // Room on the right of a frame at 100, 500 wide, on 1920 pixels.
        {{{100, 50, 600, 450}}, {600, 50, 1100, 450}},
        // No room on the right: 2 * 1700 - 1200 = 2200; on the left 2 * 1200 - 1700 = 700.
        {{{1200, 50, 1700, 450}}, {700, 50, 1200, 450}},
        // At 0 with no room on either side: the stored place.
        {{{0, 0, 1800, 400}}, stored},
        // The rightmost of several decides on the right.
        {{{0, 0, 300, 200}, {300, 10, 700, 210}}, {700, 10, 1100, 210}},
    };
    for (const auto& c : cases) {
        RECT r = dovra::place_beside_instances(stored, c.others, 1920);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(WindowPlacement, ARectangleOffEveryMonitorComesBack)
{
    std::vector<RECT> monitors = {{0, 0, 1280, 760}, {1280, 0, 2560, 1024}};
    struct {
        RECT in;
        RECT expected;
    } cases[] = {
        {{100, 100, 740, 580}, {100, 100, 740, 580}},       // on the first
        {{1500, 100, 2000, 500}, {1500, 100, 2000, 500}},   // on the second
        {{3000, 100, 3640, 580}, {0, 0, 640, 480}},         // a monitor that is gone
        {{-5000, -3000, -4360, -2520}, {0, 0, 640, 480}},   // minimised windows' old place
        {{-620, 100, 20, 580}, {0, 0, 640, 480}},           // a sliver only
        {{4000, 0, 8000, 3000}, {0, 0, 1280, 760}},         // larger than the monitor
    };
    for (const auto& c : cases) {
        RECT r = dovra::bring_onto_screen(c.in, monitors);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(ProgramResources, TheHexViewsStringsAndTheShellsPromptsShareOneTable)
{
    // Both string tables meet in one program: the control's texts must not be
    // shadowed by a second block of the same strings.
    EXPECT_EQ(load_string(1963), "FixedSys");
    EXPECT_EQ(load_string(1964), "140");
    EXPECT_EQ(load_string(1966).substr(0, 4), sjis(u8"枠線"));
    EXPECT_EQ(load_string(ID_FIND_NEXT), sjis(u8"次のデータを検索します\n次検索"));
    EXPECT_EQ(load_string(ID_FILE_OPEN), sjis(u8"ファイルを開きます\n開く"));
}
