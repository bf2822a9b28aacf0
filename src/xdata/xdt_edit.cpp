#include "xdata/xdt_edit.h"
#include "xdata/xdt_mem.h"
#include <cstring>
#include <vector>

namespace tarno {
namespace xdata {

XDtEdit::~XDtEdit() = default;

namespace {

bool is_insert(undo_kind k) { return k == undo_kind::insert_byte || k == undo_kind::insert_block; }
bool is_delete(undo_kind k) { return k == undo_kind::delete_byte || k == undo_kind::delete_block; }

// Bytes an insert or delete record covers.
unsigned run_length(const undo_record& r)
{
    return r.kind == undo_kind::insert_byte || r.kind == undo_kind::delete_byte ? 1 : r.payload.length;
}

// The bytes of an insert or delete record, into scratch; false when its payload does
// not expand.
bool run_bytes(const undo_record& r, std::vector<unsigned char>& scratch)
{
    if (r.kind == undo_kind::insert_byte || r.kind == undo_kind::delete_byte) {
        scratch.assign(1, r.byte);
        return true;
    }
    scratch.resize(r.payload.length);
    return r.payload.expand_to(scratch.data());
}

// Writes the n bytes at each position of an overwrite_runs record: straight into a
// memory buffer (nothing moves, so no one is told), else byte by byte.
void overwrite_runs(XDtEdit& data, const undo_record& r, const unsigned char* bytes)
{
    const unsigned n = r.payload.length, size = data.GetSize();
    XDtMem* memory = dynamic_cast<XDtMem*>(&data);
    unsigned char* buffer = memory ? memory->GetBuffer() : nullptr;
    for (unsigned p : r.positions) {
        if (buffer && p <= size && n <= size - p) {
            std::memcpy(buffer + p, bytes, n);
        } else {
            for (unsigned k = 0; k < n; ++k)
                data.SetAt(p + k, bytes[k], false);
        }
    }
}

} // namespace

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
    std::vector<unsigned char> scratch;
    try {
        while (done < n) {
            if (n - done >= 2 && apply_overwrite_pair(back, scratch))
                done += 2;
            else
                apply_one(back), ++done;
        }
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

// A delete and an insert of the same length at the same place, one right after the
// other in the journal (a replacement that kept the length, as a Replace All writes
// many), are applied as one overwrite: nothing behind them moves, so undoing a whole
// Replace All costs what it cost to do it.
bool XDtEdit::apply_overwrite_pair(bool back, std::vector<unsigned char>& scratch)
{
    const std::vector<undo_record>& records = history_.records();
    const int first = back ? history_.current_index() - 1 : history_.current_index() + 1;
    if (first < 0 || first + 1 >= static_cast<int>(records.size()))
        return false;
    const undo_record& removed = records[first];
    const undo_record& inserted = records[first + 1];
    const unsigned n = run_length(removed);
    if (!is_delete(removed.kind) || !is_insert(inserted.kind) || removed.position != inserted.position || n == 0 ||
        run_length(inserted) != n)
        return false;
    // Taken before anything changes: running out of memory here changes nothing.
    if (!run_bytes(back ? removed : inserted, scratch))
        return false;
    for (unsigned k = 0; k < n; ++k)
        SetAt(removed.position + k, scratch[k], false);
    if (back) {
        history_.take_back();
        history_.take_back();
    } else {
        history_.take_forward();
        history_.take_forward();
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
    case undo_kind::overwrite_runs:
        overwrite_runs(*this, r, r.payload.bytes.data());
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
    case undo_kind::overwrite_runs:
        overwrite_runs(*this, r, r.payload.bytes.data() + r.payload.length);
        break;
    }
}

} // namespace xdata
} // namespace tarno
