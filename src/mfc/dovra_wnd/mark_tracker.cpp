/*
 * Keeps ranges of kind HIGHLIGHT_FOLLOWS_DATA in step with edits to the data and with undo and
 * redo of those edits. Follow runs for each change: it moves or shrinks each such range, parks the
 * ones the change removes, and writes notes keyed by journal record for ranges whose span undo
 * would not restore by itself. Applied replays those notes on undo or redo, and Unpark puts ranges
 * back near their old list places. Prune drops notes for records the journal no longer holds, and
 * Collect deletes owned parked ranges that no note refers to.
 */
#include "mfc/dovra_wnd/mark_tracker.h"

#include "xdata/undo_history.h"

#include <algorithm>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Maps the inclusive span first..last through one change that removes d bytes at p and inserts r
// there. It returns false only when a pure removal takes every byte. With grow_at_edges, an insert
// at first or just past last widens the span: 10..19 with 5 bytes inserted at 10 becomes 15..24,
// or 10..24 when growing.
bool span_after_change(unsigned& first, unsigned& last, const xdata::data_change& change, bool grow_at_edges)
{
    const unsigned long long p = change.position, d = change.removed, r = change.inserted;
    const unsigned long long a = first, b = last;
    if (d == 0) {
        if (r == 0) return true;
        if (p < a || (p == a && !grow_at_edges)) {
            first = static_cast<unsigned>(a + r);
            last = static_cast<unsigned>(b + r);
        } else if (p <= b || (grow_at_edges && p == b + 1)) {
            last = static_cast<unsigned>(b + r);
        }
        return true;
    }
    const unsigned long long q = p + d - 1; // the last byte taken out
    if (q < a) {
        first = static_cast<unsigned>(a - d + r);
        last = static_cast<unsigned>(b - d + r);
        return true;
    }
    if (p > b) return true;
    // For a pure removal the kept bytes close up from the smaller of a and p. Span 10..19 with
    // 15..24 removed keeps 5 bytes, giving 10..14; with 5..12 removed it keeps 7, giving 5..11.
    if (r == 0) {
        const unsigned long long overlap = std::min(b, q) - std::max(a, p) + 1;
        const unsigned long long kept = b - a + 1 - overlap;
        if (kept == 0) return false;
        const unsigned long long f = a < p ? a : p;
        first = static_cast<unsigned>(f);
        last = static_cast<unsigned>(f + kept - 1);
        return true;
    }
    // A position inside the replaced bytes keeps its offset, up to the last new byte.
    auto map = [&](unsigned long long x) { return x < p ? x : x <= q ? std::min(x, p + r - 1) : x - d + r; };
    // Span 10..19 with 15..24 replaced by 3 bytes: 10 stays, and 19 falls inside the removed bytes
    // and is capped at 17, giving 10..17.
    first = static_cast<unsigned>(map(a));
    last = static_cast<unsigned>(map(b));
    return true;
}

namespace {

// Whether undo, moving the bytes back, moves the range back by itself: true for a
// range the change left alone before it or only moved along after it.
bool moves_back_alone(unsigned a, unsigned b, unsigned na, unsigned nb, const xdata::data_change& c)
{
    const long long shift = static_cast<long long>(c.inserted) - static_cast<long long>(c.removed);
    if (c.position > b) return na == a && nb == b;
    // A removal counts as lying before the range only when its last byte is before a; an insert
    // counts even at a itself.
    const bool after = c.removed ? static_cast<unsigned long long>(c.position) + c.removed <= a : c.position <= a;
    return after && na == a + shift && nb == b + shift;
}

} // namespace

mark_tracker::~mark_tracker()
{
    for (highlight_range* h : parked_)
        if (h->owned) delete h;
}

void mark_tracker::Follow(std::vector<highlight_range*>& list, const xdata::data_change& change,
                          xdata::change_cause cause, const xdata::undo_history& journal)
{
    const bool journalled = change.first_record != 0;
    // Notes whose records the journal has dropped are pruned before new ones are appended.
    if (journalled) Prune(journal);
    const bool grow = typing_ && cause == xdata::change_cause::edit;
    // A typed insert at the very position of the previous change, as after typing over a
    // selection, gives the ranges that change dropped the place of the new bytes.
    const bool takes_place = grow && change.removed == 0 && change.position == typed_over_at_;
    if (!takes_place) typed_over_.clear();
    // One pass that keeps the survivors in order: a comparison may leave a great many.
    size_t kept_count = 0;
    bool parked = false;
    for (size_t k = 0; k < list.size(); ++k) {
        highlight_range* h = list[k];
        if (h->kind & HIGHLIGHT_FOLLOWS_DATA) {
            const unsigned a = h->First(), b = h->Last();
            unsigned na = a, nb = b;
            const bool kept = span_after_change(na, nb, change, grow);
            if (journalled && !(kept && moves_back_alone(a, b, na, nb, change)))
                notes_.push_back({change.first_record, change.last_record, h, kept_count, a, b, true, kept, na, nb});
            if (!kept) {
                parked_.insert(h);
                parked = true;
                if (grow) typed_over_.push_back({h, kept_count});
                continue;
            }
            // Survivors are stored normalised with start no larger than end, and previous_end is
            // matched so no old span is repainted.
            h->start = na;
            h->end = h->previous_end = nb;
        }
        list[kept_count++] = h;
    }
    list.resize(kept_count);
    if (takes_place) TakeTypedPlace(list, change);
    typed_over_at_ = change.position;
    // Parked ranges left without a note, as after an unjournalled change, are freed here.
    if (parked) Collect();
}

void mark_tracker::TakeTypedPlace(std::vector<highlight_range*>& list, const xdata::data_change& change)
{
    // What was typed over a selection stands where the marks it covered stood.
    std::vector<const note*> back;
    std::vector<note> placed;
    for (const auto& gone : typed_over_) {
        highlight_range* h = gone.first;
        if (!parked_.count(h)) continue;
        const unsigned first = change.position, last = change.position + change.inserted - 1;
        // The note is unlisted and keeps the span from before the removal, since parked ranges are
        // not updated, so undoing this insert takes the range out of the list again.
        if (change.first_record)
            notes_.push_back({change.first_record, change.last_record, h, gone.second, h->First(), h->Last(), false,
                              true, first, last});
        // These notes carry record 0 and serve only as input to Unpark; pointers into placed are
        // taken after it stops growing, so they stay valid.
        placed.push_back({0, 0, h, gone.second, 0, 0, false, true, first, last});
    }
    typed_over_.clear();
    for (const note& n : placed) {
        n.mark->start = n.after_first;
        n.mark->end = n.mark->previous_end = n.after_last;
        back.push_back(&n);
    }
    if (!back.empty()) Unpark(list, back);
}

void mark_tracker::Applied(std::vector<highlight_range*>& list, xdata::change_cause cause, unsigned long long record)
{
    if (cause == xdata::change_cause::undo) {
        // lower_bound relies on notes_ being ordered by first_record; undo replays every note of
        // that record.
        auto from = std::lower_bound(notes_.begin(), notes_.end(), record,
                                     [](const note& n, unsigned long long r) { return n.first_record < r; });
        std::vector<const note*> back;
        std::unordered_set<highlight_range*> out;
        for (auto n = from; n != notes_.end() && n->first_record == record; ++n) {
            n->mark->start = n->before_first;
            n->mark->end = n->mark->previous_end = n->before_last;
            // A range placed by typing leaves the list on undo, while a listed range that was
            // parked comes back.
            if (!n->listed)
                out.insert(n->mark);
            else if (parked_.count(n->mark))
                back.push_back(&*n);
        }
        if (!out.empty()) {
            list.erase(std::remove_if(list.begin(), list.end(), [&](highlight_range* h) { return out.count(h) != 0; }),
                       list.end());
            parked_.insert(out.begin(), out.end());
        }
        if (!back.empty()) Unpark(list, back);
    } else if (cause == xdata::change_cause::redo) {
        auto from = std::lower_bound(notes_.begin(), notes_.end(), record,
                                     [](const note& n, unsigned long long r) { return n.last_record < r; });
        std::vector<const note*> back;
        std::unordered_set<highlight_range*> gone;
        for (auto n = from; n != notes_.end() && n->last_record == record; ++n) {
            // Redo drops the ranges the change removed and re-applies the new span of the others.
            if (!n->kept) {
                gone.insert(n->mark);
                continue;
            }
            n->mark->start = n->after_first;
            n->mark->end = n->mark->previous_end = n->after_last;
            if (parked_.count(n->mark)) back.push_back(&*n);
        }
        if (!gone.empty()) {
            list.erase(std::remove_if(list.begin(), list.end(), [&](highlight_range* h) { return gone.count(h) != 0; }),
                       list.end());
            parked_.insert(gone.begin(), gone.end());
        }
        if (!back.empty()) Unpark(list, back);
    }
}

void mark_tracker::Unpark(std::vector<highlight_range*>& list, std::vector<const note*>& back)
{
    // The stable sort keeps notes with equal index in note order. A note goes before the list
    // element at its index: list A,B,C with notes at index 1 and 5 gives A,X,B,C,Y.
    std::stable_sort(back.begin(), back.end(), [](const note* x, const note* y) { return x->index < y->index; });
    std::vector<highlight_range*> merged;
    merged.reserve(list.size() + back.size());
    size_t b = 0;
    for (size_t k = 0; k <= list.size(); ++k) {
        while (b < back.size() && (back[b]->index <= k || k == list.size())) {
            // When erase returns zero the range has already been unparked, so two notes for one
            // range insert it only once.
            if (parked_.erase(back[b]->mark)) merged.push_back(back[b]->mark);
            ++b;
        }
        if (k < list.size()) merged.push_back(list[k]);
    }
    list.swap(merged);
}

void mark_tracker::Forget(const highlight_range* record)
{
    notes_.erase(std::remove_if(notes_.begin(), notes_.end(), [&](const note& n) { return n.mark == record; }),
                 notes_.end());
    // Every note and the parked entry for the range are dropped, but the range itself is not
    // deleted.
    parked_.erase(const_cast<highlight_range*>(record));
}

void mark_tracker::ForgetKinds(unsigned kinds)
{
    if (notes_.empty() && parked_.empty()) return;
    notes_.erase(std::remove_if(notes_.begin(), notes_.end(), [&](const note& n) { return (n.mark->kind & kinds) != 0; }),
                 notes_.end());
    Collect();
}

bool mark_tracker::Remembers(const highlight_range* record) const
{
    // True while the tracker still holds a pointer to the range, either parked or in a note.
    return parked_.count(const_cast<highlight_range*>(record)) != 0 ||
           std::any_of(notes_.begin(), notes_.end(), [&](const note& n) { return n.mark == record; });
}

void mark_tracker::Prune(const xdata::undo_history& journal)
{
    // Notes go with their records: a redo tail cut off by a new edit, or the oldest
    // steps beyond the journal's length.
    const size_t before = notes_.size();
    // The back is trimmed first, then the front is counted and erased in one call; notes between
    // the first and last held ones are not checked.
    while (!notes_.empty() && !journal.holds(notes_.back().first_record))
        notes_.pop_back();
    size_t gone = 0;
    while (gone < notes_.size() && !journal.holds(notes_[gone].first_record))
        ++gone;
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(gone));
    if (notes_.size() != before) Collect();
}

void mark_tracker::Collect()
{
    if (parked_.empty()) return;
    std::unordered_set<const highlight_range*> noted;
    for (const note& n : notes_) noted.insert(n.mark);
    for (auto it = parked_.begin(); it != parked_.end();) {
        if (noted.count(*it)) {
            ++it;
            continue;
        }
        highlight_range* h = *it;
        it = parked_.erase(it);
        // Unowned ranges are only removed from the set.
        if (h->owned) delete h;
    }
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
