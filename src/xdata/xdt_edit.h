// Editable byte data with its undo journal. Every editing call says whether to journal
// the change; implementations journal only when it asks and journalling is switched on.
#pragma once
#include "xdata/data_change.h"
#include "xdata/undo_history.h"
#include "xdata/xdt_base.h"
#include <vector>

namespace tarno {
namespace xdata {

class XDtEdit : public XDtBase {
public:
    ~XDtEdit() override;

    unsigned long long GetTotalSize() const override { return size_; }
    bool SelectPage(unsigned long long) override { return false; }
    bool IsEditable() const override { return true; }

    // --- editing (positions are 0-based, to is inclusive)
    virtual bool AppendByte(unsigned char byte, bool record) = 0;
    virtual bool InsertFill(unsigned position, bool record) = 0;
    virtual bool InsertByte(unsigned position, unsigned char byte, bool record) = 0;
    virtual bool InsertBlock(unsigned position, const XDtBase& source, bool record) = 0;
    virtual bool InsertBuffer(unsigned position, const unsigned char* bytes, unsigned length, bool record) = 0;
    virtual bool DeleteByte(unsigned position, bool record) = 0;
    virtual bool DeleteRange(unsigned from, unsigned to, bool record) = 0;
    virtual bool SetAt(unsigned position, unsigned char byte, bool record) = 0;
    virtual void Clear() = 0;
    // DeleteRange then InsertBlock (two records in one step), or no change when the
    // insert would be refused.
    virtual bool ReplaceRange(unsigned from, unsigned to, const XDtBase& source, bool record) = 0;
    virtual bool Assign(const unsigned char* bytes, unsigned length) = 0;

    // --- undo and redo: apply the inverse of the newest applied step, or the next step
    // again, record by record without journalling. False when there was nothing to
    // apply. When a step runs out of memory the exception passes on and data and
    // journal are put back where the step began.
    bool Undo();
    bool Redo();

    // --- journal
    undo_history& GetUndoHistory() { return history_; }
    const undo_history& GetUndoHistory() const { return history_; }
    bool IsModified() const { return history_.is_modified(); }

    // --- moved bytes: one observer at most (null for none) hears of every insert and
    // delete, those of undo and redo included.
    void SetObserver(change_observer* observer) { observer_ = observer; }

protected:
    XDtEdit() = default;
    // After an insert or delete: tells the observer, naming the journal records made
    // since records_before (none during undo and redo).
    void report_change(unsigned position, unsigned removed, unsigned inserted, unsigned long long records_before);
    undo_history history_;
    // A replacement reports its delete and insert as one change.
    int quiet_ = 0;

private:
    bool apply_step(bool back);
    bool apply_overwrite_pair(bool back, std::vector<unsigned char>& scratch);
    void apply_one(bool back);
    void apply_undo(const undo_record& record);
    void apply_redo(const undo_record& record);
    void apply_block_insert(const undo_record& record);

    change_observer* observer_ = nullptr;
    change_cause applying_ = change_cause::edit;
};

} // namespace xdata
} // namespace tarno
