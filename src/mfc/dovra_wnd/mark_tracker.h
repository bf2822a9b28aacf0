// Keeps marks on the bytes they cover while bytes are inserted and deleted: the
// highlight records whose kinds follow the data (user marks, loaded and compare
// ranges) move, grow, shrink or go with their bytes, and undo and redo put them back
// exactly where they were. Find matches, the selection and the struct range keep
// their own rules.
#pragma once
#include "mfc/dovra_wnd/highlight_range.h"
#include "xdata/data_change.h"

#include <unordered_set>
#include <vector>

namespace tarno {
namespace xdata {
class undo_history;
}
namespace mfc {
namespace dovra_wnd {

// Kinds that stand for bytes rather than for a place on the screen: the
// application's ranges above the control's own low bits.
const unsigned HIGHLIGHT_FOLLOWS_DATA = 0xFFFF0000u;

// The inclusive range first..last after `change`; false when none of its bytes
// remain. An insert before the range (at its first byte too) moves it, one inside
// it grows it; one right after its last byte grows it only with grow_at_edges, which
// also grows it by an insert at its first byte (the user typed there). A delete
// shrinks or moves it. A replacement keeps the range's bytes outside the replaced
// ones and reaches into the new bytes as far as it reached into the old.
bool span_after_change(unsigned& first, unsigned& last, const xdata::data_change& change, bool grow_at_edges);

class mark_tracker {
public:
    mark_tracker() = default;
    ~mark_tracker();
    mark_tracker(const mark_tracker&) = delete;
    mark_tracker& operator=(const mark_tracker&) = delete;

    // While one lives, inserts come from the user typing or pasting at the cursor:
    // they grow a range at either edge, and what is typed over a selection takes the
    // place of the marks the selection covered whole.
    class typing {
    public:
        explicit typing(mark_tracker& tracker) : tracker_(tracker), was_(tracker.typing_) { tracker.typing_ = true; }
        ~typing()
        {
            tracker_.typing_ = was_;
            tracker_.typed_over_.clear();
        }
        typing(const typing&) = delete;
        typing& operator=(const typing&) = delete;

    private:
        mark_tracker& tracker_;
        bool was_;
    };

    // Moves the following records of `list` for one change. Records whose bytes are
    // all gone leave the list (kept here while undo may bring them back). The ranges
    // an edit changed are noted against its journal records.
    void Follow(std::vector<highlight_range*>& list, const xdata::data_change& change, xdata::change_cause cause,
                const xdata::undo_history& journal);
    // After undo or redo applied a journal record: the ranges noted for it are set
    // back (undo) or again (redo).
    void Applied(std::vector<highlight_range*>& list, xdata::change_cause cause, unsigned long long record);
    // Before the list deletes a record itself.
    void Forget(const highlight_range* record);
    // The list dropped every record of these kinds: so do the notes.
    void ForgetKinds(unsigned kinds);
    // Whether a note or the parked records still name this record.
    bool Remembers(const highlight_range* record) const;

private:
    struct note {
        unsigned long long first_record, last_record;
        highlight_range* mark;
        size_t index;          // where it stood among the records the change kept
        unsigned before_first, before_last;
        bool listed;           // false: it was out of the list before the change
        bool kept;             // false: the change took all its bytes
        unsigned after_first, after_last;
    };
    void Prune(const xdata::undo_history& journal);
    // Deletes the parked records no note names any more.
    void Collect();
    // Typing right after a delete that took marks whole: they cover the new bytes.
    void TakeTypedPlace(std::vector<highlight_range*>& list, const xdata::data_change& change);
    // Puts parked records back at their places, in one pass over the list.
    void Unpark(std::vector<highlight_range*>& list, std::vector<const note*>& back);

    std::vector<note> notes_;                       // in the order of their records
    std::unordered_set<highlight_range*> parked_;   // out of the list, kept for undo
    bool typing_ = false;
    // While typing: the marks the last delete took whole, and where it was.
    std::vector<std::pair<highlight_range*, size_t>> typed_over_;
    unsigned typed_over_at_ = 0;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
