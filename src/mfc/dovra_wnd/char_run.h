// Decides what the character column draws for each visible byte in the
// multi-byte modes (Shift_JIS, EUC-JP, UTF-8, UCS-2): bytes of one character are
// collected and drawn as one text at the cell of the first; a character never
// continues into the next row: its bytes on both sides of the row end are dots, and
// decoding goes on after its last byte. What does not form a character shows as dots.
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

struct char_draw {
    int x;
    std::string text; // Shift_JIS
};

class char_run {
public:
    // Rows looked back at for the state a row starts in.
    enum { lookback_rows = 4 };

    char_run(int mode, int char_width) : mode_(mode), char_width_(char_width) {}

    // Before the first byte of a paint that starts at the beginning of the data.
    void Reset();
    // Before the first byte of a paint that starts with the row at `position` of
    // `data` (rows start at multiples of `columns`): the state that row starts in,
    // decoded forward from a point above it where no character can be under way,
    // at most lookback_rows rows up.
    void Resume(const unsigned char* data, unsigned position, unsigned columns);
    // The byte b of the cell in `column`, drawn at x; `ends_row` is true for the
    // last column of a row and for the last visible byte. Appends what to draw.
    void Feed(unsigned column, bool ends_row, int x, unsigned char b, std::vector<char_draw>& out);

private:
    bool StartsCharacter(unsigned char b) const;
    // Bytes that follow a character's first byte.
    unsigned FollowingBytes(unsigned char b) const;
    // Whether decoding can start fresh at position p of data (p > 0).
    bool FreshAt(const unsigned char* data, unsigned p) const;
    // The collected character, complete.
    void DrawRun(std::vector<char_draw>& out);
    // Every collected byte alone, one cell apart from the run's start.
    void FlushAsSingles(std::vector<char_draw>& out);

    int mode_;
    int char_width_;
    unsigned wanted_ = 0;  // bytes the collected character still needs
    unsigned carried_ = 0; // bytes of a character cut by the row end, still to come
    std::string run_;
    int start_x_ = 0;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
