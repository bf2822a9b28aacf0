#include "xdata/undo_history.h"
#include <utility>

namespace tarno {
namespace xdata {

void undo_history::push(undo_record record)
{
    bool tail_dropped = false;
    int last = static_cast<int>(records_.size()) - 1;
    if (!records_.empty() && current_index_ < last) {
        records_.erase(records_.begin() + (current_index_ + 1), records_.end());
        tail_dropped = true;
    }
    if (length_limit_ != 0 && records_.size() >= length_limit_) {
        records_.erase(records_.begin());
        // Index -1 now names the state after the dropped record, not the saved one.
        if (saved_index_ >= 0)
            --saved_index_;
        else
            saved_index_ = saved_unreachable;
    } else {
        ++current_index_;
        if (tail_dropped && current_index_ <= saved_index_)
            saved_index_ = saved_unreachable;
    }
    records_.push_back(std::move(record));
}

void undo_history::clear()
{
    records_.clear();
    current_index_ = -1;
    saved_index_ = -1;
}

bool undo_history::can_redo() const
{
    return !records_.empty() && current_index_ < static_cast<int>(records_.size()) - 1;
}

const undo_record* undo_history::take_back()
{
    if (current_index_ < 0)
        return nullptr;
    return &records_[current_index_--];
}

const undo_record* undo_history::take_forward()
{
    if (!can_redo())
        return nullptr;
    return &records_[++current_index_];
}

bool undo_history::step_back(undo_record& record)
{
    const undo_record* r = take_back();
    if (!r)
        return false;
    record = *r;
    return true;
}

bool undo_history::step_forward(undo_record& record)
{
    const undo_record* r = take_forward();
    if (!r)
        return false;
    record = *r;
    return true;
}

} // namespace xdata
} // namespace tarno
