#include "misc/hex_dump.h"

#include <vector>

namespace tarno {
namespace misc {

namespace {

typedef unsigned char byte;

const char hex_digits[] = "0123456789ABCDEF";

// Wider address fields than this are a broken setting, not a layout.
const std::uint32_t max_address_digits = 64;

void append_byte_hex(std::string& s, unsigned value)
{
    s += hex_digits[(value >> 4) & 0xF];
    s += hex_digits[value & 0xF];
}

// As "%0*X": at least `digits` digits, more when the value needs them.
void append_hex(std::string& s, std::uint64_t value, unsigned digits)
{
    char buffer[16];
    unsigned n = 0;
    do {
        buffer[n++] = hex_digits[value & 0xF];
        value >>= 4;
    } while (value);
    for (unsigned i = n; i < digits; ++i)
        s += '0';
    while (n)
        s += buffer[--n];
}

char printable_or_dot(byte b) { return is_printable(b) ? static_cast<char>(b) : '.'; }

char sjis_single(byte b) { return is_printable(b) || is_halfwidth_katakana(b) ? static_cast<char>(b) : '.'; }

// Converted text must not bring control bytes or stray lead bytes into a dump line.
bool is_displayable_sjis(const std::vector<char>& converted)
{
    size_t n = converted.size();
    while (n && converted[n - 1] == 0)
        --n;
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        byte b = static_cast<byte>(converted[i]);
        if (is_sjis_lead(b)) {
            if (i + 1 >= n || !is_sjis_trail(static_cast<byte>(converted[i + 1])))
                return false;
            ++i;
        } else if (!is_printable(b) && !is_halfwidth_katakana(b)) {
            return false;
        }
    }
    return true;
}

// The character column of one dump line. Multi-byte modes hold the bytes of a
// character until it is complete and then write as many cells as bytes were held,
// so the column stays aligned with the hex bytes.
class text_column {
public:
    explicit text_column(char_mode mode) : mode_(mode) {}

    const std::string& text() const { return line_; }

    void start_line()
    {
        line_.clear();
        held_count_ = 0;
        awaiting_ = false;
    }

    // A position outside the data: nothing can complete across it.
    void add_blank()
    {
        release_held();
        line_ += ' ';
    }

    // closing: the byte is the last of the data or stands in the line's last
    // column, so a three-byte start held before it can no longer complete.
    void add(byte b, bool closing)
    {
        switch (mode_) {
        case char_mode_ebcdic:
            line_ += printable_or_dot(ebcdic_table[b]);
            return;
        case char_mode_sjis:
        case char_mode_eucjp:
        case char_mode_utf8:
        case char_mode_ucs2:
            add_multibyte(b, closing);
            return;
        default:
            line_ += printable_or_dot(b);
            return;
        }
    }

private:
    bool starts_character(byte b) const
    {
        switch (mode_) {
        case char_mode_sjis: return is_sjis_lead(b);
        case char_mode_eucjp: return (b >= 0xA1 && b <= 0xFE) || b == 0x8E;
        case char_mode_utf8: return b >= 0xC0;
        default: return true; // UCS-2: every byte that does not complete a unit
        }
    }

    void add_multibyte(byte b, bool closing)
    {
        if (!awaiting_ && held_count_ && closing)
            release_held();
        if (awaiting_) {
            held_[held_count_++] = b;
            complete();
        } else if (held_count_) {
            held_[held_count_++] = b; // second byte of a three-byte UTF-8 character
            awaiting_ = true;
        } else if (starts_character(b)) {
            held_[0] = b;
            held_count_ = 1;
            awaiting_ = !(mode_ == char_mode_utf8 && b >= 0xE0);
        } else {
            line_ += mode_ == char_mode_sjis ? sjis_single(b) : printable_or_dot(b);
        }
    }

    void complete()
    {
        const int count = held_count_;
        held_count_ = 0;
        awaiting_ = false;
        if (mode_ == char_mode_sjis) {
            if (is_sjis_trail(held_[1])) {
                line_ += static_cast<char>(held_[0]);
                line_ += static_cast<char>(held_[1]);
            } else {
                line_ += sjis_single(held_[0]);
                line_ += sjis_single(held_[1]);
            }
            return;
        }
        std::vector<char>& converted = converted_;
        bool ok;
        if (mode_ == char_mode_ucs2) {
            const char16_t unit[2] = {static_cast<char16_t>(held_[0] | held_[1] << 8), 0};
            ok = ucs2_to_sjis(unit, converted);
        } else {
            // A zero byte inside the character would end the text early.
            char text[4] = {};
            ok = true;
            for (int i = 0; i < count; ++i) {
                text[i] = static_cast<char>(held_[i]);
                ok = ok && held_[i] != 0;
            }
            ok = ok && (mode_ == char_mode_eucjp ? eucjp_to_sjis(text, converted) : utf8_to_sjis(text, converted));
        }
        ok = ok && is_displayable_sjis(converted);
        if (!ok) {
            for (int i = 0; i < count; ++i)
                line_ += printable_or_dot(held_[i]);
            return;
        }
        int written = 0;
        for (char c : converted) {
            if (!c)
                break;
            line_ += c;
            ++written;
        }
        for (; written < count; ++written)
            line_ += ' ';
    }

    void release_held()
    {
        for (int i = 0; i < held_count_; ++i)
            line_ += printable_or_dot(held_[i]);
        held_count_ = 0;
        awaiting_ = false;
    }

    const char_mode mode_;
    std::string line_;
    byte held_[3] = {};
    int held_count_ = 0;
    bool awaiting_ = false; // the next byte completes the character
    std::vector<char> converted_;
};

} // namespace

hex_dump_base::hex_dump_base(dump_output_method* given_sink) : embedded_sink_(stdout)
{
    set_base_defaults();
    sink = given_sink ? given_sink : &embedded_sink_;
}

hex_dump_base::~hex_dump_base() = default;

void hex_dump_base::set_base_defaults()
{
    address_separator = "  ";
    group_separator = " ";
    line_end = "\r";
    bytes_per_line = 16;
    address_digits = 4;
    show_header = true;
    show_address = true;
    show_text = true;
}

hex_dump_multibyte::hex_dump_multibyte(dump_output_method* given_sink)
    : hex_dump_base(given_sink), mode(char_mode_sjis), group_size(4), first_index(0), origin(0), align_lines(false)
{
    set_base_defaults();
}

void hex_dump_multibyte::dump(const unsigned char* data, std::uint32_t length, std::uint32_t base)
{
    if (!sink)
        return;
    sink->clear();
    // Without whole lines there is no layout to write.
    if (bytes_per_line == 0 || (length && !data)) {
        sink->flush();
        return;
    }
    // Positions in 64 bits: origin + length and the rounding may pass 2^32.
    const std::uint64_t per_line = bytes_per_line;
    const std::uint64_t group = group_size;
    const unsigned digits = address_digits < max_address_digits ? address_digits : max_address_digits;
    std::uint64_t first = first_index;
    std::uint64_t end = static_cast<std::uint64_t>(origin) + length;
    if (align_lines) {
        first -= first % per_line;
        if (end % per_line)
            end += per_line - end % per_line;
    }

    std::string line;
    if (show_header) {
        for (std::uint64_t c = 0; c < per_line; ++c) {
            if (c == 0) {
                line.append(digits, ' ');
                line += address_separator;
            } else if (group && c % group == 0) {
                line += group_separator;
            }
            if (c < 0x100)
                append_byte_hex(line, static_cast<unsigned>(c));
            else
                append_hex(line, c, 2);
        }
        if (show_text) {
            line += address_separator;
            for (std::uint64_t c = 0; c < per_line; ++c)
                line += hex_digits[c & 0xF];
        }
        line += line_end;
        sink->print("%s", line.c_str());
        line.clear();
    }

    std::uint64_t last = end;
    if (show_text && end % per_line)
        last += per_line - end % per_line;

    text_column text(mode);
    for (std::uint64_t p = first; p < last; ++p) {
        const std::uint64_t column = p % per_line;
        if (column == 0) {
            if (show_address) {
                append_hex(line, static_cast<std::uint32_t>(base + p), digits);
                line += address_separator;
            }
            text.start_line();
        } else if (group && p % group == 0) {
            line += group_separator;
        }
        const bool inside = p >= origin && p - origin < length;
        if (inside) {
            const std::uint64_t k = p - origin;
            append_byte_hex(line, data[k]);
            if (show_text)
                text.add(data[k], k + 1 == length || column + 1 == per_line);
        } else {
            line += "  ";
            if (show_text)
                text.add_blank();
        }
        if (column + 1 == per_line) {
            if (show_text) {
                line += address_separator;
                line += text.text();
            }
            line += line_end;
            sink->print("%s", line.c_str());
            line.clear();
        }
    }
    if (!line.empty())
        sink->print("%s", line.c_str());
    sink->flush();
}

} // namespace misc
} // namespace tarno
