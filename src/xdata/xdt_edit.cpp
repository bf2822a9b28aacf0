#include "xdata/xdt_edit.h"
#include "xdata/xdt_mem.h"
#include <vector>

namespace tarno {
namespace xdata {

XDtEdit::~XDtEdit() = default;

void XDtEdit::apply_block_insert(const undo_record& record)
{
    XDtMem block;
    if (record.payload.expand_into(block))
        InsertBlock(record.position, block, false);
}

bool XDtEdit::Undo()
{
    change_scope guard(change_lock_);
    return apply_step(true);
}

bool XDtEdit::Redo()
{
    change_scope guard(change_lock_);
    return apply_step(false);
}

bool XDtEdit::apply_step(bool back)
{
    int n = back ? history_.back_step_length() : history_.forward_step_length();
    if (n == 0)
        return false;
    int done = 0;
    try {
        for (; done < n; ++done)
            apply_one(back);
    } catch (...) {
        // Go back to where the step began, so that data and journal stay at a state
        // the user has seen. When even that fails they still agree record by record.
        try {
            for (; done > 0; --done)
                apply_one(!back);
        } catch (...) {
        }
        throw;
    }
    return true;
}

void XDtEdit::apply_one(bool back)
{
    const undo_record* r = back ? history_.take_back() : history_.take_forward();
    const change_cause cause = back ? change_cause::undo : change_cause::redo;
    applying_ = cause;
    try {
        if (back)
            apply_undo(*r);
        else
            apply_redo(*r);
    } catch (...) {
        applying_ = change_cause::edit;
        // Out of memory for a block: the data did not change, so neither does the index.
        if (back)
            history_.take_forward();
        else
            history_.take_back();
        throw;
    }
    applying_ = change_cause::edit;
    if (observer_)
        observer_->OnRecordApplied(cause, r->serial);
}

void XDtEdit::report_change(unsigned position, unsigned removed, unsigned inserted,
                            unsigned long long records_before)
{
    if (!observer_ || quiet_ || (removed == 0 && inserted == 0))
        return;
    data_change change;
    change.position = position;
    change.removed = removed;
    change.inserted = inserted;
    if (applying_ == change_cause::edit && history_.last_serial() > records_before) {
        change.first_record = records_before + 1;
        change.last_record = history_.last_serial();
    }
    observer_->OnDataChanged(change, applying_);
}

void XDtEdit::ReportReplacedInPlace(unsigned position, unsigned count, unsigned long long records_before)
{
    report_change(position, count, count, records_before);
}

void XDtEdit::apply_undo(const undo_record& r)
{
    switch (r.kind) {
    case undo_kind::overwrite:
        SetAt(r.position, r.byte, false);
        break;
    case undo_kind::extend:
        DeleteRange(r.position, r.position + r.count - 1, false);
        break;
    case undo_kind::insert_byte:
        DeleteByte(r.position, false);
        break;
    case undo_kind::insert_block:
        DeleteRange(r.position, r.position + r.payload.length - 1, false);
        break;
    case undo_kind::delete_byte:
        InsertByte(r.position, r.byte, false);
        break;
    case undo_kind::delete_block:
        apply_block_insert(r);
        break;
    }
}

void XDtEdit::apply_redo(const undo_record& r)
{
    switch (r.kind) {
    case undo_kind::overwrite:
        SetAt(r.position, r.new_byte, false);
        break;
    case undo_kind::extend: {
        // The gap takes the fill byte it had, whatever the fill byte is now.
        std::vector<unsigned char> gap(r.count, r.byte);
        if (!gap.empty())
            InsertBuffer(r.position, gap.data(), r.count, false);
        break;
    }
    case undo_kind::insert_byte:
        InsertByte(r.position, r.byte, false);
        break;
    case undo_kind::insert_block:
        apply_block_insert(r);
        break;
    case undo_kind::delete_byte:
        DeleteByte(r.position, false);
        break;
    case undo_kind::delete_block:
        DeleteRange(r.position, r.position + r.payload.length - 1, false);
        break;
    }
}

} // namespace xdata
} // namespace tarno
