// The terminal's character set, code page 932 (Shift_JIS). The program converts
// through Win32 (term_codepage_win.cpp); native builds link a stand-in that
// knows the byte classes of Shift_JIS.
#pragma once
#include <cstddef>
#include <string>

namespace tarno {
namespace mfc {
namespace term_wnd {

class term_codepage {
public:
    virtual ~term_codepage() = default;

    // Converts bytes to UTF-16; at most `room` units are stored, the number the
    // bytes convert to is returned (0 when they do not convert at all).
    virtual int to_utf16(const unsigned char* bytes, std::size_t length, char16_t* out, int room) const = 0;
    // UTF-16 to the code page's bytes.
    virtual std::string from_utf16(const std::u16string& text) const = 0;
    // The character shown for a control byte when the code page draws one; the
    // byte itself when it does not.
    virtual char16_t glyph_char(unsigned char control) const = 0;

    // The longest character in bytes and the character undecodable bytes become.
    virtual std::size_t max_char_size() const = 0;
    virtual char16_t default_char() const = 0;
    // default_char() in the code page's own bytes.
    virtual std::string default_char_bytes() const = 0;
};

// Code page 932, shared by every terminal.
const term_codepage& code_page_932();

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
