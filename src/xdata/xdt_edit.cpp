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
    const undo_record* found = history_.take_back();
    if (!found)
        return false;
    try {
        apply_undo(*found);
    } catch (...) {
        // Out of memory for a block: the data did not change, so neither does the index.
        history_.take_forward();
        throw;
    }
    return true;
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

bool XDtEdit::Redo()
{
    const undo_record* found = history_.take_forward();
    if (!found)
        return false;
    try {
        apply_redo(*found);
    } catch (...) {
        history_.take_back();
        throw;
    }
    return true;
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
