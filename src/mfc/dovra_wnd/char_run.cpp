#include "mfc/dovra_wnd/char_run.h"

#include "mfc/dovra_wnd/char_text.h"
#include "misc/charset.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

using namespace tarno::misc;

void char_run::Reset()
{
    wanted_ = 0;
    carried_ = 0;
    run_.clear();
    start_x_ = 0;
}

bool char_run::StartsCharacter(unsigned char b) const
{
    switch (mode_) {
    case char_mode_sjis: return is_sjis_lead(b);
    case char_mode_eucjp: return b == 0x8E || (b >= 0xA1 && b != 0xFF);
    case char_mode_utf8: return (b & 0xC0) == 0xC0;
    case char_mode_ucs2: return true;
    default: return false;
    }
}

unsigned char_run::FollowingBytes(unsigned char b) const
{
    // A UTF-8 lead with its top three bits set starts a three-byte character.
    return mode_ == char_mode_utf8 && (b & 0xE0) == 0xE0 ? 2 : 1;
}

bool char_run::FreshAt(const unsigned char* data, unsigned p) const
{
    switch (mode_) {
    case char_mode_ucs2:
        return p % 2 == 0; // units start at even offsets
    case char_mode_utf8:
        // A character takes at most two bytes after its first: two bytes that start
        // none end whatever came before them.
        return p >= 2 ? !StartsCharacter(data[p - 1]) && !StartsCharacter(data[p - 2]) : !StartsCharacter(data[0]);
    default:
        // Two-byte characters: a byte that starts none ends whatever came before it.
        return !StartsCharacter(data[p - 1]);
    }
}

void char_run::Resume(const unsigned char* data, unsigned position, unsigned columns)
{
    Reset();
    if (!data || position == 0 || mode_ < char_mode_sjis || mode_ > char_mode_ucs2) return;
    if (columns == 0) columns = 1;
    const unsigned back = position < lookback_rows * columns ? position : lookback_rows * columns;
    const unsigned top = position - back;
    unsigned from = position;
    while (from > top && !FreshAt(data, from))
        --from;
    // Without such a point the oldest row looked at is taken to start fresh.
    std::vector<char_draw> ignored;
    for (unsigned p = from; p < position; ++p) {
        const unsigned column = p % columns;
        Feed(column, column + 1 == columns, 0, data[p], ignored);
        ignored.clear();
    }
}

void char_run::FlushAsSingles(std::vector<char_draw>& out)
{
    // Printable-or-dot, without the half-width katakana of a lone Shift_JIS byte.
    for (size_t k = 0; k < run_.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(run_[k]);
        out.push_back({start_x_ + static_cast<int>(k) * char_width_, std::string(1, is_printable(c) ? c : '.')});
    }
    run_.clear();
}

void char_run::DrawRun(std::vector<char_draw>& out)
{
    if (mode_ == char_mode_sjis) {
        const unsigned char lead = static_cast<unsigned char>(run_[0]);
        const unsigned char trail = static_cast<unsigned char>(run_[1]);
        std::string text = run_;
        if (!(is_sjis_lead(lead) && is_sjis_trail(trail)))
            for (char& c : text)
                if (!is_printable(static_cast<unsigned char>(c))) c = '.';
        out.push_back({start_x_, text});
        run_.clear();
        return;
    }
    std::string text;
    if (run_to_sjis(mode_, run_, text)) {
        out.push_back({start_x_, text});
        run_.clear();
    } else {
        FlushAsSingles(out);
    }
}

void char_run::Feed(unsigned column, bool ends_row, int x, unsigned char b, std::vector<char_draw>& out)
{
    if (column == 0) {
        run_.clear();
        wanted_ = 0;
    }
    if (carried_ > 0) {
        // The rest of a character that began on the row above.
        --carried_;
        out.push_back({x, "."});
        return;
    }
    if (wanted_ > 0) {
        run_.push_back(static_cast<char>(b));
        if (--wanted_ == 0) {
            DrawRun(out);
        } else if (ends_row) {
            FlushAsSingles(out);
            carried_ = wanted_;
            wanted_ = 0;
        }
        return;
    }
    if (ends_row) {
        // A character never continues into the next row.
        if (StartsCharacter(b)) {
            out.push_back({x, std::string(1, is_printable(b) ? static_cast<char>(b) : '.')});
            carried_ = FollowingBytes(b);
        } else {
            out.push_back({x, std::string(1, single_byte_glyph(mode_ == char_mode_sjis ? char_mode_sjis : char_mode_ascii, b))});
        }
        return;
    }
    if (StartsCharacter(b)) {
        run_.assign(1, static_cast<char>(b));
        wanted_ = FollowingBytes(b);
        start_x_ = x;
        return;
    }
    out.push_back({x, std::string(1, single_byte_glyph(mode_ == char_mode_sjis ? char_mode_sjis : char_mode_ascii, b))});
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
