/*
 * A fixed-capacity heap byte buffer that can be loaded from a file, saved, and edited byte by byte
 * or by range, without ever growing. The methods that change it hold change_lock_ through a
 * change_scope, and nested calls such as Reallocate into Release take it again while it is held.
 * An edit is journalled into history_ only when both its record flag and undo_enabled are true.
 * The insert paths wrap a gap fill and the insert in one undo_group, and report a single change
 * with the journal serial taken before either. Whole-buffer replacements such as Reallocate,
 * AssignHexText, Clear, Assign and Load empty the journal.
 */
#include "xdata/xdt_mem.h"
#include "xdata/hex_text_parse.h"
#include "xdata/load_error.h"
#include "xdata/undo_group.h"
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tarno {
namespace xdata {

namespace {

// Size from the directory entry; 0 when it cannot be read.
unsigned long long directory_file_size(const char* path)
{
#if defined(_WIN32)
    // _stati64 gives a 64-bit size on Windows, so Load can still tell files of 4 GiB or more by
    // their size.
    struct _stati64 st;
    if (_stati64(path, &st) != 0)
        return 0;
#else
    struct stat st;
    if (stat(path, &st) != 0)
        return 0;
#endif
    return static_cast<unsigned long long>(st.st_size);
}

} // namespace

// A capacity of 0 makes allocate return at once, so no buffer is created.
XDtMem::XDtMem(unsigned capacity)
{
    allocate(capacity);
}

XDtMem::XDtMem(const char* hex_text)
{
    AssignHexText(hex_text);
}

// delete[] of a null pointer does nothing, so a buffer that was never allocated or was released is
// fine here.
XDtMem::~XDtMem()
{
    delete[] data_;
}

// This does not free an earlier buffer, so callers release first. It sets capacity_ but not size_,
// and every new byte holds fill_byte.
void XDtMem::allocate(unsigned capacity)
{
    if (capacity == 0)
        return;
    data_ = new unsigned char[capacity];
    capacity_ = capacity;
    std::memset(data_, fill_byte, capacity);
}

// The journal is left as it is; Reallocate and AssignHexText empty it right after calling this.
void XDtMem::Release()
{
    change_scope guard(change_lock_);
    delete[] data_;
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void XDtMem::Reallocate(unsigned capacity, const unsigned char* bytes, unsigned size)
{
    change_scope guard(change_lock_);
    // The bytes may live in the buffer about to be freed.
    std::vector<unsigned char> own;
    // Only a source that starts inside the current buffer is copied, and at most min(size,
    // capacity) bytes are kept, because Release frees that memory before Assign reads it.
    if (bytes && data_ && bytes >= data_ && bytes < data_ + capacity_) {
        own.assign(bytes, bytes + (size < capacity ? size : capacity));
        bytes = own.data();
        size = static_cast<unsigned>(own.size());
    }
    Release();
    history_.clear();
    allocate(capacity);
    // A capacity of 0 leaves no buffer and a size of 0.
    if (capacity == 0)
        return;
    if (bytes) {
        Assign(bytes, size);
    } else {
        // Clear empties the buffer, and then size_ claims that many fill bytes: Reallocate(16,
        // nullptr, 40) holds 16 fill bytes.
        Clear();
        size_ = size < capacity ? size : capacity;
    }
}

bool XDtMem::AssignHexText(const char* text)
{
    change_scope guard(change_lock_);
    // Releasing first means that text with no bytes leaves no buffer and a capacity of 0.
    Release();
    history_.clear();
    std::vector<unsigned char> bytes;
    parse_hex_text(text, bytes);
    if (bytes.empty())
        return false;
    unsigned n = static_cast<unsigned>(bytes.size());
    // The capacity equals the parsed count, so the buffer starts full and every insert fails until
    // a Reallocate.
    allocate(n);
    std::memcpy(data_, bytes.data(), n);
    size_ = n;
    return true;
}

void XDtMem::Clear()
{
    change_scope guard(change_lock_);
    // The whole capacity is filled, not just the used part.
    if (data_)
        std::memset(data_, fill_byte, capacity_);
    size_ = 0;
    history_.clear();
}

bool XDtMem::Assign(const unsigned char* bytes, unsigned length)
{
    change_scope guard(change_lock_);
    // A null source is accepted only with length 0, which empties the buffer.
    if (!data_ || (!bytes && length != 0))
        return false;
    // Input longer than the capacity is cut and still succeeds: with capacity 16 and length 20, 16
    // bytes are kept and the call returns true. memmove allows a source inside data_.
    unsigned n = length < capacity_ ? length : capacity_;
    if (n)
        std::memmove(data_, bytes, n);
    size_ = n;
    history_.clear();
    return true;
}

int XDtMem::Load(const char* path)
{
    change_scope guard(change_lock_);
    // The existing buffer and its capacity are kept, and the file is read into them.
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        // A null path is reported as EINVAL.
        report_load_error(std::strerror(path ? errno : EINVAL));
        return load_failed;
    }
    unsigned long long file_size = directory_file_size(path);
    // With capacity 0 nothing is read, count equals capacity_, and any byte in the file makes the
    // load truncated with size 0.
    size_t count = capacity_ ? std::fread(data_, 1, capacity_, f) : 0;
    // The directory entry may show no size (or an old one): a byte past a full
    // buffer also means the file did not fit.
    bool more = count == capacity_ && std::fgetc(f) != EOF;
    bool failed = std::ferror(f) != 0;
    // errno is taken before fclose can change it.
    int read_errno = errno;
    std::fclose(f);
    history_.clear();
    if (failed) {
        // The buffer holds an unknown part of the file: show nothing of it.
        size_ = 0;
        report_load_error(std::strerror(read_errno ? read_errno : EIO));
        return load_failed;
    }
    size_ = static_cast<unsigned>(count);
    // Example: with capacity 0x1000 and a file of 0x1800 bytes, count is 0x1000 and fgetc still
    // finds a byte, so the load is truncated. A stat failure gives a size of 0, which leaves more
    // as the only test.
    if (more || file_size >= 0x100000000ull || file_size > capacity_)
        return load_truncated;
    return load_whole;
}

bool XDtMem::Save(const char* path, unsigned from, unsigned to)
{
    if (!XDtBase::Save(path, from, to))
        return false;
    // Writing only a part (a selection) elsewhere leaves the edits unsaved.
    bool whole = from == 0 && static_cast<unsigned long long>(to) + 1 >= size_;
    if (whole)
        history_.mark_saved();
    return true;
}

void XDtMem::extend_to(unsigned position, bool record)
{
    unsigned gap = position - size_;
    std::memset(data_ + size_, fill_byte, gap);
    if (journalling(record)) {
        undo_record r;
        r.kind = undo_kind::extend;
        r.position = size_;
        r.count = gap;
        r.byte = fill_byte;
        history_.push(std::move(r));
    }
    size_ = position;
}

bool XDtMem::InsertByte(unsigned position, unsigned char byte, bool record)
{
    change_scope guard(change_lock_);
    // Failing when full also keeps position + 1 within the capacity after a gap fill.
    if (size_ == capacity_ || position >= capacity_)
        return false;
    undo_group step(*this); // a gap filled before the byte goes with it
    // The serial is taken before any push, so the report covers both the extend record and the
    // insert record.
    const unsigned long long records_before = history_.last_serial();
    const unsigned old_size = size_;
    if (position > size_)
        extend_to(position, record);
    else if (position < size_)
        std::memmove(data_ + position + 1, data_ + position, size_ - position);
    if (journalling(record)) {
        undo_record r;
        r.kind = undo_kind::insert_byte;
        r.position = position;
        r.byte = byte;
        history_.push(std::move(r));
    }
    data_[position] = byte;
    ++size_;
    // Filling a gap first counts as part of the same insert.
    report_change(position < old_size ? position : old_size, 0, size_ - old_size, records_before);
    return true;
}

bool XDtMem::AppendByte(unsigned char byte, bool record)
{
    return InsertByte(size_, byte, record);
}

bool XDtMem::InsertFill(unsigned position, bool record)
{
    return InsertByte(position, fill_byte, record);
}

// There is no lock here; InsertBlock, InsertBuffer and ReplaceRange hold change_lock_. capacity_ -
// size_ cannot underflow because size_ never exceeds capacity_.
bool XDtMem::insert_bytes(unsigned position, const unsigned char* bytes, unsigned n, bool record)
{
    // Bounds without overflow: n fits the free room and position + n the capacity.
    if (n == 0 || !bytes || n > capacity_ - size_ || position > capacity_ || n > capacity_ - position)
        return false;
    // Bytes taken from this buffer would move under the copy.
    std::vector<unsigned char> own;
    // Source bytes inside this buffer are copied because the memmove below would shift them first.
    if (bytes >= data_ && bytes < data_ + capacity_) {
        own.assign(bytes, bytes + n);
        bytes = own.data();
    }
    undo_group step(*this);
    const unsigned long long records_before = history_.last_serial();
    const unsigned old_size = size_;
    if (position > size_)
        extend_to(position, record);
    else if (position < size_)
        std::memmove(data_ + position + n, data_ + position, size_ - position);
    if (journalling(record)) {
        undo_record r;
        r.set_insert(position, bytes, n);
        history_.push(std::move(r));
    }
    std::memcpy(data_ + position, bytes, n);
    size_ += n;
    report_change(position < old_size ? position : old_size, 0, size_ - old_size, records_before);
    return true;
}

bool XDtMem::InsertBlock(unsigned position, const XDtBase& source, bool record)
{
    change_scope guard(change_lock_);
    unsigned n = source.GetSize();
    if (n == 0)
        return false;
    const unsigned char* bytes = source.GetData();
    // A non-empty source without data is an error that is thrown, not a false return.
    if (!bytes)
        throw xdt_error_no_data;
    return insert_bytes(position, bytes, n, record);
}

bool XDtMem::InsertBuffer(unsigned position, const unsigned char* bytes, unsigned length, bool record)
{
    change_scope guard(change_lock_);
    return insert_bytes(position, bytes, length, record);
}

bool XDtMem::DeleteByte(unsigned position, bool record)
{
    change_scope guard(change_lock_);
    // The deleted byte goes into the journal before the memmove overwrites it.
    if (size_ == 0 || position >= size_)
        return false;
    const unsigned long long records_before = history_.last_serial();
    if (journalling(record)) {
        undo_record r;
        r.kind = undo_kind::delete_byte;
        r.position = position;
        r.byte = data_[position];
        history_.push(std::move(r));
    }
    std::memmove(data_ + position, data_ + position + 1, size_ - position - 1);
    --size_;
    report_change(position, 1, 0, records_before);
    return true;
}

bool XDtMem::DeleteRange(unsigned from, unsigned to, bool record)
{
    change_scope guard(change_lock_);
    if (size_ == 0)
        return false;
    // 32-bit on purpose: to = 0xFFFFFFFF wraps to an end of 0 and deletes nothing.
    unsigned end = to + 1;
    // The end is exclusive and clamped: with size 10, from 3 and to 100, seven bytes are removed.
    if (end > size_)
        end = size_;
    // end == from passes this check and removes nothing.
    if (end < from)
        return false;
    const unsigned long long records_before = history_.last_serial();
    if (journalling(record)) {
        undo_record r;
        r.set_delete(from, data_ + from, end - from);
        history_.push(std::move(r));
    }
    std::memmove(data_ + from, data_ + end, size_ - end);
    size_ -= end - from;
    report_change(from, end - from, 0, records_before);
    return true;
}

bool XDtMem::SetAt(unsigned position, unsigned char byte, bool record)
{
    change_scope guard(change_lock_);
    if (position >= capacity_)
        return false;
    // A position at or past the end but within the capacity becomes an insert, with any gap filled
    // first.
    if (position >= size_)
        return InsertByte(position, byte, record);
    if (journalling(record)) {
        undo_record r;
        r.kind = undo_kind::overwrite;
        r.position = position;
        r.byte = data_[position];
        r.new_byte = byte;
        history_.push(std::move(r));
    }
    data_[position] = byte;
    return true;
}

bool XDtMem::ReplaceRange(unsigned from, unsigned to, const XDtBase& source, bool record)
{
    change_scope guard(change_lock_);
    // Refuse before deleting: a replacement that fails half-way would have removed
    // the range while reporting that nothing happened.
    unsigned n = source.GetSize();
    if (n == 0)
        return false;
    if (!source.GetData())
        throw xdt_error_no_data;
    unsigned removed = 0;
    // This works out what DeleteRange would remove, without removing anything yet.
    if (size_ != 0) {
        unsigned end = to + 1; // wraps as in DeleteRange
        if (end > size_)
            end = size_;
        if (end >= from)
            removed = end - from;
    }
    // Example: capacity 16, size 16, replacing 4..7 (4 removed) by 6 bytes fails because 6 > 16 -
    // 12, and nothing changes; 4 bytes would fit.
    if (n > capacity_ - (size_ - removed) || from > capacity_ || n > capacity_ - from)
        return false;
    // Replacing a range with this buffer itself inserts its bytes as they were.
    std::vector<unsigned char> own;
    const unsigned char* bytes = source.GetData();
    // When the source is this buffer, its bytes are copied before DeleteRange moves them.
    if (&source == this) {
        own.assign(bytes, bytes + n);
        bytes = own.data();
    }
    undo_group step(*this);
    const unsigned long long records_before = history_.last_serial();
    const unsigned size_before = size_;
    // quiet_ stays raised while the inner delete and insert run, and the combined counts are
    // reported after them.
    ++quiet_;
    DeleteRange(from, to, record);
    const unsigned after_delete = size_;
    bool inserted = insert_bytes(from, bytes, n, record);
    --quiet_;
    // One change: what went and what came (a gap filled before a far position included).
    report_change(from < after_delete ? from : after_delete, size_before - after_delete, size_ - after_delete,
                  records_before);
    return inserted;
}

} // namespace xdata
} // namespace tarno
