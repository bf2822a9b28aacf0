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
bool may_replace(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    return !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

} // namespace

bool write_file_replacing(const char* path, const unsigned char* bytes, size_t n)
{
    if (!may_replace(path))
        return false;
    std::string folder = folder_of(path);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "dvr", 0, temp))
        return false;
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return false;
    }
    bool ok = write_all(file, bytes, n);
    if (ok && !FlushFileBuffers(file))
        ok = false;
    if (!CloseHandle(file))
        ok = false;
    if (ok && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok)
        DeleteFileA(temp);
    return ok;
}

bool write_beside_then_replace(const char* path, const std::function<bool(const char* temp_path)>& write)
{
    if (!may_replace(path))
        return false;
    std::string folder = folder_of(path);
    char temp[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "dvr", 0, temp))
        return false;
    bool ok = write(temp);
    if (ok && !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok)
        DeleteFileA(temp);
    return ok;
}

} // namespace xdata
} // namespace tarno
