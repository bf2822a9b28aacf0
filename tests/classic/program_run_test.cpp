// The real dovra.exe, started as a user starts it, closed through its window.
#include "app/settings_keys.h"

#include "console_program.h"
#include "image_loads.h"
#include "program_window.h"
#include "stopped_script.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::string run_and_close(const std::string& ini, std::string* title = nullptr)
{
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_frame("dovra.exe", " -ini \"" + ini + "\"", process);
    if (!frame)
        return std::string();
    char text[64] = {};
    GetWindowTextA(frame, text, sizeof text);
    if (title)
        *title = text;
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return testing_support::read_file(ini);
}

} // namespace

TEST(DovraProgramRun, FirstStartWritesItsFiftyNineKeysAndThePaneState)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    std::string title;
    std::string text = run_and_close(ini, &title);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(title, "dovra");
    for (const dovra::setting_key& key : dovra::classic_settings_key_table())
        EXPECT_NE(text.find("\n" + std::string(key.name) + "="), std::string::npos) << key.name;
    EXPECT_NE(text.find("\nShowStruct=3\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nShowCalcBar=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1stPainL=175\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCalc1=15790335\r\n"), std::string::npos) << text;
}

TEST(DovraProgramRun, AStoredModeAndHiddenBarStayAcrossARun)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    testing_support::write_file(ini, "[dovra\\Option]\r\nShowStruct=2\r\nShowCalcBar=0\r\n1stPainL=90\r\n");
    std::string text = run_and_close(ini);
    EXPECT_NE(text.find("\nShowStruct=2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nShowCalcBar=0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1stPainL=90\r\n"), std::string::npos) << text;
}

TEST(DovraProgramRun, DovraPlacesItselfBesideARunningDovra2)
{
    testing_support::temp_dir dir;
    // Small windows, so that one fits beside the other on any screen.
    for (const char* name : {"a.ini", "b.ini"})
        testing_support::write_file(dir.file(name), "[dovra\\Option]\r\nWinWidth=300\r\nWinHeight=200\r\n");
    PROCESS_INFORMATION first = {}, second = {};
    HWND newer = testing_support::start_program_frame("dovra2.exe", " -ini \"" + dir.file("a.ini") + "\"", first);
    ASSERT_NE(newer, nullptr);
    testing_support::wait_window(first.dwProcessId, "dovra#MainFrame", true);
    HWND older = testing_support::start_program_frame("dovra.exe", " -ini \"" + dir.file("b.ini") + "\"", second);
    ASSERT_NE(older, nullptr);
    RECT a, b;
    GetWindowRect(newer, &a);
    GetWindowRect(older, &b);
    // Both would open at 0,0: the second one goes beside the first.
    EXPECT_EQ(b.left, a.right) << a.left << " " << b.left;
    for (PROCESS_INFORMATION* p : {&first, &second}) {
        HWND frame = p == &first ? newer : older;
        PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(p->hProcess, 30000), WAIT_OBJECT_0);
        CloseHandle(p->hThread);
        CloseHandle(p->hProcess);
    }
}

TEST(DovraProgramRun, DovraAndDovra2CompareTheirFiles)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("settings.ini");
    std::string first(16 << 20, '\0'), second(4 << 20, '\0');
    first[100] = 1;
    first[0x200000] = 2;
    std::string a = dir.file("a.bin"), b = dir.file("b.bin");
    testing_support::write_file(a, first);
    testing_support::write_file(b, second);
    PROCESS_INFORMATION pa = {}, pb = {};
    HWND older = testing_support::start_program_on("dovra.exe", " -ini \"" + ini + "\" -read", a, pa);
    HWND newer = testing_support::start_program_on("dovra2.exe", " -ini \"" + ini + "\" -read", b, pb);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(testing_support::compare_message(older, pa), testing_support::compare_figures(3, (12 << 20) + 2));
    EXPECT_EQ(testing_support::compare_message(newer, pb), testing_support::compare_figures(2, 2));
    testing_support::close_program(older, pa);
    testing_support::close_program(newer, pb);
}

namespace {

// Real key input: what the user's keyboard sends to whatever has the focus.
void key(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

void press(WORD vk)
{
    key(vk, false);
    key(vk, true);
}

// Each character as typed text (layout-free).
void type(const std::string& text)
{
    for (char c : text) {
        INPUT in[2] = {};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, in, sizeof in[0]);
    }
}

HWND focus_of(HWND frame)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) ? info.hwndFocus : nullptr;
}

template <class Condition>
bool wait_for(Condition condition)
{
    for (int i = 0; i < 1200; ++i) {
        if (condition())
            return true;
        Sleep(25);
    }
    return condition();
}

// Asked of the window itself: another process's edit box keeps its text to itself.
std::string window_text(HWND window)
{
    char text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return text;
}

BOOL CALLBACK find_bar_box(HWND window, LPARAM param)
{
    char name[32] = {}, parent[32] = {};
    GetClassNameA(window, name, sizeof name);
    GetClassNameA(GetParent(window), parent, sizeof parent);
    if (std::string(name) == "Edit" && std::string(parent) == "ComboBox") {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TEST(DovraProgramRun, AfterTheBarsMessageBoxTypingGoesOnInTheBarNotIntoTheData)
{
    struct {
        const char* line;
        const char* box_after; // typed on after the message box: "12"
    } rows[] = {
        {"1+*", "1+*12"},  // the calculation fails: the line stays
        {"# fe fe", "12"}, // no match: the line was done, the box cleared
    };
    for (const auto& r : rows) {
        testing_support::temp_dir dir;
        std::string ini = dir.file("dovra.ini"), data = dir.file("image.bin");
        const std::string bytes(0x400, '\x11');
        testing_support::write_file(data, bytes);
        PROCESS_INFORMATION process = {};
        HWND frame = testing_support::start_program_frame("dovra.exe", " -ini \"" + ini + "\" \"" + data + "\"", process);
        ASSERT_NE(frame, nullptr) << r.line;
        // "Open read-only?" No: the image is edited in memory.
        HWND question = testing_support::wait_dialog(process.dwProcessId);
        ASSERT_NE(question, nullptr) << r.line;
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        ASSERT_TRUE(wait_for([&] { return window_text(frame).find(data) != std::string::npos; })) << r.line;
        HWND box = nullptr;
        EnumChildWindows(frame, find_bar_box, reinterpret_cast<LPARAM>(&box));
        ASSERT_NE(box, nullptr);
        SetForegroundWindow(frame);
        ASSERT_TRUE(wait_for([&] { return GetForegroundWindow() == frame && focus_of(frame) != nullptr; }));
        // Ctrl+Tab from the view into the bar, then the line and Enter.
        key(VK_CONTROL, false);
        press(VK_TAB);
        key(VK_CONTROL, true);
        EXPECT_TRUE(wait_for([&] { return focus_of(frame) == box; })) << r.line;
        type(r.line);
        EXPECT_TRUE(wait_for([&] { return window_text(box) == r.line; })) << r.line;
        press(VK_RETURN);
        HWND message = testing_support::wait_dialog(process.dwProcessId);
        ASSERT_NE(message, nullptr) << r.line;
        // Closed with Enter, as users do.
        EXPECT_TRUE(wait_for([&] { return GetForegroundWindow() == message; })) << r.line;
        press(VK_RETURN);
        EXPECT_TRUE(testing_support::wait_closed(message)) << r.line;
        // The focus may pass another window while it comes back: where it settles counts.
        EXPECT_TRUE(wait_for([&] { return focus_of(frame) == box; })) << r.line << ": focus on " << focus_of(frame);
        type("12");
        EXPECT_TRUE(wait_for([&] { return window_text(box) == r.box_after; }))
            << r.line << ": \"" << window_text(box) << "\"";
        // The data is as it was: closing asks nothing.
        PostMessageA(frame, WM_CLOSE, 0, 0);
        bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
        EXPECT_TRUE(ended) << r.line << ": the data changed";
        if (!ended) {
            HWND ask = testing_support::wait_dialog(process.dwProcessId);
            if (ask)
                PostMessageA(ask, WM_COMMAND, IDNO, 0);
            WaitForSingleObject(process.hProcess, 30000);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_EQ(testing_support::read_file(data), bytes) << r.line;
    }
}

TEST(DovraProgramRun, DovraAndDovra2ScrollTogetherAfterComparing)
{
    testing_support::expect_compared_programs_scroll_together("dovra.exe", "dovra2.exe");
}

TEST(DovraProgramRun, TheViewShowsWhatAScriptWrote)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("dovra.ini");
    std::string f10 = dir.file("f10.lua"), slot = dir.file("slot.lua");
    testing_support::write_file(f10, "dovra.set(0x20, 'F10!') dovra.del(0x31) dovra.set_mark(0x38, 2)\n");
    testing_support::write_file(slot, "dovra.set(dovra.get_cur(), 'SLOT')\n");
    // Pane mode 2: the Lua console is the second pane. F10 runs the script named here.
    testing_support::write_file(ini, "[dovra\\Option]\r\nWinWidth=900\r\nWinHeight=900\r\nShowStruct=2\r\n"
                                     "ScriptName=" + f10 + "\r\nLuaScripts=" +
                                         testing_support::ten_slots(slot) + "\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_on_letters("dovra.exe", " -ini \"" + ini + "\"", dir.file("d.bin"),
                                                           process);
    ASSERT_NE(frame, nullptr);
    HWND view = testing_support::view_in(frame);
    HWND console = testing_support::child_of_class(frame, "term#Control");
    EXPECT_NE(console, nullptr);
    testing_support::hold_still_for_capture(frame, console);
    // F10 typed in the view goes through the frame's keys.
    testing_support::expect_view_follows(view, [&] { PostMessageA(view, WM_KEYDOWN, VK_F10, 1); }, "F10");
    testing_support::expect_view_follows(view, [&] { PostMessageA(frame, WM_COMMAND, 32828 + 1, 0); }, "slot script");
    testing_support::expect_view_follows(
        view,
        [&] {
            EXPECT_TRUE(testing_support::wait_console_prompt(console));
            testing_support::type_into(console, "exe dovra.ins(0x41,\"xyz\")\r");
        },
        "console");
    testing_support::close_program_discarding(frame, process);
}

// The first steps of the manual: a buffer of 256 MiB and a firmware image linked at
// 0x08000000. Whether the loaded ranges become marks or highlights, both programs
// show the image, not the 128 MiB of fill before it, and say nothing more.
TEST(DovraProgramRun, AnImageLoadShowsItsDataInBothPrograms)
{
    testing_support::temp_dir dir;
    const std::string ini = dir.file("settings.ini"), image = dir.file("firmware.mot");
    testing_support::write_file(image, "S315080000004649524D574152452D41542D30383030CE\r\n"
                                       "S30B080010005345434F4E4420\r\n"
                                       "S70508000000F2\r\n");
    for (const char* program : {"dovra2.exe", "dovra.exe"}) {
        for (int mark : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(program) + (mark == IDYES ? ", marked" : ", highlighted"));
            PROCESS_INFORMATION process = {};
            HWND frame = testing_support::start_program_frame(
                program, " -ini \"" + ini + "\" -size 0x10000000 \"" + image + "\"", process);
            ASSERT_TRUE(frame);
            for (int answer : {IDNO /* read-only? */, mark}) {
                HWND box = testing_support::wait_dialog(process.dwProcessId);
                ASSERT_TRUE(box);
                testing_support::press_in(box, answer);
                ASSERT_TRUE(testing_support::wait_closed(box));
            }
            // Read through the program's message loop, after the load.
            const unsigned top = testing_support::top_row_address(frame);
            EXPECT_LE(top, 0x08000000u);
            EXPECT_LT(0x08000000u - top, 0x400u) << std::hex << top;
            EXPECT_FALSE(testing_support::find_window(process.dwProcessId, "#32770", true));
            testing_support::close_program(frame, process);
        }
    }
}

// The older program beside the newer one on one ini file, both closed at the same
// moment: the file keeps every key of both with its value.
TEST(DovraProgramRun, ClosingTogetherWithTheNewerProgramKeepsEverySetting)
{
    testing_support::expect_settings_survive_closing_together("dovra.exe", "dovra2.exe", 10);
}

// Saves of the marked ranges keep every edit: a mark at the append position, a close
// after a save of the marks alone, a close from another program while the save asks.
TEST(DovraProgramRun, MarkedSavesKeepEveryEdit)
{
    testing_support::expect_marked_saves_keep_every_edit("dovra.exe");
}

// A close from another program while the load asks is refused: nothing runs over
// the view that is loading.
TEST(DovraProgramRun, ACloseWhileTheLoadAsksWaitsForTheAnswers)
{
    testing_support::expect_close_waits_for_load_questions("dovra.exe");
}

// Scripts that flood the console, stopped runs whose finalizers write or read
// without end: the editor keeps answering and the console stays the user's.
TEST(DovraProgramRun, TheConsoleOutlivesItsScripts)
{
    // Pane mode 2: the Lua console is the second pane.
    const UINT slots[] = {32828, 32829, 32830, 32831, 32832, 32833, 32834, 32835, 32836};
    testing_support::expect_console_outlives_its_scripts({"dovra.exe", "ShowStruct=2\r\n", 0, slots});
}

// A script stopped while its finalizer loops on calls into the editor or the
// outside world is given up, and its calls do nothing from the stop on.
TEST(DovraProgramRun, AStoppedScriptReachesNothing)
{
    // Pane mode 2: the Lua console is the second pane.
    testing_support::expect_stopped_scripts_reach_nothing("dovra.exe", "ShowStruct=2\r\n", 0);
}

// Calls of io and os: a wrong argument is told as Lua tells it; after a stop,
// none of them reaches a file, a command or the environment.
TEST(DovraProgramRun, IoAndOsCallsAreRefusedAfterAStop)
{
    // Pane mode 2: the Lua console is the second pane.
    testing_support::expect_io_calls_as_in_lua_and_refused_after_a_stop("dovra.exe", "ShowStruct=2\r\n", 0);
}

// Commands typed ahead in the Lua console show whole after the prompts that take
// them, not split around the output before.
TEST(DovraProgramRun, CommandsTypedAheadShowWholeAfterTheirPrompts)
{
    // Pane mode 2: the Lua console is the second pane.
    testing_support::expect_typed_ahead_commands_show_whole("dovra.exe", "ShowStruct=2\r\n", 0);
}

// An image given on the command line larger than the 1 MiB buffer loads whole; one
// with a record beyond the buffer says so.
TEST(DovraProgramRun, GuessedImagesLoadWholeOrSayWhatWasLeftOut)
{
    // Pane mode 2: the Lua console, which runs the script slots, is the second pane.
    testing_support::expect_guessed_images_load_whole({"dovra.exe", "ShowStruct=2\r\n", 32828 + 1});
}

// An image that starts at 0 leaves the cursor there, on the first range.
TEST(DovraProgramRun, AnImageFromZeroKeepsTheCursorThere)
{
    testing_support::expect_an_image_from_zero_keeps_the_cursor_there({"dovra.exe", "ShowStruct=2\r\n", 32828 + 1});
}
