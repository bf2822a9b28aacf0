/*
 * Runs one replace command. FindNext searches from position_ in the run's direction and remembers
 * the match. ReplaceMatch replaces it by a delete, an in-place overwrite or a general replace,
 * then moves position_ past the result. Equal-length overwrites gather in written_, and
 * JournalWritten turns them into one undo record: at once for a single replace, at the end for
 * Replace All, and in the destructor for any left. bound_ caps the replacements at the number of
 * disjoint matches the data could hold at the start.
 */
#include "mfc/dovra_wnd/replace_run.h"

#include "mfc/dovra_wnd/command_insert_fit.h"
#include "xdata/xdt_mem.h"

#include <cstring>
#include <new>
#include <utility>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

replace_run::replace_run(xdata::XDtEdit& data, const xdata::XDtBase& pattern, const xdata::XDtBase& replacement,
                         bool upward, bool replace_all, unsigned cursor)
    : data_(data), search_(xdata::byte_pattern{pattern.GetData(), pattern.GetSize(), true}), pattern_(pattern),
      replacement_(replacement), forward_(!upward), position_(cursor)
{
    // Replace All ignores the cursor; upward it starts at the data's end.
    if (replace_all) position_ = upward ? data.GetSize() : 0;
    const unsigned n = pattern.GetSize();
    // For example, 100 bytes and a 3-byte pattern allow at most 33 replacements. An empty pattern,
    // or one without data, gives 0 and ends the run before it starts.
    bound_ = n && pattern.GetData() ? data.GetSize() / n : 0;
    ended_ = bound_ == 0;
    batch_ = replace_all;
    memory_ = dynamic_cast<xdata::XDtMem*>(&data);
}

replace_run::~replace_run()
{
    JournalWritten();
}

bool replace_run::OverwriteMatch()
{
    const unsigned n = pattern_.GetSize();
    if (!memory_ || !memory_->GetBuffer() || !pattern_.GetData() || !replacement_.GetData() ||
        replacement_.GetSize() != n)
        return false;
    // The check against the pattern and the write happen under the data's change lock.
    xdata::change_scope guard(memory_->GetChangeLock());
    // The match may have changed since it was found (the user was asked meanwhile).
    const unsigned size = memory_->GetSize();
    // The match must still lie wholly inside the data: with size 10 and n 4, a match at 7 is
    // refused.
    if (size < n || match_ > size - n) return false;
    unsigned char* target = memory_->GetBuffer() + match_;
    if (std::memcmp(target, pattern_.GetData(), n) != 0) return false;
    written_.push_back(match_);
    std::memmove(target, replacement_.GetData(), n);
    // Outside Replace All, each overwrite is journalled on its own right away.
    if (!batch_) JournalWritten();
    return true;
}

void replace_run::JournalWritten()
{
    if (written_.empty()) return;
    const unsigned n = pattern_.GetSize();
    xdata::change_scope guard(memory_->GetChangeLock());
    // With the journal off, the overwrites are dropped from the list without a record.
    if (memory_->undo_enabled) {
        try {
            xdata::undo_record record;
            record.set_overwrite_runs(written_, pattern_.GetData(), replacement_.GetData(), n);
            memory_->GetUndoHistory().push(std::move(record));
        } catch (const std::bad_alloc&) {
            // No memory for the record: the matches get their bytes back, so that
            // data and journal still agree.
            for (unsigned p : written_)
                std::memcpy(memory_->GetBuffer() + p, pattern_.GetData(), n);
        }
    }
    written_.clear();
}

bool replace_run::Search(unsigned& q)
{
    const size_t hit = forward_ ? search_.forward(data_.GetData(), data_.GetSize(), q)
                                : search_.backward(data_.GetData(), data_.GetSize(), q);
    if (hit == xdata::search_none) return false;
    q = static_cast<unsigned>(hit);
    return true;
}

bool replace_run::FindNext(unsigned& match)
{
    if (ended_) {
        JournalWritten();
        return false;
    }
    if (has_match_) {
        // The last match stays: look past it.
        if (forward_) {
            // Forward, an unreplaced match is passed by only one byte, so an overlapping match is
            // still found.
            position_ = match_ + 1;
        } else if (match_ == 0) {
            ended_ = true;
            JournalWritten();
            return false;
        } else {
            position_ = match_ - 1;
        }
    }
    unsigned q = position_;
    // Reaching bound_ ends the run even when more matches exist.
    if (replaced_ >= bound_ || !Search(q)) {
        ended_ = true;
        has_match_ = false;
        JournalWritten();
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
    // Fit is checked against the size without the match, with r bytes inserted at its place.
    if (r != 0 && !command_insert_fits(data_.GetSize() - n, data_.GetCapacity(), match_, r)) {
        ended_ = true;
        has_match_ = false;
        JournalWritten();
        return replace_result::no_room;
    }
    // An empty replacement deletes the match. Equal length tries the overwrite first and falls
    // back to ReplaceRange when the data is not a memory buffer or the match no longer holds the
    // pattern.
    if (r == 0)
        data_.DeleteRange(match_, last, true);
    else if (r != n || !OverwriteMatch())
        data_.ReplaceRange(match_, last, replacement_, true);
    ++replaced_;
    has_match_ = false;
    if (forward_) {
        // Forward, the search resumes behind the r new bytes, so the replacement is never
        // searched.
        position_ = match_ + r;
    } else if (match_ >= n) {
        // With a match at 10 and n 4, the next search starts at 6; a match there ends at 9 at
        // most.
        position_ = match_ - n; // a match ending below the replaced one
    } else {
        // A match starting below n leaves no room for a whole match before it.
        ended_ = true;
    }
    return replace_result::replaced;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
