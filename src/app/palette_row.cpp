/*
 * Turns palette row texts into type words and formats each row's value for the current view. A
 * text with a part naming a view tag becomes a view row, and any modifiers in it are merged into
 * the tag's word. Otherwise, the first built-in type name plus the remaining parts as modifiers go
 * through parse_type_string, and rows that come out as 0 are dropped. evaluate_palette_rows then
 * fills each row's value: typed rows read the bytes at the cursor, and view rows take a number
 * from view_value. In both cases the word's top byte is rebuilt with the size (top four bits) and
 * width (next four) chosen there.
 */
#include "app/palette_row.h"

#include "misc/string_util.h"
#include "misc/struct_type.h"
#include "misc/typed_value.h"
#include "xdata/xdt_base.h"

#include <cstdint>
#include <cstring>

namespace dovra {

using tarno::misc::type_word;

namespace {

struct view_tag {
    const char* name;
    int kind;
    type_word word;
};

const view_tag view_tags[] = {
    {"sel_start", palette_sel_start, 0x40000104},
    {"sel_end", palette_sel_end, 0x40000104},
    {"sel_size", palette_sel_size, 0x40000104},
    {"addr", palette_addr, 0x40000104},
    {"addr_offset", palette_addr_offset, 0x40000104},
    {"addr_page", palette_addr_page, 0x41000104},
    {"size", palette_size, 0x40000104},
};

const view_tag* find_view_tag(const std::vector<std::string>& parts)
{
    // Tags are tried in table order, and the first tag that matches any part wins. For example,
    // "size:sel_start" makes a sel_start row.
    for (const view_tag& tag : view_tags)
        for (const std::string& part : parts)
            if (part == tag.name)
                return &tag;
    return nullptr;
}

// Modifiers written after a view tag ("addr_page:1", "size:dec") replace the parts of
// the tag's own word that they set.
type_word merge_modifiers(type_word word, type_word modifiers)
{
    // Each field the modifiers set is first cleared in the tag's word, so a modifier replaces that
    // field instead of being ORed into it.
    if (modifiers & tarno::misc::tw_big_endian)
        word &= ~type_word(tarno::misc::tw_big_endian);
    if (modifiers & tarno::misc::tw_format_mask)
        word &= ~type_word(tarno::misc::tw_format_mask);
    if (modifiers & tarno::misc::tw_width_mask)
        word &= ~type_word(tarno::misc::tw_width_mask);
    return word | modifiers;
}

bool compile_row(const std::string& text, palette_row& row)
{
    std::vector<std::string> parts = tarno::misc::split_tokens(":", text.c_str());
    row.text = text;
    if (const view_tag* tag = find_view_tag(parts)) {
        row.kind = tag->kind;
        row.word = tag->word;
        // The whole text is parsed without a type name. A result of 0 keeps the tag's own word, so
        // a row with a tag is always accepted.
        if (type_word d = tarno::misc::parse_type_string(nullptr, nullptr, text.c_str()))
            row.word = merge_modifiers(tag->word, d);
        return true;
    }
    std::string type_name;
    // Only the first built-in type name is taken out of the parts; a second one stays among the
    // modifiers. With none, type_name stays empty.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (tarno::misc::is_builtin_type(parts[i].c_str())) {
            type_name = parts[i];
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    std::string modifiers = tarno::misc::join_strings(":", parts);
    row.kind = palette_typed;
    row.word = tarno::misc::parse_type_string(nullptr, type_name.c_str(), modifiers.c_str());
    return row.word != 0;
}

std::uint64_t view_value(int kind, const palette_source& source)
{
    // The bounds are ordered, so a selection made backwards gives the same values.
    unsigned low = source.selection_start < source.selection_end ? source.selection_start : source.selection_end;
    unsigned high = source.selection_start < source.selection_end ? source.selection_end : source.selection_start;
    const tarno::xdata::XDtBase* data = source.data;
    switch (kind) {
    case palette_sel_start:
        return low;
    case palette_sel_end:
        return high;
    case palette_sel_size:
        // The size includes both ends and is computed in 64 bits. For example, 0x10 to 0x1F gives
        // 16, and 0 to 0xFFFFFFFF gives 2^32 without wrapping.
        return std::uint64_t(high) - low + 1;
    case palette_addr:
        // The address is the current page times the page size plus the cursor. Without data, it is
        // the cursor alone.
        return data ? data->GetCurrentPage() * data->GetPageSize() + source.cursor : source.cursor;
    case palette_addr_offset:
        return source.cursor;
    case palette_addr_page:
        return data ? data->GetCurrentPage() : 0;
    case palette_size:
        return data ? data->GetTotalSize() : 0;
    }
    return 0;
}

} // namespace

void parse_palette_rows(const std::vector<std::string>& tag_texts, std::vector<palette_row>& rows)
{
    for (const std::string& text : tag_texts) {
        palette_row row;
        if (compile_row(text, row))
            rows.push_back(row);
    }
}

void evaluate_palette_rows(std::vector<palette_row>& rows, const palette_source& source)
{
    // The bytes at the cursor: 8, 4, 2, 1 or none, as far as the data reaches.
    const tarno::xdata::XDtBase* data = source.data;
    const unsigned char* bytes = data ? data->GetData() : nullptr;
    std::uint64_t size = bytes ? data->GetSize() : 0;
    std::uint64_t c = source.cursor;
    // Worked example with a size of 10: cursor 4 gives 4 bytes (4+8 > 10, 4+4 <= 10), cursor 9
    // gives 1, cursor 10 gives 0. Cursor 7 gives 2, although 3 bytes remain.
    unsigned available = size >= c + 8 ? 8 : size >= c + 4 ? 4 : size >= c + 2 ? 2 : c < size ? 1 : 0;
    unsigned char at_cursor[8] = {};
    if (available)
        std::memcpy(at_cursor, bytes + c, available);

    for (palette_row& row : rows) {
        unsigned value_size = tarno::misc::type_word_size(row.word);
        unsigned width = tarno::misc::type_word_width(row.word);
        unsigned char value_bytes[8] = {};
        if (row.kind == palette_typed) {
            // For a typed row, a width of 0 becomes 1 and a size of 0 becomes the width. A row
            // needing more bytes than are available gets an empty value.
            if (width == 0)
                width = 1;
            if (value_size == 0)
                value_size = width;
            if (available < value_size) {
                row.value.clear();
                continue;
            }
            // All 8 bytes are copied; any bytes past the available ones are still zero.
            std::memcpy(value_bytes, at_cursor, sizeof value_bytes);
        } else {
            // View rows default to 4 bytes and to the view's address digits as their width.
            if (value_size == 0)
                value_size = 4;
            if (width == 0)
                width = source.address_digits > 0 ? unsigned(source.address_digits) : 1;
            std::uint64_t v = view_value(row.kind, source);
            // Addresses and sizes of mapped files pass 4 GiB: show them whole.
            if (value_size < 8 && (v >> (8 * value_size)) != 0)
                value_size = 8;
            // The value is stored lowest byte first.
            for (unsigned i = 0; i < 8; ++i)
                value_bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        }
        // The width field holds four bits; a wider address keeps its digits unpadded
        // rather than spilling into the size field.
        if (width > 15)
            width = 0;
        // The new size and width replace the top byte of the row's word; its low 24 bits are kept.
        type_word word = (type_word(value_size) << 28) | (type_word(width) << 24) | (row.word & 0xFFFFFF);
        // If formatting fails, the row shows an empty value.
        if (!tarno::misc::format_typed_value(0, row.value, value_bytes, word))
            row.value.clear();
    }
}

} // namespace dovra
