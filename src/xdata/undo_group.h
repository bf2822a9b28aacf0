// Makes every record journalled during its lifetime one undo step: the edits of one
// user action (a replacement, a paste over a selection, a whole Replace All) are undone
// and redone together. Scopes nest and fold into the outermost one; a scope in which
// nothing is journalled adds no step.
#pragma once
#include "xdata/xdt_edit.h"

namespace tarno {
namespace xdata {

class undo_group {
public:
    explicit undo_group(XDtEdit& edit) : history_(edit.GetUndoHistory()) { history_.open_group(); }
    ~undo_group() { history_.close_group(); }
    undo_group(const undo_group&) = delete;
    undo_group& operator=(const undo_group&) = delete;

private:
    undo_history& history_;
};

} // namespace xdata
} // namespace tarno
