#include "mfc/dovra_wnd/replace_run.h"

#include "mfc/dovra_wnd/command_insert_fit.h"
#include "xdata/undo_group.h"
#include "xdata/xdt_mem.h"

#include <cstring>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// Short runs are journalled as they are: compressing a few bytes saves nothing and
// costs a compressor set-up per match.
const unsigned raw_journal_limit = 64;

void journal_run(xdata::undo_record& record, xdata::undo_kind kind, unsigned position, const unsigned char* bytes,
                 unsigned n)
{
    if (n == 1 || n > raw_journal_limit) {
        if (kind == xdata::undo_kind::delete_block)
            record.set_delete(position, bytes, n);
        else
            record.set_insert(position, bytes, n);
        return;
    }
    record.kind = kind;
    record.position = position;
    record.payload.length = n;
    record.payload.raw = true;
    record.payload.bytes.assign(bytes, bytes + n);
}

// An equal-length replacement written over the match, journalled as the delete and
// the insert a ReplaceRange records, without moving the rest of the buffer: a
// replace-all over large data with many matches stays linear.
bool overwrite_in_place(xdata::XDtEdit& data, unsigned position, const xdata::XDtBase& replacement)
{
    xdata::XDtMem* memory = dynamic_cast<xdata::XDtMem*>(&data);
    const unsigned n = replacement.GetSize();
    if (!memory || !memory->GetBuffer() || !replacement.GetData() || n > memory->GetSize() ||
        position > memory->GetSize() - n)
        return false;
    // Written straight into the buffer: readers on other threads wait as for any change.
    xdata::change_scope guard(memory->GetChangeLock());
    unsigned char* target = memory->GetBuffer() + position;
    const unsigned long long records_before = memory->GetUndoHistory().last_serial();
    if (memory->undo_enabled) {
        xdata::undo_record removed, inserted;
        journal_run(removed, xdata::undo_kind::delete_block, position, target, n);
        journal_run(inserted, xdata::undo_kind::insert_block, position, replacement.GetData(), n);
        xdata::undo_group step(*memory);
        memory->GetUndoHistory().push(std::move(removed));
        memory->GetUndoHistory().push(std::move(inserted));
    }
    std::memmove(target, replacement.GetData(), n);
    memory->ReportReplacedInPlace(position, n, records_before);
    return true;
}

} // namespace

replace_run::replace_run(xdata::XDtEdit& data, const xdata::XDtBase& pattern, const xdata::XDtBase& replacement,
                         bool upward, bool replace_all, unsigned cursor)
    : data_(data), pattern_(pattern), replacement_(replacement), forward_(!upward), position_(cursor)
{
    if (replace_all) position_ = upward ? data.GetSize() : 0;
    const unsigned n = pattern.GetSize();
    bound_ = n ? data.GetSize() / n : 0;
    ended_ = bound_ == 0;
}

bool replace_run::FindNext(unsigned& match)
{
    if (ended_) return false;
    if (has_match_) {
        // The last match stays: look past it.
        if (forward_) {
            position_ = match_ + 1;
        } else if (match_ == 0) {
            ended_ = true;
            return false;
        } else {
            position_ = match_ - 1;
        }
    }
    unsigned q = position_;
    if (replaced_ >= bound_ || !data_.Find(q, pattern_, forward_, true)) {
        ended_ = true;
        has_match_ = false;
        return false;
    }
    match_ = q;
    has_match_ = true;
    match = q;
    return true;
}

replace_result replace_run::ReplaceMatch()
{
    const unsigned n = pattern_.GetSize();
    if (!has_match_ || data_.GetSize() < n || match_ > data_.GetSize() - n) return replace_result::no_match;
    const unsigned r = replacement_.GetSize();
    const unsigned last = match_ + n - 1;
    if (r != 0 && !command_insert_fits(data_.GetSize() - n, data_.GetCapacity(), match_, r)) {
        ended_ = true;
        has_match_ = false;
        return replace_result::no_room;
    }
    if (r == 0)
        data_.DeleteRange(match_, last, true);
    else if (r != n || !overwrite_in_place(data_, match_, replacement_))
        data_.ReplaceRange(match_, last, replacement_, true);
    ++replaced_;
    has_match_ = false;
    if (forward_) {
        position_ = match_ + r;
    } else if (match_ >= n) {
        position_ = match_ - n; // a match ending below the replaced one
    } else {
        ended_ = true;
    }
    return replace_result::replaced;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
