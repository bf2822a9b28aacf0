// A file shown read-only through a memory mapping, one window (page) at a time. Bytes
// of the current window can be patched back into the file.
#pragma once
#include "xdata/xdt_base.h"
#include <string>

namespace tarno {
namespace xdata {

class XDtMap : public XDtBase {
public:
    XDtMap() = default;
    ~XDtMap() override;

    // --- lifecycle
    void Release() override;
    // load_whole (also for an empty file), load_paged or load_failed; an open failure
    // is reported through report_load_error.
    int Load(const char* path) override;

    // --- pages
    unsigned GetPageSize() const override { return window_size_; }
    unsigned long long GetTotalSize() const override { return file_size_; }
    bool SelectPage(unsigned long long page) override;
    bool IsEditable() const override { return false; }
    const std::string& GetFileName() const { return file_name_; }

    // --- patching
    // Copies the source's bytes to offset within the current window, in the file.
    virtual bool WriteBack(unsigned offset, const XDtBase& source);

private:
    bool open_read_only(const std::string& path, unsigned long* open_error);
    bool map_window(bool writable, unsigned long long page);
    void unmap();

    void* file_ = nullptr;    // invalid handle while closed
    void* mapping_ = nullptr; // null while closed
    unsigned long long file_size_ = 0;
    std::string file_name_;
    unsigned window_size_ = 0;
};

} // namespace xdata
} // namespace tarno
