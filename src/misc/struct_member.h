// One member of a struct definition: its five text columns and, for a member
// whose type is another definition or an array, the nested definition it owns.
#pragma once
#include "misc/struct_type.h"

#include <memory>
#include <string>
#include <vector>

namespace tarno {
namespace misc {

class struct_definition;

struct struct_member {
    // Column indices.
    enum { col_name = 0, col_value = 1, col_type = 2, col_type_word = 3, col_offset = 4, column_count = 5 };

    std::vector<std::string> columns;           // type word as "%x"; offset as "offset size" in hex
    std::unique_ptr<struct_definition> nested;  // null for a plain member
    const struct_type* type_table = nullptr;    // null means the built-in table

    // --- construction (copies deep-copy the nested definition)
    struct_member();
    // A definition file row: type name, member name, optional modifier text.
    struct_member(const std::vector<std::string>& row, const struct_type* table);
    struct_member(const struct_member& other);
    struct_member(struct_member&& other) noexcept;
    struct_member& operator=(const struct_member& other);
    struct_member& operator=(struct_member&& other) noexcept;
    ~struct_member();

    // --- display and editing
    // The five columns joined with tabs (the struct view's item text).
    std::string joined_text() const;
    // Takes over the other member's columns with the value parsed with this
    // member's type word (from the other's value column when asked) and formatted
    // again with the other's. False when the columns do not match, the value
    // does not convert both ways, or (a value taken from the other, as an edit
    // brings it) it is not wholly one value of the member's notation or the
    // member's type cannot hold it; blanks around such a value are cut off.
    bool reformat_from(const struct_member& other, bool use_other_value);
    // True when the type's row exists and allows one of the modifier flags.
    bool allows_format(std::uint32_t modifier_flag) const;

    // The row of this member's type name in its table, or null.
    const struct_type* type_row() const;
};

} // namespace misc
} // namespace tarno
