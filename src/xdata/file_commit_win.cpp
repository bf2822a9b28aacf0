#include "xdata/file_commit.h"
#include <windows.h>
#include <string>

namespace tarno {
namespace xdata {

std::string folder_of(const char* path)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p) {
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '\\' || *p == '/' || *p == ':')
            last = p;
    }
    if (!last)
        return ".";
    // A drive's root keeps its separator: "C:" alone names the drive's current folder.
    if (*last == ':' || last == path || last[-1] == ':')
        return std::string(path, last + 1);
    return std::string(path, last);
}

namespace {

bool write_all(HANDLE file, const unsigned char* bytes, size_t n)
{
    const DWORD chunk = 16u << 20;
    while (n > 0) {
        DWORD want = n > chunk ? chunk : static_cast<DWORD>(n);
        DWORD written = 0;
        if (!WriteFile(file, bytes, want, &written, nullptr) || written != want)
            return false;
        bytes += written;
        n -= written;
    }
    return true;
}

// Windows refuses to replace a read-only file, but not every file system below it does
// (Wine renames over it): check first, so a read-only target is never overwritten.
// The refusal reads as the system's own: access denied.
bool may_replace(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// A device (a port, NUL, Wine's view of /dev/full) cannot be replaced by a file, and a
// rename over it would put a file where the device was: it is written in place.
bool is_device(const char* path)
{
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool device = GetFileType(file) != FILE_TYPE_DISK;
    CloseHandle(file);
    return device;
}

bool write_device(const char* path, const unsigned char* bytes, size_t n)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = write_all(file, bytes, n);
    DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(ok ? 0 : error);
    return ok;
}

// Cleans up after a failure without losing the reason the system gave for it.
template <typename Cleanup> void keeping_last_error(Cleanup cleanup)
{
    DWORD error = GetLastError();
    cleanup();
    SetLastError(error);
}

} // namespace

bool write_file_replacing(const char* path, const unsigned char* bytes, size_t n)
{
    if (!may_replace(path))
        return false;
    if (is_device(path))
        return write_device(path, bytes, n);
    std::string folder = folder_of(path);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "dvr", 0, temp))
        return false;
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        keeping_last_error([&] { DeleteFileA(temp); });
        return false;
    }
    bool ok = write_all(file, bytes, n) && FlushFileBuffers(file);
    if (!ok)
        keeping_last_error([&] { CloseHandle(file); });
    else if (!CloseHandle(file))
        ok = false;
    if (ok && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok)
        keeping_last_error([&] { DeleteFileA(temp); });
    return ok;
}

bool write_beside_then_replace(const char* path, const std::function<bool(const char* temp_path)>& write)
{
    if (!may_replace(path))
        return false;
    // Whatever reason the checks left behind is not the writer's.
    if (is_device(path)) {
        SetLastError(0);
        return write(path);
    }
    std::string folder = folder_of(path);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "dvr", 0, temp))
        return false;
    SetLastError(0);
    bool ok = write(temp);
    if (ok && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok)
        keeping_last_error([&] { DeleteFileA(temp); });
    return ok;
}

} // namespace xdata
} // namespace tarno
