// The Command pane in the real frame: showing and focusing it, console commands
// against the view, the script slots, and what the frame stores of the request.
#include "main_frame_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "app_test_util.h"

#include "app/script_slots.h"
#include "misc/win32_util.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "script/console_line.h"
#include "script/script_binding.h"
#include "script/script_request.h"

namespace {

// A library for scripts that hold on where no stop reaches them: held.released()
// tells whether the test lets them go on (and notes that a script asked).
std::atomic<bool> g_released{false};
std::atomic<bool> g_asked{false};
std::atomic<bool> g_finished{false};

int held_released(lua_State* L)
{
    g_asked = true;
    Sleep(1);
    lua_pushboolean(L, g_released.load());
    return 1;
}

std::atomic<unsigned> g_count{0};

int held_count(lua_State*)
{
    ++g_count;
    return 0;
}

int held_finished(lua_State*)
{
    g_finished = true;
    return 0;
}

// held.beat(): counts the rounds of a script's loop, so that a test can wait until
// it went round again.
std::atomic<unsigned> g_beats{0};

int held_beat(lua_State*)
{
    ++g_beats;
    Sleep(0);
    return 0;
}

// The windows of a dialog's class that belong to this process.
int dialogs_of_process()
{
    struct count_dialogs {
        static BOOL CALLBACK each(HWND window, LPARAM param)
        {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (lstrcmpA(name, "#32770") == 0 && process == GetCurrentProcessId() && IsWindowVisible(window))
                ++*reinterpret_cast<int*>(param);
            return TRUE;
        }
    };
    int n = 0;
    EnumWindows(&count_dialogs::each, reinterpret_cast<LPARAM>(&n));
    return n;
}

const luaL_Reg held_functions[] = {{"released", held_released}, {"finished", held_finished},
                                   {"count", held_count}, {"beat", held_beat}, {nullptr, nullptr}};

class CommandPaneTest : public MainFrameTest {
protected:
    void open_data()
    {
        testing_support::write_file(dir.file("d.bin"), std::string(0x400, '\0'));
        open({dir.file("d.bin")});
    }
    template <typename F>
    bool wait_for(F done)
    {
        for (int i = 0; i < 3000 && !done(); ++i) {
            app.PumpWaitingMessages();
            Sleep(10);
        }
        return done();
    }
    tarno::mfc::term_wnd::CLuaWndEx& console() { return frame->m_wndPaneLua.Console(); }
    void type(const std::string& text)
    {
        for (char c : text)
            console().SendMessage(WM_CHAR, static_cast<unsigned char>(c));
    }
    unsigned cursor() { return view().GetCursorPos(); }
    // A key typed at `at` through the view's message loop, then Save: what the file
    // holds after.
    std::string type_and_save(unsigned at, char key)
    {
        view().SetCursorPos(at, false);
        view().PostMessage(WM_CHAR, key);
        app.PumpWaitingMessages();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        return testing_support::read_file(dir.file("d.bin"));
    }
    std::string screen()
    {
        std::string all;
        for (int r = 0; r < console().Emulator().rows(); ++r) {
            std::u16string t = console().Emulator().row_text(r);
            all += std::string(t.begin(), t.end()) + "\n";
        }
        return all;
    }
    // How often the console's screen shows text.
    int shown(const std::u16string& text)
    {
        int n = 0;
        for (int r = 0; r < console().Emulator().rows(); ++r)
            if (console().Emulator().row_text(r).find(text) != std::u16string::npos) ++n;
        return n;
    }
    tarno::script::script_request held_request(const char* code)
    {
        tarno::script::script_request request = tarno::script::shared_script_request;
        request.script_path.clear();
        request.code_text = code;
        request.modules.push_back({"held", held_functions});
        return request;
    }
    bool checked(UINT id)
    {
        struct check_ui : CCmdUI {
            int check = 0;
            void SetCheck(int c) override { check = c; }
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, false);
        return ui.check != 0;
    }
};

} // namespace

TEST_F(CommandPaneTest, NextAndPreviousPaneKeysAndTheViewMenuCommand)
{
    open_data();
    EXPECT_FALSE(frame->m_wndPaneLua.IsWindowVisible()); // behind the other panes at first
    EXPECT_FALSE(checked(ID_PANE_LUA));
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_TRUE(frame->m_wndPaneLua.IsWindowVisible());
    EXPECT_EQ(GetFocus(), console().GetSafeHwnd());
    EXPECT_TRUE(checked(ID_PANE_LUA));
    RECT pane, viewr;
    frame->m_wndPaneLua.GetWindowRect(&pane);
    view().GetWindowRect(&viewr);
    EXPECT_LE(viewr.bottom, pane.top); // the pane sits below the view
    frame->SendMessage(WM_COMMAND, ID_PREV_PANE);
    EXPECT_EQ(GetFocus(), view().GetSafeHwnd());
    frame->SendMessage(WM_COMMAND, ID_PANE_LUA);
    EXPECT_FALSE(frame->m_wndPaneLua.IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_PANE_LUA);
    EXPECT_TRUE(frame->m_wndPaneLua.IsWindowVisible());
}

TEST_F(CommandPaneTest, ConsoleCommandsMoveTheViewAndKeepTheScriptName)
{
    tarno::registory::settings_lookup("ScriptName").SetString("C:\\keep.lua");
    tarno::registory::settings_lookup("ScriptArg").SetString("a b");
    open_data();
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    type("j 100\r");
    EXPECT_TRUE(wait_for([&] { return cursor() == 0x100 && !console().ScriptRunning(); }));
    type("+ 10\r");
    EXPECT_TRUE(wait_for([&] { return cursor() == 0x110; }));
    EXPECT_EQ(tarno::script::shared_script_request.script_path, "C:\\keep.lua");
    close_frame();
    EXPECT_EQ(tarno::registory::settings_lookup("ScriptName").GetString(), "C:\\keep.lua");
    EXPECT_EQ(tarno::registory::settings_lookup("ScriptArg").GetString(), "a b");
    tarno::script::console_history_clear();
}

TEST_F(CommandPaneTest, ClipboardAndEditKeysInTheConsoleLeaveTheViewsDataAlone)
{
    open_data();
    view().SetCursorPos(0x10, false);
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    // The console's text: its prompt and the loader's detect line, in whichever
    // order their threads wrote them; the prompt is there once the selection holds it.
    std::string selected;
    ASSERT_TRUE(wait_for([&] {
        console().SendMessage(WM_COMMAND, ID_TERM_SELECT_ALL);
        selected = console().Emulator().selected_text();
        return selected.find("> ") != std::string::npos;
    })) << selected;
    ASSERT_TRUE(OpenClipboard(frame->m_hWnd));
    EmptyClipboard();
    CloseClipboard();
    BYTE saved[256];
    GetKeyboardState(saved);
    struct Case {
        BYTE key;
        bool ctrl, shift, alt;
    } cases[] = {
        {'C', true, false, false},      {VK_INSERT, true, false, false}, {'X', true, false, false},
        {VK_DELETE, false, true, false}, {'Z', true, false, false},       {VK_BACK, false, false, true},
        {'V', true, false, false},      {VK_INSERT, false, true, false},
    };
    tarno::xdata::XDtBase& data = *view().m_data;
    unsigned size = data.GetSize();
    for (const Case& c : cases) {
        BYTE state[256] = {};
        state[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        state[VK_SHIFT] = c.shift ? 0x80 : 0;
        state[VK_MENU] = c.alt ? 0x80 : 0;
        SetKeyboardState(state);
        MSG m = {console().m_hWnd, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
        EXPECT_TRUE(app.PreTranslateMessage(&m)) << int(c.key);
    }
    SetKeyboardState(saved);
    EXPECT_EQ(data.GetSize(), size); // no cut, paste or undo reached the view
    EXPECT_EQ(view().GetCursorPos(), 0x10u);
    // Ctrl+C copied the console's selection.
    ASSERT_TRUE(OpenClipboard(frame->m_hWnd));
    std::string clip;
    ASSERT_TRUE(tarno::misc::clipboard_get_text(clip));
    EXPECT_EQ(clip, selected);
}

TEST_F(CommandPaneTest, ToolbarFollowsTheConsoleAtIdleAndPutsPromptsInTheStatusBar)
{
    open_data();
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    HWND bar = frame->m_wndPaneLua.ToolBar();
    ASSERT_TRUE(bar);
    auto enabled = [&](UINT id) { return ::SendMessageA(bar, TB_ISBUTTONENABLED, id, 0) != 0; };

    // The states come from the console's update handlers at the frame's idle pass.
    tarno::script::script_request endless;
    endless.code_text = "while true do end";
    console().StartScript(endless, false);
    app.OnIdle(0);
    EXPECT_TRUE(enabled(ID_LUA_STOP));
    EXPECT_FALSE(enabled(ID_LUA_RUN));
    EXPECT_TRUE(enabled(ID_LUA_SETTINGS));
    console().StopScript();
    app.OnIdle(0);
    EXPECT_FALSE(enabled(ID_LUA_STOP));
    EXPECT_TRUE(enabled(ID_LUA_RUN));

    // The button under the pointer puts its prompt in the frame's status bar; the
    // tooltip is the part after the line break.
    const struct {
        UINT id;
        const char* prompt;
        const char* tip;
    } buttons[] = {
        {ID_LUA_SETTINGS, u8"Luaスクリプトの環境を設定します", u8"Luaスクリプトの環境設定"},
        {ID_LUA_CLEAR, u8"表示内容を消去します", u8"表示内容の消去"},
        {ID_LUA_STOP, u8"Luaスクリプトを停止します", u8"Luaスクリプト停止"},
    };
    for (const auto& b : buttons) {
        int index = static_cast<int>(::SendMessageA(bar, TB_COMMANDTOINDEX, b.id, 0));
        RECT button = {};
        ASSERT_TRUE(::SendMessageA(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button))) << b.id;
        ::SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2));
        EXPECT_EQ(std::string(frame->m_wndStatusBar.GetPaneText(0)), sjis(b.prompt)) << b.id;

        NMTTDISPINFOA info = {};
        info.hdr.idFrom = b.id;
        info.hdr.code = TTN_GETDISPINFOA;
        frame->m_wndPaneLua.SendMessage(WM_NOTIFY, b.id, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr) << b.id;
        EXPECT_EQ(std::string(info.lpszText), sjis(b.tip)) << b.id;
    }

    // The console scrolls both ways.
    LONG style = console().GetStyle();
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_HSCROLL);
}

TEST_F(CommandPaneTest, AStopThatCannotEndTheScriptLeavesTheEditorWorking)
{
    answers = {dovra::answer_no}; // not read-only, should it be asked
    open_data();
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    g_released = false;
    g_asked = false;
    // The finalizer runs with hooks off, so no stop reaches its loop.
    console().StartScript(held_request("setmetatable({}, {__gc = function() print('in the finalizer') "
                                       "while not held.released() do end "
                                       "print('zombie') io.write('zombie\\n') io.stderr:write('zombie\\n') "
                                       "held.finished() end}) "
                                       "collectgarbage() while true do end"),
                          true);
    ASSERT_TRUE(wait_for([&] { return g_asked.load(); }));
    // Printed text shows while the script is inside a call, hooks off.
    EXPECT_TRUE(wait_for([&] { return shown(u"in the finalizer") == 1; }));
    frame->m_wndPaneLua.SendMessage(WM_COMMAND, ID_LUA_STOP);
    EXPECT_FALSE(console().ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return shown(u"abandoned") == 1; }));
    // Nothing printed before the abandon is lost, and it comes first.
    auto row_of = [&](const std::u16string& text) {
        for (int r = 0; r < console().Emulator().rows(); ++r)
            if (console().Emulator().row_text(r).find(text) != std::u16string::npos) return r;
        return -1;
    };
    EXPECT_GE(row_of(u"in the finalizer"), 0);
    EXPECT_LT(row_of(u"in the finalizer"), row_of(u"abandoned"));
    // The run's end is told once, then the console prompts again.
    auto prompt_after_end = [&] {
        auto& term = console().Emulator();
        for (int r = 0; r + 1 < term.rows(); ++r)
            if (term.row_text(r) == u"script end." && term.row_text(r + 1).rfind(u">", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(wait_for(prompt_after_end));
    EXPECT_EQ(shown(u"script end."), 1);

    // The view takes a key through the message loop and the save writes it.
    std::string saved = type_and_save(0, '7');
    ASSERT_EQ(saved.size(), 0x400u);
    EXPECT_EQ(saved[0], '\x70');

    // A new run; then the abandoned one goes on. What it writes after the
    // "abandoned" line never shows (not in the new run's output either), and it
    // meets its own stop request at once: its end leaves the new run's stop working.
    console().Clear();
    g_asked = false;
    console().StartScript(held_request("while true do held.released() end"), false);
    ASSERT_TRUE(wait_for([&] { return g_asked.load(); }));
    g_finished = false;
    g_released = true;
    EXPECT_TRUE(wait_for([&] { return g_finished.load(); }));
    console().StopScript();
    EXPECT_FALSE(console().ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return shown(u"interrupted!") == 1; }));
    EXPECT_EQ(shown(u"zombie"), 0);
    EXPECT_EQ(shown(u"abandoned"), 0); // the new run ended at its stop
}

// The loader reports the format it detected on the UI thread, which also drains
// the console: a drop while a script floods the console loads and returns.
TEST_F(CommandPaneTest, ADropWhileAScriptFloodsTheConsoleLoadsAndReturns)
{
    answers = {dovra::answer_no, dovra::answer_no, dovra::answer_no, dovra::answer_no};
    open({"-ini", ini});
    const std::string image = dir.file("image.mot");
    testing_support::write_file(image, "S107000041424344EE\r\nS9030000FC\r\n");
    console().StartScript(held_request("while true do print(string.rep('y', 200)) held.count() end"), true);
    ASSERT_TRUE(wait_for([&] { return shown(u"yyyy") > 0; }));
    // Without this thread taking output the script is soon held back: its count
    // stays.
    unsigned last = g_count;
    for (DWORD start = GetTickCount(), still = GetTickCount(); GetTickCount() - start < 10000;) {
        Sleep(20);
        if (g_count != last) {
            last = g_count;
            still = GetTickCount();
        } else if (GetTickCount() - still >= 200) {
            break;
        }
    }
    view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({image})));
    EXPECT_EQ(view().File().path, image);
    const tarno::xdata::XDtBase& d = *view().m_data;
    ASSERT_GE(d.GetSize(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.GetData()), 4), "ABCD");
    console().StopScript();
    EXPECT_FALSE(console().ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return shown(u"script end.") == 1; }));
}

// A finalizer runs with the stop hook off, so a Stop cannot end its loop; once the
// stop is asked, every call it makes into the editor or the outside world fails
// with "interrupted!" and does nothing. A loop that catches the error goes on and
// is abandoned; the user's typing then stays, the undo journal stops growing, no
// command starts, no box shows and the environment stays. A loop that does not catch it
// ends at the stop.
TEST_F(CommandPaneTest, AStoppedRunReachesNeitherTheEditorNorTheOutsideWorld)
{
    answers = {dovra::answer_no}; // not read-only, should it be asked
    open_data();
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    const std::string count = dir.file("count.txt");
    auto lines_in = [&] {
        std::string text = testing_support::read_file(count);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    tarno::xdata::XDtEdit& data = view().m_memory;
    auto journal = [&] { return data.GetUndoHistory().last_serial(); };
    auto environment = [] {
        char value[64] = {};
        GetEnvironmentVariableA("DOVRA_ZOMBIE", value, sizeof value);
        return std::string(value);
    };
    unsigned char typed = 0;
    g_released = false;
    // The abandoned loops end with the test, however it ends.
    struct release_at_end {
        ~release_at_end() { g_released = true; }
    } release;
    struct Case {
        const char* what;
        std::string loop;                    // one round of the finalizer's loop
        std::function<bool()> started;       // the loop acted before the stop
        bool abandoned;
    } cases[] = {
        {"dovra.set, caught", "pcall(dovra.set, 1, 0x41)", [&] { return data.GetData()[1] == 0x41; }, true},
        {"dovra.set and get, marks", "pcall(dovra.set, 1, 0x41) pcall(dovra.get, 1) pcall(dovra.set_mark, 1, 1)",
         [&] { return data.GetData()[1] == 0x41; }, true},
        {"dovra.set, uncaught", "dovra.set(1, 0x41)", [&] { return data.GetData()[1] == 0x41; }, false},
        {"eui.execute", "pcall(eui.execute, [[cmd /c echo x>>\"" + count + "\"]])", [&] { return lines_in() > 0; },
         true},
        {"wui.input", "pcall(wui.input, 'zombie')", [&] { return dialogs_of_process() > 0; }, true},
        {"eui.putenv", "pcall(eui.putenv, 'DOVRA_ZOMBIE=' .. os.clock())", [&] { return environment() != ""; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.SetAt(1, 0, true);
        DeleteFileA(count.c_str());
        SetEnvironmentVariableA("DOVRA_ZOMBIE", nullptr);
        console().Clear();
        g_beats = 0;
        const std::string code = "setmetatable({}, {__gc = function() while not held.released() do " + c.loop +
                                 " held.beat() end end}) collectgarbage() while true do end";
        console().StartScript(held_request(code.c_str()), true);
        ASSERT_TRUE(wait_for(c.started)) << screen();
        frame->m_wndPaneLua.SendMessage(WM_COMMAND, ID_LUA_STOP);
        EXPECT_FALSE(console().ScriptRunning());
        if (!c.abandoned) {
            EXPECT_TRUE(wait_for([&] { return shown(u"interrupted!") == 1; }));
            EXPECT_EQ(shown(u"abandoned"), 0);
            continue;
        }
        EXPECT_TRUE(wait_for([&] { return shown(u"abandoned") == 1; }));
        // The user types at offset 1 while the abandoned loop goes round.
        view().SetCursorPos(1, false);
        view().PostMessage(WM_CHAR, '7');
        app.PumpWaitingMessages();
        typed = data.GetData()[1];
        EXPECT_EQ(typed >> 4, 7);
        const unsigned long long journal_after = journal();
        const int lines_after = lines_in();
        const std::string environment_after = environment();
        const unsigned beats = g_beats;
        EXPECT_TRUE(wait_for([&] { return g_beats > beats + 50; }));
        EXPECT_EQ(data.GetData()[1], typed);
        EXPECT_EQ(journal(), journal_after);
        EXPECT_EQ(lines_in(), lines_after);
        EXPECT_EQ(dialogs_of_process(), 0);
        EXPECT_EQ(environment(), environment_after);
    }

    // The editor works on: a key changes the data, Save writes it, and a new run
    // starts and ends at its stop.
    std::string saved = type_and_save(2, '5');
    ASSERT_EQ(saved.size(), 0x400u);
    EXPECT_EQ(saved[1], static_cast<char>(typed));
    EXPECT_EQ(saved[2], '\x50');
    console().Clear();
    tarno::script::script_request endless;
    endless.code_text = "dovra.set(3,51)while 1 do end";
    endless.modules = tarno::script::shared_script_request.modules;
    console().StartScript(endless, false);
    EXPECT_TRUE(wait_for([&] { return data.GetData()[3] == 0x33; }));
    console().StopScript();
    EXPECT_FALSE(console().ScriptRunning());
    EXPECT_TRUE(wait_for([&] { return shown(u"interrupted!") == 1; })) << screen();
    EXPECT_EQ(shown(u"abandoned"), 0);
}

TEST_F(CommandPaneTest, CtrlDigitRunsItsSlot)
{
    // Slot n moves the cursor to n * 0x10; slot 9's entry is malformed in one case.
    std::string slots;
    for (int n = 0; n < 10; ++n) {
        std::string script = dir.file("slot" + std::to_string(n) + ".lua");
        testing_support::write_file(script, "dovra.set_cur(" + std::to_string(n * 0x10) + " + #arg)\n");
        slots += (n ? "," : "") + script + ";" + (n == 3 ? "x y" : "") + ";No";
    }
    tarno::registory::settings_lookup("LuaScripts").SetString(slots);
    open_data();
    struct Case {
        UINT command;
        unsigned cursor;
    } cases[] = {{32806, 0x00}, {32809, 0x32}, {32812, 0x40}, {32817, 0x90}};
    for (const Case& c : cases) {
        view().SetCursorPos(0x3FF, false);
        frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(wait_for([&] { return cursor() == c.cursor && !console().ScriptRunning(); })) << c.command;
    }
    EXPECT_FALSE(frame->m_wndPaneLua.IsWindowVisible()); // the console is not brought into view
    // Not ten entries: the keys do nothing.
    tarno::registory::settings_lookup("LuaScripts").SetString(slots.substr(0, slots.rfind(',')));
    view().SetCursorPos(0x3FF, false);
    frame->SendMessage(WM_COMMAND, 32806);
    Sleep(200);
    app.PumpWaitingMessages();
    EXPECT_FALSE(console().ScriptRunning());
    EXPECT_EQ(cursor(), 0x3FFu);
}

TEST(ScriptSlots, EntriesOfTheSetting)
{
    const std::string ten = "a.lua;x;No,b.lua;;Yes,c;;other,d;;No,e;;No,f;;No,g;;No,h;;No,i;;No,j.lua;1 2;No";
    struct Case {
        std::string value;
        int slot;
        bool valid;
        std::string script, argument;
        bool confirm;
    } cases[] = {
        {ten, 0, true, "a.lua", "x", false},
        {ten, 1, true, "b.lua", "", true},
        {ten, 2, true, "c", "", true}, // anything but "No" asks first
        {ten, 9, true, "j.lua", "1 2", false},
        {",," + ten + ",", 9, true, "j.lua", "1 2", false}, // runs of commas count as one
        {ten.substr(0, ten.rfind(',')), 0, false, "", "", false},
        {"a;b,b;c;d;e,c;;No,d;;No,e;;No,f;;No,g;;No,h;;No,i;;No,j;;No", 0, false, "", "", false},
        {"a;b,b;c;d;e,c;;No,d;;No,e;;No,f;;No,g;;No,h;;No,i;;No,j;;No", 2, true, "c", "", false},
        {"", 0, false, "", "", false},
    };
    for (const Case& c : cases) {
        dovra::script_slot slot;
        EXPECT_EQ(dovra::script_slot_of(c.value, c.slot, slot), c.valid) << c.value << " " << c.slot;
        if (!c.valid) continue;
        EXPECT_EQ(slot.script, c.script);
        EXPECT_EQ(slot.argument, c.argument);
        EXPECT_EQ(slot.confirm, c.confirm);
    }
    EXPECT_EQ(dovra::script_slot_of_command(32806), 0);
    EXPECT_EQ(dovra::script_slot_of_command(32809), 3);
    EXPECT_EQ(dovra::script_slot_of_command(32810), -1);
    EXPECT_EQ(dovra::script_slot_of_command(32811), -1);
    EXPECT_EQ(dovra::script_slot_of_command(32812), 4);
    EXPECT_EQ(dovra::script_slot_of_command(32817), 9);
}
