// Definition-file text, then a NUL, then bytes: the text is built into definitions
// the way a loaded file is, and each definition is laid over the bytes, read and
// written back, each member's value also on its own and edited to the text's first
// line; the first bytes also serve as a type word for a round trip.
#include "misc/string_util.h"
#include "misc/struct_definition.h"
#include "misc/typed_value.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace tarno::misc;

namespace {

std::vector<std::vector<std::string>> rows_of(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (std::string line : split_char('\n', text.c_str())) {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields = split_char(',', line.c_str());
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

void exercise(struct_definition& d, std::vector<unsigned char>& bytes, const std::string& text_head)
{
    d.size();
    d.clear_values();
    unsigned end = static_cast<unsigned>(bytes.size());
    unsigned char* data = bytes.empty() ? nullptr : bytes.data();
    for (bool packed : {true, false}) {
        d.overlay(data, end, packed, 0, false);
        d.overlay(data, end, packed, 1, true);
    }
    for (struct_member& m : d.members) {
        m.joined_text();
        m.allows_format(0x2000);
        struct_member other(m);
        if (other.columns.size() > struct_member::col_type_word)
            other.columns[struct_member::col_type_word] = "22001001";
        m.reformat_from(other, false);
        // The same member edited to the first line of the text, as a user types it.
        other = m;
        if (other.columns.size() > struct_member::col_value) {
            other.columns[struct_member::col_value] = text_head;
            m.reformat_from(other, true);
        }
        // A value edit converts the member's text into its own bytes only, at the
        // place its offset column names, when those bytes lie inside the data.
        unsigned offset = 0, length = 0;
        if (m.columns.size() > struct_member::col_offset &&
            parse_member_offset(m.columns[struct_member::col_offset], offset, length) &&
            static_cast<unsigned long long>(offset) + length <= end && data)
            encode_member_value(m, data + offset, length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t text_size = nul ? static_cast<size_t>(nul - data) : size;
    // Each definition may hold many members; a short text already reaches every
    // path of the builder while keeping copies of large definitions in bounds.
    if (text_size > 512)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), text_size);
    std::vector<unsigned char> bytes;
    if (nul)
        bytes.assign(nul + 1, data + size);

    std::vector<struct_definition> known;
    struct_definition d;
    d.build_from_rows(rows_of(text), known);
    const std::string head = text.substr(0, text.find('\n'));
    exercise(d, bytes, head);
    for (struct_definition& k : known)
        exercise(k, bytes, head);

    if (bytes.size() >= 4) {
        type_word w;
        std::memcpy(&w, bytes.data(), 4);
        unsigned char value[8] = {};
        std::memcpy(value, bytes.data(), bytes.size() < 8 ? bytes.size() : 8);
        std::string shown;
        if (format_typed_value(0, shown, value, w))
            format_typed_value(1, shown, value, w);
        std::string typed(text.substr(0, 64));
        // An edit asks whether the typed value is whole and fits before it is parsed.
        if (typed_value_whole(typed, w) && typed_value_fits(typed, w))
            format_typed_value(1, typed, value, w);
        parse_type_string(nullptr, text.substr(0, 32).c_str(), text.c_str());
    }
    return 0;
}
