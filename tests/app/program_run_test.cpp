// The real program, started as a user starts it, closed through its window.
#include "app/settings_keys.h"

#include "console_program.h"
#include "image_loads.h"
#include "program_window.h"
#include "stopped_script.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::read_file;
using testing_support::temp_dir;

namespace {

using testing_support::wait_window;

// Starts dovra2.exe with the arguments and waits for its frame.
HWND start_program(const std::string& arguments, PROCESS_INFORMATION& process)
{
    return testing_support::start_program_frame("dovra2.exe", arguments, process);
}

} // namespace

TEST(ProgramRun, FirstStartWritesEveryKeyAndThePlacementAtExit)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program(" -ini \"" + ini + "\"", process);
    ASSERT_NE(frame, nullptr);
    char title[64] = {};
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "dovra2");
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::string text = read_file(ini);
    ASSERT_NE(text.find("[dovra\\Option]"), std::string::npos) << text;
    // Every defined key reached the file (the store writes them in key order).
    for (const dovra::setting_key& key : dovra::settings_key_table())
        EXPECT_NE(text.find("\n" + std::string(key.name) + "="), std::string::npos) << key.name;
    EXPECT_EQ(dovra::settings_key_table().size(), 55u);
    EXPECT_NE(text.find("\nInsertMode=0"), std::string::npos);
    EXPECT_NE(text.find("\nWinWidth=640"), std::string::npos) << text;
    EXPECT_NE(text.find("\nWinHeight=480"), std::string::npos) << text;
}

TEST(ProgramRun, TheScriptNameAndArgumentsSurviveARun)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    testing_support::write_file(ini, "[dovra\\Option]\r\nScriptName=C:\\scripts\\a.lua\r\nScriptArg=x  y\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program(" -ini \"" + ini + "\"", process);
    ASSERT_NE(frame, nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string text = read_file(ini);
    EXPECT_NE(text.find("\nScriptName=C:\\scripts\\a.lua\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nScriptArg=x  y\r\n"), std::string::npos) << text;
}

namespace {

// The frames of every running instance whose title names a file of the folder.
struct frames_in_folder {
    std::string folder;
    std::vector<HWND> frames;
    std::vector<std::string> titles;
};

BOOL CALLBACK collect_frame(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<frames_in_folder*>(param);
    char name[64] = {}, title[512] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (std::string(name) == "dovra#MainFrame" && std::string(title).find(search->folder) != std::string::npos &&
        FindWindowExA(window, nullptr, "dovra#Control", nullptr)) {
        search->frames.push_back(window);
        search->titles.push_back(title);
    }
    return TRUE;
}

frames_in_folder find_frames(const std::string& folder)
{
    frames_in_folder search = {folder, {}, {}};
    EnumWindows(collect_frame, reinterpret_cast<LPARAM>(&search));
    return search;
}

// Closes every instance that shows a file of the folder, and ends those that do
// not go within the time: a failing test leaves no process behind.
void close_instances(const std::string& folder)
{
    std::vector<HANDLE> processes;
    for (HWND frame : find_frames(folder).frames) {
        DWORD id = 0;
        GetWindowThreadProcessId(frame, &id);
        if (HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id))
            processes.push_back(p);
        PostMessageA(frame, WM_CLOSE, 0, 0);
    }
    for (HANDLE p : processes) {
        if (WaitForSingleObject(p, 30000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "an instance did not close";
            TerminateProcess(p, 1);
        }
        CloseHandle(p);
    }
}

} // namespace

TEST(ProgramRun, SeveralFilesOpenInAChainOfProcessesSharingOneIni)
{
    temp_dir dir;
    std::string ini = dir.file("shared.ini");
    std::vector<std::string> files = {dir.file("one.bin"), dir.file("two.bin"), dir.file("three.bin")};
    for (const std::string& f : files)
        testing_support::write_file(f, "data of " + f);
    std::string arguments = " -read -noauto -ini \"" + ini + "\"";
    for (const std::string& f : files)
        arguments += " \"" + f + "\"";
    PROCESS_INFORMATION process = {};
    HWND first = start_program(arguments, process);
    EXPECT_NE(first, nullptr);

    frames_in_folder found;
    for (int i = 0; i < 600 && found.frames.size() < files.size(); ++i) {
        Sleep(50);
        found = find_frames(dir.path());
    }
    std::vector<std::string> titles = found.titles;
    std::sort(titles.begin(), titles.end());
    std::vector<std::string> expected;
    for (const std::string& f : files)
        expected.push_back(f + " - dovra");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);

    close_instances(dir.path());
    if (process.hProcess) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Every instance wrote the one settings file given first.
    std::string text = read_file(ini);
    EXPECT_NE(text.find("[dovra\\Option]"), std::string::npos) << text;
    EXPECT_TRUE(find_frames(dir.path()).frames.empty());
}

using testing_support::press_in;
using testing_support::text_of;
using testing_support::wait_closed;
using testing_support::wait_dialog;

// Another process drives the tools as a user would: the CRC tool, the sum and hash
// report and a fill, then saves and closes; the fill's choices are in the ini.
TEST(ProgramRun, ToolsFromTheMenuAndTheFillSettingsAtExit)
{
    temp_dir dir;
    std::string ini = dir.file("tools.ini");
    std::string file = dir.file("digits.bin");
    testing_support::write_file(file, "123456789");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program(" -noauto -ini \"" + ini + "\" \"" + file + "\"", process);
    ASSERT_NE(frame, nullptr);
    HWND box = wait_dialog(process.dwProcessId); // open read-only?
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(wait_closed(box));

    // CRC-32 over the whole data.
    PostMessageA(frame, WM_COMMAND, 57642 /* select all */, 0);
    PostMessageA(frame, WM_COMMAND, 32794, 0);
    HWND crc = wait_dialog(process.dwProcessId);
    ASSERT_NE(crc, nullptr);
    HWND type = GetDlgItem(crc, 1009);
    SendMessageA(type, CB_SETCURSEL, 7, 0);
    SendMessageA(crc, WM_COMMAND, MAKEWPARAM(1009, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type));
    SendMessageA(crc, WM_COMMAND, MAKEWPARAM(1021, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(crc, 1021)));
    std::string crc_text = testing_support::terminal_text(crc, 1019);
    EXPECT_NE(crc_text.find("CRC = 0xcbf43926"), std::string::npos) << crc_text;
    PostMessageA(crc, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_closed(crc));

    // The sum and hash report of the same bytes.
    PostMessageA(frame, WM_COMMAND, 32788, 0);
    HWND report = wait_dialog(process.dwProcessId);
    ASSERT_NE(report, nullptr);
    std::string text = text_of(report, 1030);
    EXPECT_NE(text.find("\tSUM: 000001DD(H), 477(D)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MD5:\r\n\t25f9e794323b453885f5181f1b624d0b\r\n"), std::string::npos) << text;
    press_in(report, IDOK);
    ASSERT_TRUE(wait_closed(report));

    // Fill the selection with bytes counting up from 0x30, save, close.
    PostMessageA(frame, WM_COMMAND, 32784, 0);
    HWND fill = wait_dialog(process.dwProcessId);
    ASSERT_NE(fill, nullptr);
    SendMessageA(GetDlgItem(fill, 1036), BM_CLICK, 0, 0);
    SetDlgItemTextA(fill, 1020, "30");
    press_in(fill, IDOK);
    ASSERT_TRUE(wait_closed(fill));
    PostMessageA(frame, WM_COMMAND, 57603 /* save */, 0);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    EXPECT_EQ(read_file(file), "012345678");
    std::string settings = read_file(ini);
    for (const char* line : {"\nFillStartAddress=0", "\nFillEndAddress=8", "\nFillData=48", "\nFillType=2"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << "\n" << settings;
}

using testing_support::close_program;
using testing_support::compare_message;
using testing_support::compare_figures;

// Two real programs compare across processes in chunks of 1 MiB: a 16 MiB file
// against a 4 MiB one gives the small one's runs plus one run for the 12 MiB it
// lacks, in either direction; a shorter side whose length is a whole number of
// chunks still learns that the other goes on.
TEST(ProgramRun, TwoProgramsCompareTheirFiles)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    struct pair_case {
        std::string first, second;
        std::string first_says, second_says;
    } cases[] = {
        {std::string(16 << 20, '\0'), std::string(4 << 20, '\0'), compare_figures(3, (12 << 20) + 2), compare_figures(2, 2)},
        {std::string(1 << 20, 'x'), std::string(2 << 20, 'x'), compare_figures(1, 0), compare_figures(1, 1 << 20)},
    };
    cases[0].first[100] = 1;
    cases[0].first[0x200000] = 2;
    for (pair_case& c : cases) {
        std::string a = dir.file("a.bin"), b = dir.file("b.bin");
        testing_support::write_file(a, c.first);
        testing_support::write_file(b, c.second);
        PROCESS_INFORMATION pa = {}, pb = {};
        HWND fa = testing_support::start_program_on("dovra2.exe", " -ini \"" + ini + "\" -read", a, pa);
        HWND fb = testing_support::start_program_on("dovra2.exe", " -ini \"" + ini + "\" -read", b, pb);
        ASSERT_TRUE(fa && fb);
        EXPECT_EQ(compare_message(fa, pa), c.first_says);
        EXPECT_EQ(compare_message(fb, pb), c.second_says);
        close_program(fa, pa);
        close_program(fb, pb);
    }
}

// After a comparison two real programs scroll together, a key in either one
// moving both, until Escape.
TEST(ProgramRun, ComparedProgramsScrollTogether)
{
    testing_support::expect_compared_programs_scroll_together("dovra2.exe", "dovra2.exe");
}

// The Options sheet as a user meets it: a changed page applies on OK and its values
// are in the ini file after the program ends, the untouched pages' values too.
TEST(ProgramRun, OptionsReachTheIniAtExit)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program(" -ini \"" + ini + "\"", process);
    ASSERT_NE(frame, nullptr);
    PostMessageA(frame, WM_COMMAND, 32771, 0);
    HWND sheet = wait_dialog(process.dwProcessId);
    ASSERT_NE(sheet, nullptr);
    HWND page = FindWindowExA(sheet, nullptr, "#32770", nullptr);
    for (int i = 0; i < 1500 && !page; ++i) {
        Sleep(20);
        page = FindWindowExA(sheet, nullptr, "#32770", nullptr);
    }
    ASSERT_NE(page, nullptr);
    SetDlgItemTextA(page, 1920, "8"); // group size on the first page
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(wait_closed(sheet));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string text = read_file(ini);
    for (const char* line : {"\nDataWidth=8", "\nColumn=16", "\nPlugin=", "\nDirStruct=", "\nDirLua=", "\nDirPlugin="})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(ProgramRun, TheViewShowsWhatAScriptWrote)
{
    temp_dir dir;
    std::string ini = dir.file("settings.ini");
    std::string script = dir.file("slot.lua");
    testing_support::write_file(script, "dovra.set(dovra.get_cur(), 'SLOT')\n");
    testing_support::write_file(ini, "[dovra\\Option]\r\nWinWidth=900\r\nWinHeight=900\r\nLuaScripts=" +
                                         testing_support::ten_slots(script) + "\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_on_letters("dovra2.exe", " -ini \"" + ini + "\"", dir.file("d.bin"),
                                                           process);
    ASSERT_NE(frame, nullptr);
    HWND view = testing_support::view_in(frame);
    PostMessageA(frame, WM_COMMAND, 32774, 0); // the Command pane
    HWND console = testing_support::child_of_class(frame, "term#Control");
    EXPECT_NE(console, nullptr);
    testing_support::hold_still_for_capture(frame, console);
    // Ctrl+1: the slot writes at the cursor.
    testing_support::expect_view_follows(view, [&] { PostMessageA(frame, WM_COMMAND, 32807, 0); }, "slot script");
    // The console, typed into like a user: set writes, ins and del move the bytes
    // behind, set_mark colours them.
    const char* lines[] = {"exe dovra.set(0x14,\"ABCD\")\r", "exe dovra.ins(0x21,\"xyz\")\r", "exe dovra.del(0x32,5)\r",
                           "exe dovra.set_mark(0x3A,3,0xFF0000,0x00FF00)\r"};
    for (const char* line : lines) {
        testing_support::expect_view_follows(
            view,
            [&] {
                EXPECT_TRUE(testing_support::wait_console_prompt(console))
                    << testing_support::terminal_text(console);
                testing_support::type_into(console, line);
            },
            line);
    }
    testing_support::close_program_discarding(frame, process);
}

// Two windows on one ini file closed at the same moment: the file keeps every key
// with its value, whichever program wrote last.
TEST(ProgramRun, TwoProgramsClosingTogetherKeepEverySetting)
{
    testing_support::expect_settings_survive_closing_together("dovra2.exe", "dovra2.exe", 20);
}

// Saves of the marked ranges keep every edit: a mark at the append position, a close
// after a save of the marks alone, a close from another program while the save asks.
TEST(ProgramRun, MarkedSavesKeepEveryEdit)
{
    testing_support::expect_marked_saves_keep_every_edit("dovra2.exe");
}

// A close from another program while the load asks is refused: nothing runs over
// the view that is loading.
TEST(ProgramRun, ACloseWhileTheLoadAsksWaitsForTheAnswers)
{
    testing_support::expect_close_waits_for_load_questions("dovra2.exe");
}

// Scripts that flood the console, stopped runs whose finalizers write or read
// without end: the editor keeps answering and the console stays the user's.
TEST(ProgramRun, TheConsoleOutlivesItsScripts)
{
    const UINT slots[] = {32806, 32807, 32808, 32809, 32812, 32813, 32814, 32815, 32816};
    testing_support::expect_console_outlives_its_scripts({"dovra2.exe", "", 32774, slots});
}

// A script stopped while its finalizer loops on calls into the editor or the
// outside world is given up, and its calls do nothing from the stop on.
TEST(ProgramRun, AStoppedScriptReachesNothing)
{
    testing_support::expect_stopped_scripts_reach_nothing("dovra2.exe", "", 32774 /* the Command pane */);
}

// Calls of io and os: a wrong argument is told as Lua tells it; after a stop,
// none of them reaches a file, a command or the environment.
TEST(ProgramRun, IoAndOsCallsAreRefusedAfterAStop)
{
    testing_support::expect_io_calls_as_in_lua_and_refused_after_a_stop("dovra2.exe", "", 32774 /* the Command pane */);
}

// Commands typed ahead in the Command pane show whole after the prompts that take
// them, not split around the output before.
TEST(ProgramRun, CommandsTypedAheadShowWholeAfterTheirPrompts)
{
    testing_support::expect_typed_ahead_commands_show_whole("dovra2.exe", "", 32774 /* the Command pane */);
}

// An image given on the command line larger than the 1 MiB buffer loads whole; one
// with a record beyond the buffer says so.
TEST(ProgramRun, GuessedImagesLoadWholeOrSayWhatWasLeftOut)
{
    testing_support::expect_guessed_images_load_whole({"dovra2.exe", "", 32807 /* Ctrl+1 */});
}

// An image that starts at 0 leaves the cursor there, on the first range.
TEST(ProgramRun, AnImageFromZeroKeepsTheCursorThere)
{
    testing_support::expect_an_image_from_zero_keeps_the_cursor_there({"dovra2.exe", "", 32807 /* Ctrl+1 */});
}
