/*
 * Implements term_codepage for one Windows code page through MultiByteToWideChar and
 * WideCharToMultiByte, and code_page_932 hands out the single instance for 932. The constructor
 * asks GetCPInfoExW for the longest character and the default character, and keeps the member
 * initialisers when that call fails. It then converts the default character back to get its own
 * bytes.
 */
#include "mfc/term_wnd/term_codepage.h"

#include <windows.h>

#include <vector>

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

class windows_code_page : public term_codepage {
public:
    explicit windows_code_page(UINT cp) : cp_(cp)
    {
        CPINFOEXW info{};
        if (GetCPInfoExW(cp_, 0, &info)) {
            max_size_ = info.MaxCharSize;
            default_ = static_cast<char16_t>(info.UnicodeDefaultChar);
        }
        // The default character's own bytes (0x81 0x45 for 932), not the
        // single-byte replacement the code page reports beside it.
        std::string own = from_utf16(std::u16string(1, default_));
        // An empty conversion leaves the initial bytes in place.
        if (!own.empty()) default_bytes_ = own;
    }

    int to_utf16(const unsigned char* bytes, std::size_t length, char16_t* out, int room) const override
    {
        wchar_t buffer[8];
        // The fixed buffer holds 8 units. A conversion that fails, or that needs more than 8
        // units, returns 0, so 0 is what to_utf16 reports then. n may be larger than room, and
        // only the first room units are copied.
        int n = MultiByteToWideChar(cp_, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                                    buffer, 8);
        for (int i = 0; i < n && i < room; ++i) out[i] = static_cast<char16_t>(buffer[i]);
        return n;
    }

    std::string from_utf16(const std::u16string& text) const override
    {
        if (text.empty()) return {};
        const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
        // The first call only measures the output and the second fills a string of exactly that
        // size. A failed measure gives an empty string.
        int n = WideCharToMultiByte(cp_, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        if (n <= 0) return {};
        std::string bytes(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(cp_, 0, w, static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
        return bytes;
    }

    char16_t glyph_char(unsigned char control) const override
    {
        wchar_t c = control;
        char b = static_cast<char>(control);
        // MB_USEGLYPHCHARS asks for the drawn glyph of a control byte. On failure the byte itself
        // comes back, which callers read as "no glyph".
        if (MultiByteToWideChar(cp_, MB_USEGLYPHCHARS, &b, 1, &c, 1) != 1) return control;
        return static_cast<char16_t>(c);
    }

    std::size_t max_char_size() const override { return max_size_; }
    char16_t default_char() const override { return default_; }
    std::string default_char_bytes() const override { return default_bytes_; }

private:
    UINT cp_;
    std::size_t max_size_ = 2;
    char16_t default_ = 0x30FB;
    std::string default_bytes_ = "\x81\x45";
};

} // namespace

const term_codepage& code_page_932()
{
    // The function-local static is built on first use, and that initialisation is thread-safe in
    // C++11.
    static const windows_code_page cp(932);
    return cp;
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
