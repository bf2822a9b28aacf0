// One coloured range of the hex view: the selection, a find match, a user mark or
// a range the application adds. The covered bytes run from the smaller to the
// larger of start and end, both included.
#pragma once
#include <windows.h>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Kinds, a bit set; the application adds its own bits for its ranges.
enum : unsigned {
    HIGHLIGHT_SELECTION = 1,
    HIGHLIGHT_FIND_MATCH = 2,
    HIGHLIGHT_USER_MARK = 0x20000,
};

struct highlight_range {
    COLORREF text_color = 0;
    COLORREF back_color = 0;
    unsigned start = 0;        // for the selection: the fixed end
    unsigned end = 0;          // for the selection: the end the cursor follows
    unsigned previous_end = 0; // end before the last move, so only the change is repainted
    bool owned = false;        // the list deletes the record when it is flushed
    bool shown = false;        // on screen; for the selection: a selection exists
    unsigned kind = 0;

    unsigned First() const { return start < end ? start : end; }
    unsigned Last() const { return start < end ? end : start; }
    // The span to repaint: start, end and the previous end.
    unsigned RepaintFirst() const { unsigned f = First(); return previous_end < f ? previous_end : f; }
    unsigned RepaintLast() const { unsigned l = Last(); return previous_end > l ? previous_end : l; }
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
