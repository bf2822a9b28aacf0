#include "mfc/dovra_wnd/replace_run.h"

#include "mfc/dovra_wnd/command_insert_fit.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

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
    else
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
