// Byte data seen through one interface: a run of used bytes inside a fixed capacity,
// shown one page (window) at a time. Memory buffers have exactly one page.
#pragma once
#include <vector>

namespace tarno {
namespace xdata {

// Raised as a plain unsigned value by GetAt (and by reads of another object's bytes).
const unsigned xdt_error_capacity = 0x80000001u; // position not below the capacity
const unsigned xdt_error_size = 0x80000003u;     // position not below the used size
const unsigned xdt_error_no_data = 0x80000004u;  // the object holds no data

// Results of Load.
enum load_result {
    load_whole = 0,     // the whole file is in memory
    load_truncated = 1, // only the start of the file fitted
    load_paged = 2,     // the file is shown in windows
    load_failed = 3
};

// Taken by every change of the data (edits, undo and redo, loading, re-allocation,
// page changes), so that another thread can read the data consistently while it
// holds the same lock. Recursive: changes may call other changes.
class data_change_lock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;

protected:
    ~data_change_lock() = default;
};

// Holds a change lock, when there is one, for one change.
class change_scope {
public:
    explicit change_scope(data_change_lock* lock) : lock_(lock) { if (lock_) lock_->lock(); }
    ~change_scope() { if (lock_) lock_->unlock(); }
    change_scope(const change_scope&) = delete;
    change_scope& operator=(const change_scope&) = delete;

private:
    data_change_lock* lock_;
};

class XDtBase {
public:
    virtual ~XDtBase();
    XDtBase(const XDtBase&) = delete;
    XDtBase& operator=(const XDtBase&) = delete;

    // --- lifecycle and files
    virtual void Release() = 0;
    virtual int Load(const char* path) = 0;
    // Writes bytes from..to (inclusive, clipped to the used size) to path. The file is
    // written beside the target first and replaces it only when every byte is on disk.
    virtual bool Save(const char* path, unsigned from, unsigned to);

    // --- sizes and pages
    virtual unsigned GetCapacity() const;
    virtual unsigned GetPageSize() const = 0;
    virtual unsigned long long GetPageCount() const;
    virtual unsigned long long GetCurrentPage() const;
    virtual unsigned GetSize() const;
    virtual unsigned long long GetTotalSize() const = 0;
    virtual bool SelectPage(unsigned long long page) = 0;
    virtual bool IsEditable() const = 0;

    // --- reading
    // Raises xdt_error_no_data, xdt_error_capacity or xdt_error_size (in that order).
    unsigned char GetAt(unsigned position) const;
    // The used bytes; null when there is no data.
    const unsigned char* GetData() const { return data_; }
    bool IsEqual(const XDtBase& other) const;

    // --- text and search
    // Upper-case hex digits, a space after each group and CR LF after each line of
    // bytes; valid until the next call. Null without data or with group or line 0.
    const char* ToHexText(unsigned from, unsigned to, unsigned group, unsigned line);
    // match_equal false looks for a place where every byte differs from the pattern.
    // On success the match is stored in position.
    bool Find(unsigned& position, const XDtBase& pattern, bool forward, bool match_equal) const;

    // --- sharing with readers on other threads (none by default)
    void SetChangeLock(data_change_lock* lock) { change_lock_ = lock; }
    data_change_lock* GetChangeLock() const { return change_lock_; }

protected:
    XDtBase() = default;

    data_change_lock* change_lock_ = nullptr;

    unsigned char* data_ = nullptr;
    unsigned size_ = 0;
    unsigned capacity_ = 0;
    unsigned long long page_count_ = 1;
    unsigned long long current_page_ = 0;
    std::vector<char> hex_text_;
};

} // namespace xdata
} // namespace tarno
