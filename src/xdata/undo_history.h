// The undo journal of an editable byte buffer: records oldest first, the index of the
// newest applied record and the index at the last save.
#pragma once
#include "xdata/undo_record.h"
#include <vector>

namespace tarno {
namespace xdata {

class undo_history {
public:
    // Saved index once the saved state can no longer be reached by undo or redo: it
    // equals no current index, so the data stays modified.
    static const int saved_unreachable = -2;

    // --- journalling
    void push(undo_record record);
    void clear();
    void mark_saved() { saved_index_ = current_index_; }

    // --- stepping
    bool can_undo() const { return current_index_ >= 0; }
    bool can_redo() const;
    // Copy the record out and move the current index.
    bool step_back(undo_record& record);
    bool step_forward(undo_record& record);
    // The same without copying; null when there is nothing to step over.
    const undo_record* take_back();
    const undo_record* take_forward();

    // --- state
    bool is_modified() const { return current_index_ != saved_index_; }
    int current_index() const { return current_index_; }
    int saved_index() const { return saved_index_; }
    unsigned length_limit() const { return length_limit_; }
    void set_length_limit(unsigned limit) { length_limit_ = limit; }
    const std::vector<undo_record>& records() const { return records_; }

private:
    unsigned length_limit_ = 0; // 0 = unlimited
    int current_index_ = -1;
    int saved_index_ = -1;
    std::vector<undo_record> records_;
};

} // namespace xdata
} // namespace tarno
