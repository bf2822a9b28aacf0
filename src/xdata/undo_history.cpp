/*
 * Keeps the journal's indices consistent as records are pushed, trimmed and stepped over. push
 * cuts the redo tail, keeps the step limit by dropping whole oldest steps and numbers the record.
 * take_back and take_forward move current_index_ by one record, and the step-length functions tell
 * callers how many records make a whole step. A record with joined set belongs to the step of the
 * record before it.
 */
#include "xdata/undo_history.h"
#include <algorithm>
#include <utility>

namespace tarno {
namespace xdata {

void undo_history::push(undo_record record)
{
    // The first record of a group starts the step and later ones join it: at depth 1 with
    // group_started_ false, A gets joined false, then B gets joined true.
    record.joined = group_depth_ > 0 && group_started_ && !records_.empty();
    int last = static_cast<int>(records_.size()) - 1;
    // step_count_ counts only records that start a step, so only the tail's unjoined records lower
    // it.
    if (current_index_ < last) {
        // The redo tail goes; a saved state inside it can no longer be reached.
        for (int i = current_index_ + 1; i <= last; ++i)
            if (!records_[i].joined)
                --step_count_;
        records_.erase(records_.begin() + (current_index_ + 1), records_.end());
        if (saved_index_ > current_index_)
            saved_index_ = saved_unreachable;
    }
    if (!record.joined) {
        // With a limit of 3 and 3 steps held, the oldest step goes before the count becomes 4.
        if (length_limit_ != 0)
            while (step_count_ >= length_limit_ && !records_.empty())
                drop_oldest_step();
        ++step_count_;
    }
    // Serials only rise and records leave only from either end, so records_ stays sorted by serial
    // and holds can search it in halves.
    record.serial = ++last_serial_;
    records_.push_back(std::move(record));
    current_index_ = static_cast<int>(records_.size()) - 1;
    if (group_depth_ > 0)
        group_started_ = true;
}

void undo_history::drop_oldest_step()
{
    // Starting at 1 keeps the step's own first record in the range; k stops at the next step's
    // start. For A, B (joined), C: k is 2, and A and B go.
    int k = 1;
    while (k < static_cast<int>(records_.size()) && records_[k].joined)
        ++k;
    records_.erase(records_.begin(), records_.begin() + k);
    --step_count_;
    // Indices shift down by k: with k = 2, a saved index of 1 becomes -1, while 0 lay inside the
    // dropped step.
    current_index_ -= k;
    // Index -1 now names the state after the dropped step, not the saved one.
    if (saved_index_ >= k - 1)
        saved_index_ -= k;
    else
        saved_index_ = saved_unreachable;
}

bool undo_history::holds(unsigned long long serial) const
{
    auto found = std::lower_bound(records_.begin(), records_.end(), serial,
                                  [](const undo_record& r, unsigned long long s) { return r.serial < s; });
    return found != records_.end() && found->serial == serial;
}

void undo_history::close_group()
{
    // A close at depth 0 is ignored; only leaving the outermost group ends the step being built.
    if (group_depth_ > 0 && --group_depth_ == 0)
        group_started_ = false;
}

void undo_history::clear()
{
    records_.clear();
    current_index_ = -1;
    saved_index_ = -1;
    step_count_ = 0;
    // last_serial_ and group_depth_ stay; an open group's next record starts a new step.
    group_started_ = false;
}

bool undo_history::can_redo() const
{
    return !records_.empty() && current_index_ < static_cast<int>(records_.size()) - 1;
}

int undo_history::back_step_length() const
{
    int i = current_index_;
    if (i < 0)
        return 0;
    // With current 4 and records 3 and 4 joined, i stops at 2, giving 3.
    while (i > 0 && records_[i].joined)
        --i;
    return current_index_ - i + 1;
}

int undo_history::forward_step_length() const
{
    if (!can_redo())
        return 0;
    int n = static_cast<int>(records_.size());
    // Record current+1 starts the next step whatever its flag, so the search begins after it.
    int i = current_index_ + 2;
    while (i < n && records_[i].joined)
        ++i;
    return i - (current_index_ + 1);
}

const undo_record* undo_history::take_back()
{
    if (current_index_ < 0)
        return nullptr;
    group_started_ = false;
    return &records_[current_index_--];
}

const undo_record* undo_history::take_forward()
{
    if (!can_redo())
        return nullptr;
    group_started_ = false;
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
