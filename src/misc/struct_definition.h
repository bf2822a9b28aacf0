// A record layout: an ordered list of typed members, built from a definition file
// (CSV rows of type, name and modifiers) or from rows a script supplies, and laid
// over raw bytes to turn them into member values and back.
#pragma once
#include "misc/struct_member.h"

#include <string>
#include <vector>

namespace tarno {
namespace misc {

// Result codes of the builders and the overlay.
enum {
    struct_ok = 0,
    struct_no_member = -1,
    struct_empty_name = -2,   // also: a value that does not convert (overlay)
    struct_short_row = -3,    // also: an unknown type (overlay)
    struct_other_format = -4,
    struct_unreadable = -5,
    struct_too_large = -6,    // an array count out of range, or too many members
};

// A definition never holds more members than this, nested members and array
// elements included, so that a count like 0xFFFFFFFF or a chain of nested copies
// cannot exhaust memory.
const size_t max_struct_members = 0x10000;
// Dimensions of one array member (name[2][3] has two); each one nests a level deeper.
const size_t max_array_dimensions = 16;

// The offset column of a laid-over member holds its offset and size in hex;
// false when the text does not hold exactly those two numbers.
bool parse_member_offset(const std::string& text, unsigned& offset, unsigned& size);
// Converts only this member's value text into its bytes (`length` must be the
// type's size); the bytes are unchanged when the text does not convert.
bool encode_member_value(const struct_member& member, unsigned char* bytes, unsigned length);

class struct_definition {
public:
    std::string name;
    const struct_type* type_table = struct_type_table;
    std::vector<struct_member> members;

    // --- building (codes above; the first failure stops)
    struct_definition();
    int load_file(std::vector<struct_definition>& known, const char* path);
    int load_csv(std::vector<struct_definition>& known, const char* path);
    int build_from_rows(const std::vector<std::vector<std::string>>& rows,
                        std::vector<struct_definition>& known);
    int add_member(const struct_member* member, std::vector<struct_definition>& known);
    int assign_members(const std::string& new_name, const struct_member* new_members, size_t count,
                       std::vector<struct_definition>& known);

    // --- layout
    // Packed size in bytes, or -1 when a member's type is unknown.
    int size() const;
    // start plus the members' sizes, each aligned to its own size unless packed;
    // throws the int -1 for an unknown type.
    unsigned compute_size(bool packed, unsigned start) const;

    // --- values
    // Converts between data[start..end) and the members' value columns: returns the
    // offset after the last member processed, or a negative code. A member is read
    // or written only when all of its bytes lie below end.
    int overlay(unsigned char* data, unsigned end, bool packed, int start, bool write);
    void clear_values();
    std::string get_name() const { return name; }

    // Members added through add_member, nested members and array elements included.
    size_t member_count() const { return member_count_; }

private:
    int build_group(const std::vector<std::vector<std::string>>& rows, size_t first, size_t last,
                    std::vector<struct_definition>& known);
    int add_array(struct_member& array, const std::vector<std::string>& parts, std::uint64_t count,
                  std::vector<struct_definition>& known);
    void replace_brackets();
    void remove_members();

    size_t member_count_ = 0;
};

} // namespace misc
} // namespace tarno
