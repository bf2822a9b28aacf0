#include "misc/win32_util.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <cstring>

namespace tarno {
namespace misc {

std::string module_path()
{
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    return std::string(buffer, n);
}

std::string program_name()
{
    std::string name = module_path();
    std::string::size_type slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

unsigned long long own_file_version()
{
    std::string path = module_path();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return 0;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data()))
        return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info ||
        len < sizeof(VS_FIXEDFILEINFO))
        return 0;
    return (static_cast<unsigned long long>(info->dwFileVersionMS) << 32) | info->dwFileVersionLS;
}

unsigned long long file_size(const char* path)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(h);
    return (static_cast<unsigned long long>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
}

bool file_write_time(const char* path, FILETIME& time)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = GetFileTime(h, nullptr, nullptr, &time);
    CloseHandle(h);
    return ok != FALSE;
}

namespace {

// Copies a path into a MAX_PATH buffer; longer paths are refused so that the shell
// functions, which assume that size, never write past it.
bool to_path_buffer(const std::string& path, char (&buffer)[MAX_PATH])
{
    if (path.size() >= MAX_PATH)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

template <class Function>
bool apply_path_function(std::string& path, Function function)
{
    char buffer[MAX_PATH];
    if (!to_path_buffer(path, buffer))
        return false;
    function(buffer);
    size_t len = std::strlen(buffer);
    if (len == path.size())
        return false;
    path.assign(buffer, len);
    return true;
}

} // namespace

bool path_apply(std::string& path, path_function function)
{
    return apply_path_function(path, function);
}

bool path_apply(std::string& path, path_function_void function)
{
    return apply_path_function(path, function);
}

bool path_rename_extension_ini(std::string& path)
{
    char buffer[MAX_PATH];
    if (!to_path_buffer(path, buffer))
        return false;
    if (!PathRenameExtensionA(buffer, ".ini"))
        return false;
    if (lstrcmpiA(buffer, path.c_str()) == 0)
        return false;
    path = buffer;
    return true;
}

std::string path_assign(std::string& path, const std::string& text)
{
    path = text;
    return path;
}

std::string last_error_text()
{
    DWORD code = GetLastError();
    char* message = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                 FORMAT_MESSAGE_ALLOCATE_BUFFER,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<LPSTR>(&message), 0, nullptr);
    std::string text;
    if (n && message)
        text.assign(message, n);
    if (message)
        LocalFree(message);
    // The system ends its messages with a line break; callers place the text themselves.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string run_capture_stdout(const char* command_line)
{
    bool stopped = false;
    return run_capture_stdout(command_line, capture_stop{nullptr, nullptr, nullptr}, stopped);
}

std::string run_capture_stdout(const char* command_line, const capture_stop& stop, bool& stopped)
{
    stopped = false;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &sa, 0))
        return std::string();
    // Only the child's copy of the write end is inheritable; ours must not leak
    // into the child, or the pipe would never report its end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::string line = command_line ? command_line : "";
    std::vector<char> command(line.c_str(), line.c_str() + line.size() + 1);

    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES | STARTF_USECOUNTCHARS | STARTF_USEFILLATTRIBUTE;
    si.wShowWindow = SW_HIDE;
    si.hStdOutput = write_end;
    si.hStdInput = nullptr;
    si.hStdError = nullptr;
    PROCESS_INFORMATION pi;
    std::memset(&pi, 0, sizeof pi);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::string text = last_error_text();
        CloseHandle(read_end);
        CloseHandle(write_end);
        return text;
    }
    CloseHandle(pi.hThread);
    // The child holds its own copy of the write end; once ours is closed, the pipe
    // reports its end when the command (and whatever inherited its output) is done.
    CloseHandle(write_end);

    // A host program started under Wine gives a null process handle, and waits on
    // some handles fail at once: then the pipe's end is what ends the capture, and
    // the loop sleeps between looks instead of waiting on the process.
    bool can_wait = pi.hProcess != nullptr;
    std::string output;
    std::vector<char> chunk(65536);
    bool ended = false;
    for (;;) {
        if (stop.stop && stop.abandon && stop.stop(stop.context)) {
            stop.abandon(read_end, pi.hProcess);
            stopped = true;
            return output;
        }
        DWORD waiting = 0;
        if (!PeekNamedPipe(read_end, nullptr, 0, nullptr, &waiting, nullptr))
            break; // every writer has closed and nothing is left: the output is complete
        if (waiting) {
            DWORD got = 0;
            DWORD want = waiting < chunk.size() ? waiting : static_cast<DWORD>(chunk.size());
            if (!ReadFile(read_end, chunk.data(), want, &got, nullptr) || got == 0)
                break;
            output.append(chunk.data(), got);
            continue;
        }
        // Nothing waiting: once the process has ended and the pipe is drained, stop;
        // otherwise sleep on the process (or, when it cannot be waited for, a
        // moment) instead of spinning.
        if (ended)
            break;
        if (can_wait) {
            DWORD r = WaitForSingleObject(pi.hProcess, 10);
            if (r == WAIT_OBJECT_0)
                ended = true; // one more pass drains what it wrote just before ending
            else if (r != WAIT_TIMEOUT)
                can_wait = false;
        } else {
            Sleep(10);
        }
    }
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    CloseHandle(read_end);
    return output;
}

namespace {

// Other programs open the clipboard for moments at a time (another instance of the
// editor deciding whether it can paste, the system's clipboard manager taking its
// copy): a copy tries again for up to a second before it gives up.
bool open_clipboard_for_copy(HWND owner)
{
    const DWORD began = GetTickCount();
    while (!OpenClipboard(owner)) {
        if (GetTickCount() - began >= 1000)
            return false;
        Sleep(10);
    }
    return true;
}

} // namespace

bool clipboard_set_text(HWND owner, const char* text)
{
    size_t len = text ? std::strlen(text) : 0;
    HGLOBAL memory = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, len + 1);
    if (!memory)
        return false;
    char* p = static_cast<char*>(GlobalLock(memory));
    if (!p) {
        GlobalFree(memory);
        return false;
    }
    if (len)
        std::memcpy(p, text, len);
    p[len] = '\0';
    GlobalUnlock(memory);
    if (!open_clipboard_for_copy(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory; on failure it is still ours.
    bool ok = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!ok)
        GlobalFree(memory);
    return ok;
}

bool clipboard_get_text(std::string& text)
{
    bool ok = false;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data) {
        const char* p = static_cast<const char*>(GlobalLock(data));
        if (p) {
            // Bounded by the block's size: a block without a terminator must not
            // be read past its end.
            size_t size = GlobalSize(data);
            const void* nul = std::memchr(p, '\0', size);
            size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : size;
            text.assign(p, len);
            GlobalUnlock(data);
            ok = true;
        }
    }
    CloseClipboard();
    return ok;
}

namespace {

int CALLBACK browse_callback(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

} // namespace

std::string browse_folder(HWND owner, const char* initial_folder, const char* title)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return std::string();
    BROWSEINFOA info;
    std::memset(&info, 0, sizeof info);
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;
    info.lpfn = browse_callback;
    info.lParam = reinterpret_cast<LPARAM>(initial_folder);
    HRESULT init = CoInitialize(nullptr);
    std::string folder;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(item, path))
            folder = path;
        allocator->Free(item);
    }
    if (init == S_OK)
        CoUninitialize();
    allocator->Release();
    return folder;
}

HMENU copy_menu_as_popup(HMENU menu, UINT default_command)
{
    HMENU copy = CreatePopupMenu();
    if (!copy)
        return nullptr;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[257] = {0};
        GetMenuStringA(menu, i, text, 256, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            HMENU sub_copy = copy_menu_as_popup(sub, default_command);
            AppendMenuA(copy, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub_copy), text);
        } else {
            UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            UINT id = GetMenuItemID(menu, i);
            // The state word holds the item's flags; separators carry no text.
            UINT flags = state & (MF_SEPARATOR | MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_MENUBREAK |
                                  MF_MENUBARBREAK | MF_OWNERDRAW);
            AppendMenuA(copy, flags, id, (flags & MF_SEPARATOR) ? nullptr : text);
            SetMenuDefaultItem(copy, default_command, FALSE);
        }
    }
    return copy;
}

std::vector<std::string> dropped_file_names(HDROP drop)
{
    std::vector<std::string> names;
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT len = DragQueryFileA(drop, i, nullptr, 0);
        std::vector<char> buffer(len + 1);
        UINT got = DragQueryFileA(drop, i, buffer.data(), len + 1);
        names.emplace_back(buffer.data(), got);
    }
    return names;
}

} // namespace misc
} // namespace tarno
