// Sets the programs up as the manual's pictures show them and saves pictures of
// their windows as BMP files (scripts/screenshots.sh turns them into small PNGs).
//
//   screenshot_scenes FOLDER FILES
//
// FOLDER receives dovra2.bmp, struct-pane.bmp, console.bmp, compare.bmp and
// dovra.bmp; FILES is the manual's docs/manual/files folder. The programs run from
// beside this one with settings files of their own in FOLDER.
#include "app/view_messages.h"
#include "program_window.h"
#include "test_support.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string folder, files;

// The program's next dialog or message box, answered with the button; false when
// none came.
// Waits are generous: the machine may be busy with other work.
bool answer(const PROCESS_INFORMATION& process, int button)
{
    HWND dialog = nullptr;
    for (int i = 0; i < 6 && !dialog; ++i)
        dialog = testing_support::wait_dialog(process.dwProcessId);
    if (!dialog) {
        std::fprintf(stderr, "screenshots: an expected question did not come\n");
        return false;
    }
    testing_support::press_in(dialog, button);
    return testing_support::wait_closed(dialog);
}

// The processes of the scene being set up.
std::vector<HANDLE> scene_processes;

// Lets the programs take in what was sent and paint it.
void settle(int ms = 700)
{
    for (HANDLE p : scene_processes)
        WaitForInputIdle(p, 20000);
    Sleep(ms);
    for (HANDLE p : scene_processes)
        WaitForInputIdle(p, 20000);
}

// The screen's pixels in the rectangle, saved as a 24-bit BMP.
bool save_rect(int left, int top, int right, int bottom, const std::string& name)
{
    RECT r = {left, top, right, bottom};
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * h);
    GetDIBits(memory, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER head = {};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = head.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    testing_support::write_file(folder + "\\" + name + ".bmp", bytes);
    std::printf("%s %dx%d\n", name.c_str(), w, h);
    return true;
}

// The window as it is on the screen.
bool save_window(HWND window, const std::string& name)
{
    RECT r;
    if (!window || !GetWindowRect(window, &r))
        return false;
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    settle(300);
    return save_rect(r.left, r.top, r.right, r.bottom, name);
}

struct child_search {
    const char* class_name;
    const char* text; // null: any
    HWND found;
};

BOOL CALLBACK find_child_of(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<child_search*>(param);
    char name[64] = {}, text[64] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, text, sizeof text);
    if (std::string(name) == search->class_name && (!search->text || std::string(text) == search->text)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first window of the class (and text) inside the parent.
HWND child(HWND parent, const char* class_name, const char* text = nullptr)
{
    child_search search = {class_name, text, nullptr};
    EnumChildWindows(parent, find_child_of, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void click(HWND window, int x, int y)
{
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    settle(300);
}

void type(HWND window, const std::string& text)
{
    for (char c : text)
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 0);
    settle(500);
}

// Opens the item and every item under it and after it, so that nested members show.
void expand_from(HWND tree, LPARAM item, int depth)
{
    for (int guard = 0; item && guard < 200 && depth < 8; ++guard) {
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, item);
        expand_from(tree, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, item), depth + 1);
        item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
    }
}

void expand_all(HWND tree)
{
    expand_from(tree, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), 0);
    SendMessageA(tree, WM_VSCROLL, SB_TOP, 0);
    settle(300);
}

// Scrolls the view down by three lines: the image's rows come into view.
void scroll_to_end(HWND frame)
{
    for (int i = 0; i < 3; ++i)
        PostMessageA(testing_support::view_in(frame), WM_VSCROLL, SB_LINEDOWN, 0);
    settle(300);
}

// Puts the cursor on the image's first byte, 0x08000000 (a jump of the view's own).
void go_to_image(HWND frame)
{
    PostMessageA(testing_support::view_in(frame), WM_VIEW_JUMP, 1, 0x08000000);
    settle();
}

// Starts a program with a settings file of its own holding the lines.
HWND start(const char* program, const std::string& ini_lines, const std::string& arguments,
           PROCESS_INFORMATION& process)
{
    std::string ini = folder + "\\" + program + ".ini";
    DeleteFileA(ini.c_str());
    testing_support::write_file(ini, "[dovra\\Option]\r\n" + ini_lines);
    HWND frame = testing_support::start_program_frame(program, " -ini \"" + ini + "\" " + arguments, process);
    for (int i = 0; i < 5 && !frame && process.hProcess; ++i)
        frame = testing_support::wait_window(process.dwProcessId, "dovra#MainFrame", false);
    if (!frame)
        std::fprintf(stderr, "screenshots: %s showed no window\n", program);
    else
        scene_processes.push_back(process.hProcess);
    return frame;
}

void finish(HWND frame, PROCESS_INFORMATION& process)
{
    scene_processes.clear();
    PostMessageA(frame, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 3000) != WAIT_OBJECT_0) {
        // A question about unsaved changes: leave them.
        if (HWND dialog = testing_support::wait_dialog(process.dwProcessId))
            testing_support::press_in(dialog, IDNO);
        if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

const WPARAM compare = 32795, analyse_at_cursor = 32780;

// dovra2 on the example image at 0x08000000 with the Struct pane over its header;
// then the Command pane after a few commands.
void dovra2_scenes(const std::string& layout, const std::string& image)
{
    PROCESS_INFORMATION p = {};
    HWND frame = start("dovra2.exe", layout + "StructFile=" + files + "\\fw_header.csv\r\n",
                       "-size 0x10000000 " + image, p);
    if (!frame)
        return;
    answer(p, IDNO);  // read-only?
    answer(p, IDYES); // mark the loaded ranges?
    settle();
    go_to_image(frame);
    scroll_to_end(frame);
    HWND tabs = child(frame, "SysTabControl32");
    click(tabs, 30, 12); // Struct
    HWND pane = child(frame, "classlib#Pane", "Struct");
    PostMessageA(pane, WM_COMMAND, analyse_at_cursor, 0);
    settle();
    expand_all(child(pane, "SysTreeView32"));
    save_window(frame, "dovra2");
    save_window(child(frame, "classlib#DockPanel"), "struct-pane");

    click(tabs, 110, 12); // Command
    HWND console = child(frame, "term#Control");
    type(console, "help\rcalc 8000000 + 18\rexe print(dovra.gets(0x08000010, 8))\r");
    settle(1500);
    save_window(frame, "console");
    finish(frame, p);
}

// Two windows after a comparison: the image and a copy with two changed runs.
void compare_scene()
{
    std::string original = files + "\\firmware.bin";
    std::string changed = folder + "\\firmware-patched.bin";
    std::string bytes = testing_support::read_file(original);
    bytes[4] = 0x03;
    bytes.replace(16, 6, "LOADER");
    testing_support::write_file(changed, bytes);
    std::string options = " -read -ini \"" + folder + "\\compare.ini\"";
    PROCESS_INFORMATION a = {}, b = {};
    HWND fa = testing_support::start_program_on("dovra2.exe", options, original, a);
    HWND fb = testing_support::start_program_on("dovra2.exe", options, changed, b);
    if (fa && fb) {
        scene_processes = {a.hProcess, b.hProcess};
        SetWindowPos(fa, nullptr, 0, 0, 620, 400, SWP_NOZORDER);
        SetWindowPos(fb, nullptr, 620, 0, 620, 400, SWP_NOZORDER);
        settle();
        PostMessageA(fa, WM_COMMAND, compare, 0);
        answer(a, IDOK); // "... をハイライト表示しました"
        settle();
        save_rect(0, 0, 1240, 400, "compare");
    }
    if (fa)
        finish(fa, a);
    if (fb)
        finish(fb, b);
}

// The older program with the calculator bar and the struct pane.
void dovra_scene(const std::string& layout, const std::string& image)
{
    PROCESS_INFORMATION p = {};
    HWND frame = start("dovra.exe",
                       layout + "ShowStruct=0\r\nShowCalcBar=1\r\nStructFile=" + files + "\\fw_header.csv\r\n",
                       "-size 0x10000000 " + image, p);
    if (!frame)
        return;
    answer(p, IDNO);
    answer(p, IDYES);
    settle();
    go_to_image(frame);
    scroll_to_end(frame);
    if (HWND analyse = child(frame, "Button", "[]"))
        testing_support::press_in(GetParent(analyse), GetDlgCtrlID(analyse));
    settle();
    if (HWND tree = child(frame, "SysTreeView32"))
        expand_all(tree);
    if (HWND box = child(child(frame, "ComboBox"), "Edit")) {
        SetWindowTextA(box, "8000018+28");
        PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    }
    settle();
    save_window(frame, "dovra");
    finish(frame, p);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshot_scenes FOLDER FILES\n");
        return 2;
    }
    folder = argv[1];
    files = argv[2];
    std::string image = "\"" + files + "\\firmware.mot\"";
    std::string layout = "WinPosX=0\r\nWinPosY=0\r\nWinWidth=900\r\nWinHeight=660\r\n";
    dovra2_scenes(layout, image);
    compare_scene();
    dovra_scene(layout, image);
    return 0;
}
