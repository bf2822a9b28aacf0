#include "mfc/dovra_wnd/char_run.h"

#include "mfc/dovra_wnd/char_text.h"
#include "misc/charset.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

using namespace tarno::misc;

void char_run::Reset()
{
    pending_ = false;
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

void char_run::FlushAsSingles(std::vector<char_draw>& out)
{
    // Printable-or-dot, without the half-width katakana of a lone Shift_JIS byte.
    for (size_t k = 0; k < run_.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(run_[k]);
        out.push_back({start_x_ + static_cast<int>(k) * char_width_, std::string(1, is_printable(c) ? c : '.')});
    }
    run_.clear();
}

void char_run::Feed(unsigned column, bool ends_row, int x, unsigned char b, std::vector<char_draw>& out)
{
    if (column == 0) Reset();

    if (pending_) {
        pending_ = false;
        run_.push_back(static_cast<char>(b));
        if (mode_ == char_mode_sjis) {
            unsigned char lead = static_cast<unsigned char>(run_[0]);
            std::string text = run_;
            if (!(is_sjis_lead(lead) && is_sjis_trail(b) && run_.size() == 2))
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
        return;
    }

    if (ends_row) {
        FlushAsSingles(out);
        unsigned char c = is_printable(b) ? b : '.';
        out.push_back({x, std::string(1, static_cast<char>(c))});
        return;
    }

    if (StartsCharacter(b) || !run_.empty()) {
        bool first = run_.empty();
        run_.push_back(static_cast<char>(b));
        if (mode_ == char_mode_utf8) {
            if (first) {
                start_x_ = x;
                // A three-byte character waits for two more bytes.
                if ((b & 0xE0) != 0xE0) pending_ = true;
            } else {
                pending_ = true;
            }
        } else {
            start_x_ = x;
            pending_ = true;
        }
        return;
    }

    out.push_back({x, std::string(1, single_byte_glyph(mode_ == char_mode_sjis ? char_mode_sjis : char_mode_ascii, b))});
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
