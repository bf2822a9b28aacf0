/*
 * Drives the dovra script module through a frame opened on a small data file, running Lua with
 * run_script_on_ui and comparing what it prints. Most cases reopen a sixteen-byte file whose byte
 * at offset i equals i, so results can be checked by offset, and edits are checked through the
 * view's memory and its undo steps. Other tests start script_thread workers against the same view:
 * one checks that a new start ends a running script, and one checks that reads stay whole while
 * the UI thread replaces the data. The last test compares the view's pixels before and after
 * scripted edits.
 */
#include "app/script_view.h"
#include "main_frame_fixture.h"
#include "script_host.h"

#include <cstdio>

namespace {

// The frame open on a small file.
class DovraModuleTest : public MainFrameTest {
protected:
    // Each call overwrites the same data.bin in the test directory, so a test can reopen a fresh
    // copy between cases.
    void open_bytes(const std::string& bytes)
    {
        std::string path = dir.file("data.bin");
        testing_support::write_file(path, bytes);
        // The answer is queued before open, so any question raised while opening is answered
        // before the frame shows the data.
        answers = {dovra::answer_no}; // not read-only, should it be asked
        open({path});
    }
    // Copies the view's whole buffer, so a test can compare it byte for byte with what was
    // written.
    std::string data()
    {
        const auto& m = view().m_memory;
        return std::string(reinterpret_cast<const char*>(m.GetData()), m.GetSize());
    }
    // Byte i holds the value i, so for example get(15) prints 15 and a pattern of bytes 5, 6 and 7
    // is found at offsets 5 to 7.
    std::string sixteen()
    {
        std::string s;
        for (int i = 0; i < 16; ++i)
            s.push_back(static_cast<char>(i));
        return s;
    }
};

struct script_case {
    const char* code;
    const char* expected; // printed output
};

} // namespace

// Trace: set(0,"AB") overwrites two bytes, ins(2,0x143) inserts only the low byte 0x43 (67) and
// makes 17 bytes, and del(3) removes the original byte 2, so size is 16 and offset 3 holds 3
// again.
TEST_F(DovraModuleTest, EditsAreOneUndoStepEach)
{
    open_bytes(sixteen());
    EXPECT_EQ("16,67,3\n",
              run_script_on_ui("dovra.set(0,\"AB\") dovra.ins(2,0x143) dovra.del(3) "
                               "print(dovra.size()..\",\"..dovra.get(2)..\",\"..dovra.get(3))"));
    // Three edits give exactly three undo steps, and undoing all of them must restore the sixteen
    // bytes.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(view().m_memory.Undo());
    EXPECT_EQ(sixteen(), data());
}

TEST_F(DovraModuleTest, ReadingAndEditingCases)
{
    // Each case runs on a freshly reopened file, so edits in one case never affect the next.
    const script_case cases[] = {
        {"dovra.get()", "[string \"dovra.get()\"]:1: Incorrect argument count.\n"},
        {"dovra.get('1')", "[string \"dovra.get('1')\"]:1: Incorrect argument type.\n"},
        {"print(dovra.get(15), dovra.get(16), dovra.get(-1))", "15\t0\t0\n"},
        {"print(#dovra.gets(14,1), #dovra.gets(15,2), dovra.gets(0,3) == '\\1\\2')", "1\t0\ttrue\n"},
        {"print(#dovra.gets(0xFFFFFFFF,2), #dovra.gets(1,0xFFFFFFFF), #dovra.gets(0,16))", "0\t0\t15\n"},
        {"print(dovra.size(1,2,3))", "16\n"},
        // Writing: a number's low byte, a string's bytes with its zero bytes, nothing for "".
        {"dovra.set(0,0x141) dovra.set(1,'') dovra.set(2,'x\\0y') print(dovra.gets(0,5), dovra.get(3))", "A\1xy\t0\n"},
        // Past the end the data grows; what does not fit is refused whole.
        {"dovra.set(17,'Z') print(dovra.size(), dovra.get(16), dovra.get(17))", "18\t0\t90\n"},
        {"print(pcall(dovra.set, 0xFFFFF, 'AB')) print(dovra.size())", "false\tIncorrect operation.\n16\n"},
        {"print(pcall(dovra.ins, 0, string.rep('A', 0x100000))) print(dovra.size())", "false\tIncorrect operation.\n16\n"},
        {"dovra.ins(16,'\\0\\1') print(dovra.size(), dovra.get(17))", "18\t1\n"},
        {"dovra.del(10) print(dovra.size(), dovra.get(10))", "15\t11\n"},
        {"dovra.del(10,0) dovra.del(40,2) print(dovra.size())", "16\n"},
        {"dovra.del(14,0xFFFFFFFF) print(dovra.size())", "14\n"},
        {"print(pcall(dovra.del)) print(pcall(dovra.del,1,2,3))", "false\tIncorrect argument count.\nfalse\tIncorrect argument count.\n"},
        // Numbers: NaN is 0, huge values saturate before the low 32 bits are taken.
        {"print(dovra.get(0/0), dovra.get(2^64+5))", "0\t0\n"},
        // Search: numbers and strings make one pattern, zero bytes included.
        {"print(dovra.find(0, 5, '\\6\\7'))", "true\t5\t7\n"},
        {"print(dovra.find(0, '\\0\\1'))", "true\t0\t1\n"},
        {"print(dovra.find(6, 5, 6))", "false\t0\t0\n"},
        {"print(dovra.find(0, {}))", "false\t0\t0\n"},
        {"print(pcall(dovra.find, 0))", "false\tIncorrect argument count.\n"},
        // Marks.
        {"dovra.set_mark(2,3) dovra.set_mark(2,3) dovra.set_mark(5,0) local m = dovra.get_mark() "
         "print(#m, m[1][1], m[1][2], dovra.del_mark(2,0), dovra.del_mark(2,3), dovra.get_mark())",
         "1\t2\t3\tfalse\ttrue\n"},
        {"print(dovra.get_mark() == nil, select('#', dovra.get_mark()))", "true\t0\n"},
        {"dovra.set_mark(0xFFFFFFF0, 0x100, 1, 2) print(dovra.get_mark()[1][2], dovra.del_mark(0xFFFFFFF0, 0x20))",
         "16\ttrue\n"},
        {"print(pcall(dovra.set_mark, 1, 2, 3))", "false\tIncorrect argument count.\n"},
        // Cursor and selection.
        {"dovra.set_cur(5) print(dovra.get_cur())", "5\n"},
        {"dovra.set_sel(2,3) print(dovra.get_sel()) dovra.set_sel(2,0) print(dovra.get_sel())", "2\t3\n4\t0\n"},
        {"print(dovra.get_page(), dovra.set_page(3))", "0\t0\n"},
        // Struct definitions.
        {"local h = dovra.struct_create('S') print(h, dovra.struct_add_member(h, 'DWORD,,name'), "
         "dovra.struct_add_member(h + 1, 'BYTE,x'), dovra.struct_close(h), dovra.struct_close(h))",
         "1\t1\t0\ttrue\tfalse\n"},
        {"print(pcall(dovra.struct_create, 1))", "false\tIncorrect argument type.\n"},
    };
    // The receiver is set again for every new frame; its definitions are collected across all
    // cases, and only the struct case adds one.
    std::vector<dovra::pending_struct> received;
    for (const script_case& c : cases) {
        open_bytes(sixteen());
        frame->m_struct_receiver = [&](const dovra::pending_struct& def) {
            received.push_back(def);
            return true;
        };
        EXPECT_EQ(c.expected, run_script_on_ui(c.code)) << c.code;
        close_frame();
    }
    // Only the first close hands the definition over; the member added through h + 1 and the empty
    // middle field of 'DWORD,,name' leave one row of two strings.
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("S", received[0].name);
    ASSERT_EQ(1u, received[0].rows.size());
    EXPECT_EQ((std::vector<std::string>{"DWORD", "name"}), received[0].rows[0]);
}

TEST_F(DovraModuleTest, ChecksumsReadUpToTheCapacity)
{
    // With nine bytes, the range 0 to 8 covers all of "123456789", whose CRC-32 is the standard
    // check value CBF43926; the name matches regardless of case.
    open_bytes("123456789");
    // An end of 0xFFFFF is accepted even though the file is short, while 0x100000, a start past
    // the end and an unknown name are refused.
    const script_case cases[] = {
        {"print(string.format('%08X %08X', dovra.crc('crc-32',0,8), dovra.crc('CRC-32',0,8)))", "CBF43926 CBF43926\n"},
        {"local h = dovra.hash('sha-1',0,8) print(#h, string.format('%02x%02x', h[1], h[20]))", "20\tf741\n"},
        {"local h = dovra.hash('MD5',0,8) print(#h, string.format('%02x', h[1]))", "16\t25\n"},
        {"print(#dovra.hash('SHA-256',0,0xFFFFF))", "32\n"},
        {"print(pcall(dovra.crc,'CRC-32',5,4))", "false\tIncorrect operation.\n"},
        {"print(pcall(dovra.crc,'CRC-32',0,0x100000))", "false\tIncorrect operation.\n"},
        {"print(pcall(dovra.crc,'nothing',0,1))", "false\tIncorrect operation.\n"},
        {"print(pcall(dovra.hash,'SHA-512',0,1))", "false\tIncorrect operation.\n"},
        {"print(pcall(dovra.crc,'CRC-32',0))", "false\tIncorrect argument count.\n"},
    };
    for (const script_case& c : cases)
        EXPECT_EQ(c.expected, run_script_on_ui(c.code)) << c.code;
}

TEST_F(DovraModuleTest, ReadOnlyDataAndAClosedViewRefuseEdits)
{
    open_bytes(sixteen());
    // Reopens the same file so that edits are refused, while size and get still read the sixteen
    // bytes.
    ASSERT_TRUE(view().OpenDataFile(dir.file("data.bin").c_str(), false, true));
    EXPECT_EQ("false\tIncorrect operation.\nfalse\tIncorrect operation.\nfalse\tIncorrect operation.\n16\t15\n",
              run_script_on_ui("print(pcall(dovra.set,0,1)) print(pcall(dovra.ins,0,1)) print(pcall(dovra.del,0)) "
                               "print(dovra.size(), dovra.get(15))"));
    close_frame();
    // Without a view every function fails, reading ones too.
    EXPECT_EQ(nullptr, g_current_view);
    EXPECT_EQ("false\tIncorrect operation.\nfalse\tIncorrect operation.\n",
              run_script_on_ui("print(pcall(dovra.size)) print(pcall(dovra.set_cur, 1))"));
}

TEST_F(DovraModuleTest, FrameStoresTheScriptSettingsAndRegistersTheModuleOnce)
{
    // Settings written before opening must show up in the shared request that the frame fills.
    tarno::registory::settings_lookup("ScriptName").SetString("C:\\s\\a.lua");
    tarno::registory::settings_lookup("ScriptArg").SetString("x y");
    open_bytes("");
    auto& request = tarno::script::shared_script_request;
    EXPECT_EQ("C:\\s\\a.lua", request.script_path);
    EXPECT_EQ("x y", request.argument);
    close_frame();
    open_bytes("");
    // Opening a second frame must not append a second copy of the module.
    ASSERT_FALSE(request.modules.empty());
    EXPECT_STREQ("dovra", request.modules[0].name);
    size_t n = 0;
    for (const auto& m : request.modules)
        n += std::string(m.name) == "dovra";
    EXPECT_EQ(1u, n);
    // Values changed in the request are expected back in the settings once the frame closes.
    request.script_path = "b.lua";
    request.argument = "z";
    close_frame();
    EXPECT_EQ("b.lua", tarno::registory::settings_lookup("ScriptName").GetString());
    EXPECT_EQ("z", tarno::registory::settings_lookup("ScriptArg").GetString());
}

TEST_F(DovraModuleTest, StartGetsThroughWhileAScriptMovesTheCursorInALoop)
{
    open_bytes(sixteen());
    // A copy of the shared request, so changing its code does not touch the request the frame
    // keeps.
    tarno::script::script_request request = tarno::script::shared_script_request;
    request.script_path.clear();
    request.code_text = "while true do dovra.set_cur(1) dovra.set(0, 1) end";
    testing_support::stdio_capture capture;
    tarno::script::script_thread worker;
    worker.start(request, nullptr);
    // Lets the endless loop get going, so the second start meets a running script.
    Sleep(200);
    request.code_text = "print('next')";
    DWORD start = GetTickCount();
    // The second start must interrupt the loop and return well within ten seconds; the captured
    // output must show "interrupted!" followed by the new script's "next".
    worker.start(request, nullptr);
    EXPECT_LT(GetTickCount() - start, 10000u);
    // The waiting thread is the UI thread the script calls into, so it waits while still serving
    // sent messages instead of blocking in join straight away.
    WaitServingSentMessages(static_cast<HANDLE>(worker.native_handle()), 30000);
    worker.join();
    std::string out = capture.finish();
    EXPECT_NE(std::string::npos, out.find("interrupted!\nnext\n")) << out;
}

// With no receiver the first close returns false, a second close also returns false, and adding a
// member to the dropped handle returns 0.
TEST_F(DovraModuleTest, AStructDefinitionNobodyTakesIsStillForgotten)
{
    open_bytes(sixteen());
    // No receiver: the frame does not take it, and it is gone all the same.
    EXPECT_EQ("false\tfalse\t0\n",
              run_script_on_ui("local h = dovra.struct_create('S') local a = dovra.struct_close(h) "
                               "print(a, dovra.struct_close(h), dovra.struct_add_member(h, 'BYTE,x'))"));
}

namespace {
// WM_NOTIFY codes seen by the hook, cleared before the part of a test that counts them.
std::vector<UINT> g_notify_codes;
// A WH_CALLWNDPROC hook that records the code of every WM_NOTIFY sent on this thread and passes
// each call on.
LRESULT CALLBACK record_notify(int code, WPARAM wp, LPARAM lp)
{
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_NOTIFY)
        g_notify_codes.push_back(reinterpret_cast<const NMHDR*>(m->lParam)->code);
    return CallNextHookEx(nullptr, code, wp, lp);
}
} // namespace

TEST_F(DovraModuleTest, PageChangesOfAMappedFileAreShownAndAnnounced)
{
    // Sparse file of 4 GiB + 16 MiB: shown in windows of 256 MiB.
    std::string path = dir.file("big.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD ret, written;
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ret, nullptr);
    LARGE_INTEGER at;
    // Puts "TAIL" in the last four bytes, so the sparse file is 4 GiB + 16 MiB long without
    // writing the bytes in between.
    at.QuadPart = 0x100000000ll + 0x1000000ll - 4;
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    WriteFile(h, "TAIL", 4, &written, nullptr);
    // 0x10000000 is 256 MiB, the first byte of window 1, so gets(0, 4) reads "PG1!" once page 1 is
    // shown.
    at.QuadPart = 0x10000000;
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    WriteFile(h, "PG1!", 4, &written, nullptr);
    CloseHandle(h);

    open_bytes("");
    ASSERT_TRUE(view().OpenDataFile(path.c_str(), false, true));
    // Requires the file to be shown through the mapped view rather than loaded into memory.
    ASSERT_EQ(&view().m_mapped, view().m_data);
    g_notify_codes.clear();
    // Hooked only on this thread, where the view's notifications are sent.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &record_notify, nullptr, GetCurrentThreadId());
    // Page 99 lies beyond the last of the 17 windows, so the page stays at 1.
    EXPECT_EQ("1\t1\tPG1!\n1\t1\n",
              run_script_on_ui("print(dovra.set_page(1), dovra.get_page(), dovra.gets(0, 4)) "
                               "print(dovra.set_page(99), dovra.get_page())"));
    UnhookWindowsHookEx(hook);
    size_t announced = 0;
    for (UINT c : g_notify_codes)
        announced += c == tarno::mfc::dovra_wnd::HVN_PAGE_CHANGED;
    // Only the accepted change to page 1 sends HVN_PAGE_CHANGED.
    EXPECT_EQ(1u, announced); // the refused page changes nothing
    close_frame();
    DeleteFileA(path.c_str());
}

TEST_F(DovraModuleTest, ReadsStayWholeWhileTheUiThreadReplacesTheData)
{
    // Each read by the worker has to be empty, all 'a' or all 'b'; any other string counts as bad.
    open_bytes(std::string(4096, 'a'));
    tarno::script::script_request request = tarno::script::shared_script_request;
    request.script_path.clear();
    // Every piece read is one of the two whole states, never a mix or freed memory.
    request.code_text = "local bad = 0 for i = 1, 3000 do local s = dovra.gets(0, 4096) "
                        "if s ~= '' and s ~= string.rep('a', 4096) and s ~= string.rep('b', 4096) then bad = bad + 1 end "
                        "end print(bad)";
    testing_support::stdio_capture capture;
    tarno::script::script_thread worker;
    worker.start(request, nullptr);
    const std::string a(4096, 'a'), b(4096, 'b');
    auto& memory = view().m_memory;
    // Alternates the contents between 'a' and 'b' (round 0 writes 'b') until the script ends, each
    // time reallocating with room for 8192 bytes.
    for (int round = 0; !worker.has_finished(); ++round) {
        const std::string& next = round % 2 ? a : b;
        memory.Reallocate(8192, reinterpret_cast<const unsigned char*>(next.data()), 4096);
        // Yields so the worker can read between replacements.
        SwitchToThread();
    }
    worker.join();
    EXPECT_EQ("0\n", capture.finish());
}

namespace {

// The view's client area in 32-bit pixels: as the screen shows it now (caret
// hidden), or as painting it afresh gives it.
std::vector<DWORD> view_pixels(CChildView& view, bool on_screen)
{
    HWND hwnd = view.GetSafeHwnd();
    RECT client;
    ::GetClientRect(hwnd, &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    // A negative height gives a top-down bitmap, so row 0 of the pixels is the top of the client
    // area.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel, each pixel is one DWORD of the returned vector.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC window = ::GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (on_screen) {
        ::HideCaret(hwnd);
        BitBlt(memory, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
        ::ShowCaret(hwnd);
    } else {
        // Paints the view straight into the memory DC, giving what a full repaint would show.
        view.PaintView(memory);
    }
    // Finishes pending GDI drawing before the DIB's bits are read.
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(p, p + static_cast<size_t>(client.right) * client.bottom);
    // Selects the old object back, so the bitmap is no longer in use when it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ::ReleaseDC(hwnd, window);
    return pixels;
}

} // namespace

TEST_F(DovraModuleTest, TheScreenShowsAScriptsEditsOnceMessagesRun)
{
    std::string bytes;
    // 0x58 bytes cycling through 'A' to 'Z', so most neighbouring bytes differ and a move shows as
    // a change on screen.
    for (int i = 0; i < 0x58; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26));
    open_bytes(bytes);
    view().SetFocus();
    // At least 0x60 bytes fit, so the data still fits on screen after it grows.
    ASSERT_GE(view().m_rows * view().m_columns, 0x60u); // every byte is on the screen
    const char* scripts[] = {
        "dovra.set(0x21, 'xyz')",           // bytes overwritten in place
        "dovra.ins(0x45, '12')",            // the bytes behind move down
        "dovra.del(0x13, 3)",               // and up
        "dovra.set_mark(0x40, 10, 0xFF, 0xFF00)",
        "dovra.set(dovra.size(), 'end')",   // at the end: the data grows
        "dovra.set(0, 'a') dovra.set(0x30, 'b') dovra.del(0x50) dovra.set_mark(0x20, 2)",
    };
    for (const char* script : scripts) {
        // Handles pending paints first, so the capture before the edit shows a settled screen.
        app.PumpWaitingMessages();
        const std::vector<DWORD> before = view_pixels(view(), true);
        EXPECT_EQ("", run_script_on_ui(script));
        app.PumpWaitingMessages();
        const std::vector<DWORD> shown = view_pixels(view(), true);
        EXPECT_TRUE(shown != before) << script;
        // After messages have run, the screen must match a fresh paint, so every area the edit
        // changed has been redrawn.
        EXPECT_TRUE(shown == view_pixels(view(), false)) << script;
    }
}
