/*
 * Implements XDtMap on Windows: a read-only file mapping whose view is data_, holding either the
 * whole file or one fixed-size window chosen by SelectPage. Load opens the file and tries one full
 * view when the size fits in 32 bits, then falls back to ever smaller windows; Release and unmap
 * take all of this down. WriteBack closes the read-only handles, reopens the file exclusively,
 * writes through a writable view of the same page, then reopens read-only at that page. Release,
 * Load, SelectPage and WriteBack each hold the change lock throughout.
 */
#include "xdata/xdt_map.h"
#include "xdata/load_error.h"
#include "misc/win32_util.h"
#include <windows.h>
#include <cstring>
#include <vector>

namespace tarno {
namespace xdata {

namespace {

// Largest window tried when the whole file cannot be viewed; each further try is a
// sixteenth of the last, down to the allocation granularity (views of a page other
// than 0 must start on a multiple of it).
const unsigned largest_window = 0x10000000u;
const unsigned smallest_window = 0x10000u;

// An empty file has data (no bytes), so that it reads as an empty document.
unsigned char empty_data[1];

inline HANDLE as_handle(void* h) { return static_cast<HANDLE>(h); }

} // namespace

XDtMap::~XDtMap()
{
    Release();
}

void XDtMap::unmap()
{
    // The static empty_data is never a view, so it is not unmapped.
    if (data_ && data_ != empty_data)
        UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void XDtMap::Release()
{
    change_scope guard(change_lock_);
    unmap();
    if (mapping_)
        CloseHandle(as_handle(mapping_));
    mapping_ = nullptr;
    if (file_)
        CloseHandle(as_handle(file_));
    file_ = nullptr;
    file_name_.clear();
    file_size_ = 0;
    window_size_ = 0;
    page_count_ = 1;
    current_page_ = 0;
}

bool XDtMap::map_window(bool writable, unsigned long long page)
{
    if (page >= page_count_ || !mapping_)
        return false;
    unsigned long long offset = static_cast<unsigned long long>(window_size_) * page;
    unsigned long long length = window_size_;
    // The last page holds only what is left. For example, window 0x10000000 and file 0x25000000
    // give 3 pages, and page 2 maps 0x5000000 bytes from offset 0x20000000.
    if (offset + length > file_size_)
        length = file_size_ - offset;
    void* view = MapViewOfFile(as_handle(mapping_), writable ? FILE_MAP_WRITE : FILE_MAP_READ,
                               static_cast<DWORD>(offset >> 32), static_cast<DWORD>(offset),
                               static_cast<SIZE_T>(length));
    if (!view)
        return false;
    data_ = static_cast<unsigned char*>(view);
    // The view holds exactly the bytes shown, so size and capacity are equal.
    size_ = capacity_ = static_cast<unsigned>(length);
    current_page_ = page;
    return true;
}

// Opens the file for reading with read sharing and creates its read-only mapping.
// An empty file cannot be mapped: it stays open without a mapping. When the file
// cannot be opened, open_error receives the system's error code.
bool XDtMap::open_read_only(const std::string& path, unsigned long* open_error)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (open_error)
            *open_error = GetLastError();
        return false;
    }
    file_ = file;
    LARGE_INTEGER size;
    file_size_ = GetFileSizeEx(file, &size) ? static_cast<unsigned long long>(size.QuadPart) : 0;
    if (file_size_ == 0)
        return true;
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    // A mapping reported as already existing is closed and treated as a failure.
    if (mapping && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mapping);
        mapping = nullptr;
    }
    // The handle is closed and the sizes are reset, so the object reads as unopened. open_error
    // stays untouched, so Load reports nothing.
    if (!mapping) {
        CloseHandle(file);
        file_ = nullptr;
        file_size_ = 0;
        return false;
    }
    mapping_ = mapping;
    return true;
}

int XDtMap::Load(const char* path)
{
    change_scope guard(change_lock_);
    Release();
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        report_load_error(misc::last_error_text().c_str());
        return load_failed;
    }
    unsigned long open_error = 0;
    if (!open_read_only(path, &open_error)) {
        // A mapping failure after a successful open is silent.
        if (open_error) {
            SetLastError(open_error);
            report_load_error(misc::last_error_text().c_str());
        }
        return load_failed;
    }

    if (file_size_ == 0) {
        data_ = empty_data;
        file_name_ = path;
        return load_whole;
    }
    // Below 4 GiB one view of the whole file is tried first. If that view cannot be made, the loop
    // below pages the file instead.
    if (file_size_ < 0x100000000ull) {
        window_size_ = static_cast<unsigned>(file_size_);
        page_count_ = 1;
        if (map_window(false, 0)) {
            file_name_ = path;
            return load_whole;
        }
    }
    for (unsigned window = largest_window; window >= smallest_window; window /= 16) {
        window_size_ = window;
        // The page count rounds up, so a partial last page counts.
        page_count_ = (file_size_ + window - 1) / window;
        if (map_window(false, 0)) {
            file_name_ = path;
            return load_paged;
        }
    }
    // No window size down to the smallest could be viewed.
    Release();
    return load_failed;
}

bool XDtMap::SelectPage(unsigned long long page)
{
    change_scope guard(change_lock_);
    if (page >= page_count_ || !file_)
        return false;
    // An empty file has one page and no view to replace.
    if (file_size_ == 0)
        return true;
    unmap();
    return map_window(false, page);
}

bool XDtMap::WriteBack(unsigned offset, const XDtBase& source)
{
    change_scope guard(change_lock_);
    unsigned n = source.GetSize();
    if (!file_ || !data_ || n == 0 || offset > capacity_ || n > capacity_ - offset)
        return false;
    const unsigned char* bytes = source.GetData();
    if (!bytes)
        return false;
    // Our own view goes away below.
    std::vector<unsigned char> own;
    // When copying from itself, the bytes live in the view that Release unmaps, so they are copied
    // out first.
    if (&source == this) {
        own.assign(bytes, bytes + n);
        bytes = own.data();
    }

    std::string name = file_name_;
    unsigned long long page = current_page_;
    unsigned window = window_size_;
    unsigned long long pages = page_count_;
    // The read-only handle allows only read sharing, so it must be closed before the file can be
    // opened for writing. The page state is kept first because Release clears it.
    Release();

    bool copied = false;
    // Share mode 0 keeps any other handle off the file while it is patched.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
        if (mapping) {
            LARGE_INTEGER size;
            file_ = file;
            mapping_ = mapping;
            file_size_ = GetFileSizeEx(file, &size) ? static_cast<unsigned long long>(size.QuadPart) : 0;
            window_size_ = window;
            page_count_ = pages;
            if (map_window(true, page)) {
                // The file may have changed since it was viewed, so the range is checked again
                // against the new view.
                if (offset <= capacity_ && n <= capacity_ - offset) {
                    std::memcpy(data_ + offset, bytes, n);
                    copied = FlushViewOfFile(data_ + offset, n) != 0;
                }
                unmap();
            }
            // Cleared here so that the Release below does not close these handles a second time.
            file_ = nullptr;
            mapping_ = nullptr;
            CloseHandle(mapping);
        }
        // A failed close counts as a failed copy.
        if (!CloseHandle(file))
            copied = false;
    }

    Release();
    // The file is reopened read-only at the same page, whether or not the write worked. A failed
    // open or an empty file leaves the object released.
    if (!open_read_only(name, nullptr) || file_size_ == 0) {
        Release();
        return false;
    }
    window_size_ = window;
    page_count_ = pages;
    if (!map_window(false, page)) {
        Release();
        return false;
    }
    file_name_ = name;
    // True only when the bytes were copied, flushed and closed, and the read-only view came back.
    return copied;
}

} // namespace xdata
} // namespace tarno
