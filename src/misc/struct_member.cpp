#include "misc/struct_member.h"

#include "misc/string_util.h"
#include "misc/struct_definition.h"
#include "misc/typed_value.h"

namespace tarno {
namespace misc {

namespace {

// The text with the blanks around it cut off. A text of one character stays as it
// is: in the character notation a blank is a value.
std::string without_blanks(const std::string& text)
{
    if (text.size() <= 1)
        return text;
    const char blanks[] = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

// --- construction

struct_member::struct_member() : columns(column_count) {}

struct_member::struct_member(const std::vector<std::string>& row, const struct_type* table)
    : columns(column_count), type_table(table)
{
    if (row.size() > 0)
        columns[col_type] = row[0];
    if (row.size() > 1)
        columns[col_name] = row[1];
    const std::string modifiers = row.size() > 2 ? row[2] : std::string();
    columns[col_type_word] =
        string_format("%x", static_cast<unsigned>(parse_type_string(table, columns[col_type].c_str(), modifiers.c_str())));
}

struct_member::struct_member(const struct_member& other)
    : columns(other.columns),
      nested(other.nested ? new struct_definition(*other.nested) : nullptr),
      type_table(other.type_table)
{
}

struct_member::struct_member(struct_member&& other) noexcept = default;

struct_member& struct_member::operator=(const struct_member& other)
{
    if (this != &other) {
        struct_member copy(other);
        *this = std::move(copy);
    }
    return *this;
}

struct_member& struct_member::operator=(struct_member&& other) noexcept = default;

struct_member::~struct_member() = default;

// --- display and editing

std::string struct_member::joined_text() const
{
    return join_strings("\t", columns);
}

const struct_type* struct_member::type_row() const
{
    return columns.size() > col_type ? find_struct_type(type_table, columns[col_type]) : nullptr;
}

bool struct_member::allows_format(std::uint32_t modifier_flag) const
{
    const struct_type* row = type_row();
    return row && (row->allowed_modifiers & modifier_flag) != 0;
}

bool struct_member::reformat_from(const struct_member& other, bool use_other_value)
{
    if (columns.empty() || columns.size() != other.columns.size())
        return false;
    const struct_type* row = type_row();
    if (!row || !row->converter) {
        columns = other.columns;
        return true;
    }
    if (columns.size() < column_count)
        return false;

    // Every built-in notation reads and writes at most eight bytes.
    unsigned char scratch[8] = {};
    std::string value = use_other_value ? other.columns[col_value] : columns[col_value];
    // A typed value that is not wholly one value of the member's notation, or one
    // the member cannot hold, is refused like any other bad value: the parse alone
    // would write what it read up to a stray character (the 0 of "0x10" in
    // decimal), 0 for a float that is no number, or the low bytes of a wider
    // value, and show a value nobody typed. Blanks around it change nothing.
    if (use_other_value && row->converter == default_type_converter) {
        const type_word word = type_word_from_hex(columns[col_type_word]);
        value = without_blanks(value);
        if (!typed_value_whole(value, word) || !typed_value_fits(value, word))
            return false;
    }
    if (!row->converter(1, value, scratch, columns[col_type_word]))
        return false;
    std::string text;
    // A value the new notation cannot show is refused rather than reported as taken over.
    if (!row->converter(0, text, scratch, other.columns[col_type_word]))
        return false;
    columns = other.columns;
    columns[col_value] = text;
    return true;
}

} // namespace misc
} // namespace tarno
