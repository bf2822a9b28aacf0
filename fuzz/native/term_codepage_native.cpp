// Native stand-in for code page 932: the byte classes of Shift_JIS, with
// double-byte characters mapped onto CJK ideographs, so that the terminal core
// sees lead bytes, trail bytes, invalid pairs and wide characters as in the
// program.
#include "mfc/term_wnd/term_codepage.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

bool lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

class native_code_page : public term_codepage {
public:
    int to_utf16(const unsigned char* bytes, std::size_t length, char16_t* out, int room) const override
    {
        int n = 0;
        auto put = [&](char16_t c) {
            if (n < room) out[n] = c;
            ++n;
        };
        for (std::size_t i = 0; i < length; ++i) {
            unsigned char b = bytes[i];
            if (b < 0x80) {
                put(b);
            } else if (b >= 0xA1 && b <= 0xDF) {
                put(static_cast<char16_t>(0xFF61 + (b - 0xA1)));
            } else if (lead(b) && i + 1 < length && trail(bytes[i + 1])) {
                unsigned code = (b << 8) | bytes[i + 1];
                put(code == 0x8145 ? 0x30FB : static_cast<char16_t>(0x4E00 + code % 0x5000));
                ++i;
            } else {
                put(0x30FB);
            }
        }
        return n;
    }

    std::string from_utf16(const std::u16string& text) const override
    {
        std::string s;
        for (char16_t c : text) {
            if (c < 0x80)
                s += static_cast<char>(c);
            else
                s += "\x81\x45";
        }
        return s;
    }

    char16_t glyph_char(unsigned char control) const override { return control; }
    std::size_t max_char_size() const override { return 2; }
    char16_t default_char() const override { return 0x30FB; }
    std::string default_char_bytes() const override { return "\x81\x45"; }
};

} // namespace

const term_codepage& code_page_932()
{
    static const native_code_page cp;
    return cp;
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
