/*
 * Builds record layouts from CSV rows or from member lists, lays them over raw bytes, and converts
 * between those bytes and the members' value texts. Building adds members one at a time through
 * add_member, which resolves type names against the definitions already in known and turns name[n]
 * into a nested definition of n element copies. add_member also keeps a running member count under
 * max_struct_members. compute_size and overlay then walk the members in order, recursing into
 * nested definitions and aligning each plain member to its own size unless packed. The type row of
 * each member supplies its size and a converter; mode 0 turns bytes into text and mode 1 turns
 * text into bytes.
 */
#include "misc/struct_definition.h"

#include "misc/string_util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tarno {
namespace misc {

namespace {

// The struct_member constructor puts row[1] into the name column, so a row such as "Point,+"
// becomes a "+" member, and add_member takes the definition name "Point" from its type column.
bool is_header_row(const std::vector<std::string>& row)
{
    return row.size() > 1 && row[1] == "+";
}

// Every member object in the definition, those of nested definitions included.
size_t count_members(const struct_definition& definition)
{
    // Example: one plain member plus one member whose nested definition has three plain members
    // counts 1 + (1 + 3) = 5.
    size_t n = 0;
    for (const struct_member& m : definition.members)
        n += 1 + (m.nested ? count_members(*m.nested) : 0);
    return n;
}

// Example: offset 16 and size 4 give "10 4", the form parse_member_offset reads back.
std::string offset_text(long long offset, long long size)
{
    return string_format("%llx %llx", static_cast<unsigned long long>(offset),
                         static_cast<unsigned long long>(size));
}

} // namespace

bool parse_member_offset(const std::string& text, unsigned& offset, unsigned& size)
{
    std::vector<std::string> parts = split_tokens(" ", text.c_str());
    if (parts.size() != 2)
        return false;
    unsigned values[2];
    for (int i = 0; i < 2; ++i) {
        char* end = nullptr;
        // Base 16 also accepts a leading "0x". A leading '-' is refused, because strtoull would
        // wrap it to a large value, and anything over 32 bits is refused too. split_tokens never
        // yields an empty part, so parts[i][0] exists.
        unsigned long long value = std::strtoull(parts[i].c_str(), &end, 16);
        if (!end || *end || parts[i][0] == '-' || value > 0xFFFFFFFFull)
            return false;
        values[i] = static_cast<unsigned>(value);
    }
    offset = values[0];
    size = values[1];
    return true;
}

bool encode_member_value(const struct_member& member, unsigned char* bytes, unsigned length)
{
    const struct_type* row = member.type_row();
    if (!row || !row->converter || member.nested || row->size != length ||
        member.columns.size() < struct_member::column_count)
        return false;
    // The converter works on a copy padded as in overlay.
    std::vector<unsigned char> scratch(length < 16 ? 16 : length, 0);
    std::memcpy(scratch.data(), bytes, length);
    std::string text = member.columns[struct_member::col_value];
    if (!row->converter(1, text, scratch.data(), member.columns[struct_member::col_type_word]))
        return false;
    std::memcpy(bytes, scratch.data(), length);
    return true;
}

struct_definition::struct_definition() = default;

// --- building

int struct_definition::load_file(std::vector<struct_definition>& known, const char* path)
{
    // The other definition format is never read: every file is a CSV file.
    return load_csv(known, path);
}

// The path serves as the name until a header row replaces it, and earlier members are dropped
// before the build.
int struct_definition::load_csv(std::vector<struct_definition>& known, const char* path)
{
    std::vector<std::vector<std::string>> rows;
    if (!path || !csv_read(path, rows))
        return struct_unreadable;
    name = path;
    remove_members();
    return build_from_rows(rows, known);
}

int struct_definition::build_from_rows(const std::vector<std::vector<std::string>>& rows,
                                       std::vector<struct_definition>& known)
{
    // Every row is checked for at least two fields before anything is built.
    size_t headers = 0;
    for (const auto& row : rows) {
        if (row.size() < 2) {
            name.clear(); // a failed build never keeps a name
            return struct_short_row;
        }
        if (is_header_row(row))
            ++headers;
    }

    // With several header rows each group but the last becomes a definition of its
    // own, known to the groups after it.
    size_t begin = 0;
    // Example: rows H1, a, b, H2, c build [H1, a, b] as its own definition and push it to known,
    // then build [H2, c] into this one. Any rows before the first header row also form a group of
    // their own. Groups pushed before a failure stay in known.
    if (headers >= 2) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!is_header_row(rows[i]))
                continue;
            if (i > begin) {
                struct_definition group;
                int code = group.build_group(rows, begin, i, known);
                if (code != struct_ok)
                    return code;
                known.push_back(std::move(group));
            }
            // The header row opens the next group, where add_member reads that group's name from
            // it.
            begin = i;
        }
    }
    int code = build_group(rows, begin, rows.size(), known);
    if (code != struct_ok)
        return code;
    // A copy of the finished definition is added, so later files can nest it by name.
    known.push_back(*this);
    return struct_ok;
}

int struct_definition::build_group(const std::vector<std::vector<std::string>>& rows, size_t first,
                                   size_t last, std::vector<struct_definition>& known)
{
    for (size_t i = first; i < last; ++i) {
        // Each row is read with this definition's type table, which turns the type and modifier
        // columns into the member's type word.
        struct_member member(rows[i], type_table);
        int code = add_member(&member, known);
        if (code != struct_ok) {
            name.clear();
            return code;
        }
    }
    replace_brackets();
    return struct_ok;
}

int struct_definition::add_member(const struct_member* member, std::vector<struct_definition>& known)
{
    if (!member)
        return struct_no_member;
    if (member->columns.empty() || member->columns[struct_member::col_name].empty())
        return struct_empty_name;
    const std::string& member_name = member->columns[struct_member::col_name];
    if (member_name == "+") {
        name = member->columns.size() > struct_member::col_type ? member->columns[struct_member::col_type]
                                                                 : std::string();
        return struct_ok;
    }

    struct_member added(*member);
    if (added.columns.size() < struct_member::column_count)
        added.columns.resize(struct_member::column_count);

    // Example: "x[2][3]" splits into "x", "2", "3]". Base 0 lets a count be written as decimal,
    // hex "0x..." or octal. A zero or unreadable count leaves the member as a plain, non-array
    // member.
    std::vector<std::string> parts = split_tokens("[]", member_name.c_str(), 3);
    if (parts.size() >= 2) {
        std::uint64_t count = std::strtoull(parts[1].c_str(), nullptr, 0);
        if (count != 0) {
            int code = add_array(added, parts, count, known);
            if (code != struct_ok)
                return code;
        }
    }

    // The first definition in known whose name equals the type column is deep-copied, so later
    // changes to known do not reach this member.
    if (!added.nested) {
        for (const struct_definition& definition : known) {
            if (definition.name == added.columns[struct_member::col_type]) {
                added.nested.reset(new struct_definition(definition));
                break;
            }
        }
    }

    // The first test rejects an oversized member on its own. Either way the definition is left as
    // it was, because nothing is added until both checks pass.
    size_t weight = 1 + (added.nested ? count_members(*added.nested) : 0);
    if (weight > max_struct_members || member_count_ + weight > max_struct_members)
        return struct_too_large;
    members.push_back(std::move(added));
    member_count_ += weight;
    return struct_ok;
}

int struct_definition::add_array(struct_member& array, const std::vector<std::string>& parts,
                                 std::uint64_t count, std::vector<struct_definition>& known)
{
    // Checked before any element exists: a count read from a file may be anything.
    const size_t element_weight = 1 + (array.nested ? count_members(*array.nested) : 0);
    const std::string& array_name = array.columns[struct_member::col_name];
    // With an element weight of 1 this allows at most 65536 elements. Refusing more than
    // max_array_dimensions '[' characters bounds how deep the element expansion below can nest.
    if (count > max_struct_members / element_weight ||
        size_t(std::count(array_name.begin(), array_name.end(), '[')) > max_array_dimensions)
        return struct_too_large;

    std::vector<struct_member> elements;
    elements.reserve(static_cast<size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        struct_member element(array);
        element.type_table = type_table;
        // Continuing the example, element 0 of "x[2][3]" becomes "x<0>[3]", which add_member
        // expands again into a three-element array.
        element.columns[struct_member::col_name] =
            string_format("%s<%u>", parts[0].c_str(), static_cast<unsigned>(i));
        // Further dimensions make each element an array of its own.
        if (parts.size() > 2)
            element.columns[struct_member::col_name] += "[" + parts[2];
        elements.push_back(std::move(element));
    }

    std::unique_ptr<struct_definition> nested(new struct_definition);
    // Each element goes through add_member, so further dimensions and type names are resolved
    // recursively, and the nested definition enforces the member limit on its own count.
    int code = nested->assign_members(std::string(), elements.data(), elements.size(), known);
    if (code != struct_ok)
        return code;
    array.nested = std::move(nested);
    // Once the elements carry the values, the array member itself keeps no type word.
    array.columns[struct_member::col_type_word].clear();
    return struct_ok;
}

int struct_definition::assign_members(const std::string& new_name, const struct_member* new_members,
                                      size_t count, std::vector<struct_definition>& known)
{
    // Earlier members are always dropped. A null list fails with struct_no_member as soon as count
    // is above zero, and count 0 leaves an empty definition under the new name.
    name = new_name;
    remove_members();
    for (size_t i = 0; i < count; ++i) {
        int code = add_member(new_members ? &new_members[i] : nullptr, known);
        if (code != struct_ok) {
            name.clear();
            return code;
        }
    }
    replace_brackets();
    return struct_ok;
}

// This runs only after all members are added, because add_member splits names at '['. It changes
// every column of each member, not only the name, while nested element names were already
// converted inside assign_members.
void struct_definition::replace_brackets()
{
    // Array indices show as name<0>.
    for (struct_member& m : members) {
        for (std::string& column : m.columns) {
            for (char& c : column) {
                if (c == '[')
                    c = '<';
                else if (c == ']')
                    c = '>';
            }
        }
    }
}

void struct_definition::remove_members()
{
    members.clear();
    member_count_ = 0;
}

// --- layout

int struct_definition::size() const
{
    try {
        // compute_size reports an unknown type by throwing the int -1, which is turned back into
        // -1 here.
        return static_cast<int>(compute_size(true, 0));
    } catch (int) {
        return -1;
    }
}

// Aligned example: offset 1 and a 4-byte member give (1 + 3) / 4 * 4 = 4, so the member occupies
// 4..8. A nested definition continues from the running offset.
unsigned struct_definition::compute_size(bool packed, unsigned start) const
{
    unsigned offset = start;
    for (const struct_member& m : members) {
        if (m.nested) {
            offset = m.nested->compute_size(packed, offset);
            continue;
        }
        const struct_type* row = m.type_row();
        if (!row)
            throw -1;
        if (!packed && row->size > 1)
            offset = (offset + row->size - 1) / row->size * row->size;
        offset += row->size;
    }
    return offset;
}

// --- values

int struct_definition::overlay(unsigned char* data, unsigned end, bool packed, int start, bool write)
{
    // A negative start is a result code from an earlier call and is passed through unchanged.
    if (start < 0)
        return start;
    if (!data)
        return 0;
    if (members.empty())
        return start;

    // Offsets are returned as int: nothing past INT_MAX is reachable.
    const long long limit = end < unsigned(INT_MAX) ? static_cast<long long>(end) : INT_MAX;
    long long offset = start;
    for (struct_member& m : members) {
        if (offset >= limit)
            break;
        if (m.columns.size() < struct_member::column_count)
            m.columns.resize(struct_member::column_count);

        if (m.nested) {
            // Example: a nested definition that starts at 8 and returns 20 gets the offset text "8
            // c".
            int result = m.nested->overlay(data, end, packed, static_cast<int>(offset), write);
            if (result < 0)
                return result;
            m.columns[struct_member::col_offset] = offset_text(offset, result - offset);
            offset = result;
            continue;
        }

        const struct_type* row = m.type_row();
        if (!row)
            return struct_short_row;
        const long long size = row->size;
        long long at = offset;
        if (!packed && size > 1)
            at = (at + size - 1) / size * size;
        // A member is converted only when all of its bytes are inside the data.
        if (at + size > limit)
            break;

        // The converter works on a copy padded to eight bytes, so that a type word
        // wider than its row never reaches past the member.
        unsigned char small[16] = {};
        std::vector<unsigned char> large;
        unsigned char* scratch = small;
        // Members larger than the 16-byte buffer get a zeroed heap copy of their own size.
        if (size > static_cast<long long>(sizeof small)) {
            large.assign(static_cast<size_t>(size), 0);
            scratch = large.data();
        }
        std::memcpy(scratch, data + at, static_cast<size_t>(size));
        if (!write) {
            std::string text;
            if (!row->converter || !row->converter(0, text, scratch, m.columns[struct_member::col_type_word]))
                return struct_empty_name;
            m.columns[struct_member::col_value] = text;
        } else if (!m.columns[struct_member::col_value].empty()) {
            if (!row->converter ||
                !row->converter(1, m.columns[struct_member::col_value], scratch,
                                m.columns[struct_member::col_type_word]))
                return struct_empty_name;
            // Bytes are written back only after the converter accepts the text, so a rejected
            // value changes nothing in data.
            std::memcpy(data + at, scratch, static_cast<size_t>(size));
        }
        m.columns[struct_member::col_offset] = offset_text(at, size);
        offset = at + size;
    }
    return static_cast<int>(offset);
}

void struct_definition::clear_values()
{
    // Recurses into nested definitions; the offset and type columns stay as they are.
    for (struct_member& m : members) {
        if (m.columns.size() > struct_member::col_value)
            m.columns[struct_member::col_value].clear();
        if (m.nested)
            m.nested->clear_values();
    }
}

} // namespace misc
} // namespace tarno
