/*
 * Implements the shared test helpers on top of Win32. It makes a uniquely numbered temporary
 * folder and removes it recursively on destruction, writes files byte-exact and reads them without
 * blocking a concurrent move or delete, polls a condition against elapsed ticks, pumps this
 * thread's messages, posts synthetic keystrokes, reads clipboard text and reports the process's
 * commit charge. Both clipboard readers go through one helper that expects the clipboard already
 * open, so opening and closing stay with the caller. The only state kept between calls is the
 * folder counter in temp_dir's constructor.
 */
#include "test_support.h"

#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

namespace {

// Removes depth-first: files and subfolders go before their folder, since RemoveDirectoryA removes
// only an empty folder. Return values are not checked, so a file that cannot be deleted leaves it
// and its folders in place.
void remove_tree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // The search also lists these two entries; recursing into them would climb out of the
            // folder being removed.
            if (name == "." || name == "..")
                continue;
            std::string full = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(full);
            else {
                // DeleteFileA refuses a read-only file, and some tests leave one behind, so the
                // attribute is cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

} // namespace

temp_dir::temp_dir()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // One counter for every temp_dir in the process; together with the process id it keeps folders
    // apart between objects and between test processes running at once, e.g. process 1234's third
    // folder is dovra_test_1234_3.
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH + 64];
        std::snprintf(name, sizeof name, "%sdovra_test_%lu_%u", base, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            break;
        }
        // A name already present, e.g. left by an earlier process with the same id, is skipped by
        // trying the next number; any other failure throws rather than looping forever.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create a temporary folder");
    }
}

temp_dir::~temp_dir()
{
    remove_tree(path_);
}

std::string temp_dir::file(const std::string& name) const
{
    return path_ + "\\" + name;
}

// Only the first match is reported, as a bare name without the folder; the search handle is closed
// straight away.
std::string temp_dir::temporary_file() const
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(file("*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::string();
    FindClose(search);
    return found.cFileName;
}

void write_file(const std::string& path, const std::string& bytes)
{
    // Binary mode, so the bytes land exactly as given, with no line-ending translation.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Read without standing in the way of whoever still has the file open to move or
// delete it: a program that just put the file in place by a move holds it, open for
// the move, for a moment after the move, and a reader that shares no deletion then
// finds it busy.
std::string read_file(const std::string& path)
{
    std::string out;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    char buf[65536];
    DWORD n = 0;
    // Reads in 64 KiB blocks until ReadFile fails or reports 0 bytes at the end; a file that
    // cannot be opened gives the same empty string as an empty file.
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        out.append(buf, n);
    CloseHandle(h);
    return out;
}

std::string program_folder()
{
    char path[MAX_PATH];
    // A null module handle means the running executable; n is the number of characters copied, so
    // the string holds no trailing garbage.
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    size_t slash = s.find_last_of("\\/");
    // A bare file name with no separator is taken as being in the current folder.
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

bool wait_condition(const std::function<bool()>& condition, unsigned long limit_ms, unsigned long poll_ms)
{
    // Unsigned subtraction of tick counts stays right across GetTickCount wrapping; at the
    // deadline the condition is asked once more, so a change made during the last sleep still
    // counts.
    const DWORD began = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - began >= limit_ms)
            return condition();
        Sleep(poll_ms);
    }
    return true;
}

void pump_messages()
{
    MSG msg;
    // Loops until the queue is empty; sent messages are delivered by PeekMessageA itself, posted
    // ones through DispatchMessageA.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void post_keys(HWND window, const std::string& virtual_keys)
{
    for (char c : virtual_keys) {
        const UINT key = static_cast<unsigned char>(c);
        // lParam as the keyboard makes it: scan code in bits 16 to 23, repeat count 1; the key-up
        // also sets bit 30 (key was down) and bit 31 (being released).
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, 0 /* MAPVK_VK_TO_VSC */)) << 16;
        PostMessageA(window, WM_KEYDOWN, key, scan | 1);
        PostMessageA(window, WM_KEYUP, key, scan | 1 | (1 << 30) | (1u << 31));
    }
}

namespace {

// The CF_TEXT of the clipboard, which this thread has open.
std::string open_clipboard_text()
{
    std::string text;
    // No CF_TEXT gives a null handle and an empty result; the block stays locked only while its
    // null-terminated text is copied out.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            text = p;
            GlobalUnlock(block);
        }
    }
    return text;
}

} // namespace

std::string clipboard_text(HWND owner)
{
    // Fails when another window has the clipboard open; the caller then sees the same empty string
    // as for a clipboard without text.
    if (!OpenClipboard(owner))
        return "";
    std::string text = open_clipboard_text();
    CloseClipboard();
    return text;
}

bool clipboard_text_once_free(std::string& text, HWND owner)
{
    // Each poll tries to open the clipboard and, if it is busy, returns false so the wait retries
    // every 10 ms; once it opens, the text is copied and the wait ends with true.
    return wait_condition(
        [&] {
            if (!OpenClipboard(owner))
                return false;
            text = open_clipboard_text();
            CloseClipboard();
            return true;
        },
        wait_limit_ms, 10);
}

long long private_memory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    // -1 marks a failed query, a value the commit charge itself can never have.
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.PagefileUsage);
}

} // namespace testing_support
