// The undo journal of an editable byte buffer: records oldest first, the index of the
// newest applied record and the index at the last save.
//
// Records form steps: one user action may take several records (a replacement is a
// delete and an insert), and undo and redo go a whole step at a time. Records pushed
// while a group is open join the first record of the group in one step; a record
// pushed outside a group is a step of its own.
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

    // --- grouping: groups nest, and only the outermost one makes the step. A group
    // that receives no record adds no step. Stepping back or forward, or emptying the
    // journal, ends the step being built: a later record starts a new one.
    void open_group() { ++group_depth_; }
    void close_group();
    bool group_open() const { return group_depth_ > 0; }

    // --- stepping, one record at a time
    bool can_undo() const { return current_index_ >= 0; }
    bool can_redo() const;
    // Copy the record out and move the current index.
    bool step_back(undo_record& record);
    bool step_forward(undo_record& record);
    // The same without copying; null when there is nothing to step over.
    const undo_record* take_back();
    const undo_record* take_forward();
    // Records of the step that ends at the current index (that undo takes) and of the
    // step after it (that redo takes); 0 when there is none.
    int back_step_length() const;
    int forward_step_length() const;

    // --- state
    bool is_modified() const { return current_index_ != saved_index_; }
    int current_index() const { return current_index_; }
    int saved_index() const { return saved_index_; }
    // Maximum number of steps kept; 0 = unlimited. Beyond it the oldest step goes as
    // a whole.
    unsigned length_limit() const { return length_limit_; }
    void set_length_limit(unsigned limit) { length_limit_ = limit; }
    unsigned step_count() const { return step_count_; }
    const std::vector<undo_record>& records() const { return records_; }
    // The serial number of the newest record pushed (0 before the first); records
    // are numbered upwards and numbers are never used twice, not even after clear.
    unsigned long long last_serial() const { return last_serial_; }
    // Whether a record with that serial number is still in the journal.
    bool holds(unsigned long long serial) const;

private:
    void drop_oldest_step();

    unsigned length_limit_ = 0; // 0 = unlimited
    int current_index_ = -1;
    int saved_index_ = -1;
    std::vector<undo_record> records_;
    unsigned step_count_ = 0;   // records that start a step
    unsigned group_depth_ = 0;
    bool group_started_ = false; // the open group has pushed its first record
    unsigned long long last_serial_ = 0;
};

} // namespace xdata
} // namespace tarno
