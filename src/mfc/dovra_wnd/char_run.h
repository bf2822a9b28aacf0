// Decides what the character column draws for each visible byte in the
// multi-byte modes (Shift_JIS, EUC-JP, UTF-8, UCS-2): bytes of one character are
// collected and drawn as one text at the cell of the first; a character never
// continues into the next row; what does not form a character shows as dots.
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
    char_run(int mode, int char_width) : mode_(mode), char_width_(char_width) {}

    // Before the first byte of a paint.
    void Reset();
    // The byte b of the cell in `column`, drawn at x; `ends_row` is true for the
    // last column of a row and for the last visible byte. Appends what to draw.
    void Feed(unsigned column, bool ends_row, int x, unsigned char b, std::vector<char_draw>& out);

private:
    bool StartsCharacter(unsigned char b) const;
    // Every collected byte alone, one cell apart from the run's start.
    void FlushAsSingles(std::vector<char_draw>& out);

    int mode_;
    int char_width_;
    bool pending_ = false;
    std::string run_;
    int start_x_ = 0;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
