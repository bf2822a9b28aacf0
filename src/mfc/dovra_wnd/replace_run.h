// One replace command over the data: finds the matches of the pattern one after
// the other and replaces them on request. The window part selects each match,
// asks the user when it must, and reports the end.
//
// The run only ever finds matches made of bytes that were in the data when it
// began: forward it resumes behind the inserted replacement, upward below the
// replaced match. So it ends even when the replacement contains the pattern, and
// it replaces at most the matches that existed at its start.
//
// An equal-length replacement is written over the match in the buffer and
// journalled as an overwrite: nothing behind it moves. Replace All journals all
// of them as one record once the run ends (no match left, no room, or the run
// destroyed), so that a run over millions of matches stays linear and light.
#pragma once
#include "xdata/byte_search.h"
#include "xdata/xdt_edit.h"
#include "xdata/xdt_mem.h"

#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

enum class replace_result {
    replaced,
    no_room,  // the replacement does not fit the buffer; the data is unchanged
    no_match, // no match is pending (or the data no longer holds it); nothing changed
};

class replace_run {
public:
    // Replace all covers the whole data: from its start, or upward from its end.
    // Otherwise the first search starts at the cursor. The replace always looks
    // for bytes equal to the pattern. The objects must outlive the run.
    replace_run(xdata::XDtEdit& data, const xdata::XDtBase& pattern, const xdata::XDtBase& replacement,
                bool upward, bool replace_all, unsigned cursor);
    ~replace_run();
    replace_run(const replace_run&) = delete;
    replace_run& operator=(const replace_run&) = delete;

    // The next match's start; false when none is left (an empty pattern finds
    // nothing) or the run has ended.
    bool FindNext(unsigned& match);
    // Replaces the match FindNext gave last, journalled. An empty replacement
    // deletes the match. After no_room the run has ended.
    replace_result ReplaceMatch();

    unsigned ReplacedCount() const { return replaced_; }

private:
    // Writes an equal-length replacement over the match in a memory buffer; false
    // when it cannot (another kind of data, or the match no longer there).
    bool OverwriteMatch();
    // The next match from position_ in the run's direction, into q.
    bool Search(unsigned& q);
    // Journals the overwrites not yet journalled as one record (when the journal
    // is on); without memory for it they are taken back.
    void JournalWritten();

    xdata::XDtEdit& data_;
    xdata::XDtMem* memory_;         // the data as a memory buffer, or null
    bool batch_;                    // Replace All: journal the overwrites at the end
    std::vector<unsigned> written_; // matches overwritten and not yet journalled
    xdata::repeated_search search_; // of the pattern
    const xdata::XDtBase& pattern_;
    const xdata::XDtBase& replacement_;
    bool forward_;
    bool ended_ = false;
    bool has_match_ = false;
    unsigned position_;  // where the next search starts
    unsigned match_ = 0; // the match FindNext gave last
    unsigned replaced_ = 0;
    unsigned bound_;     // no more disjoint matches than this fit the data at the start
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
