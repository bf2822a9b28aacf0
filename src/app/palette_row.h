// Compiled tags of the status-bar templates and of the Palette pane: each names a
// value of the view (selection, address, page, size) or a typed value read at the
// cursor, and keeps the text of its last evaluation.
#pragma once
#include "misc/type_word.h"

#include <string>
#include <vector>

namespace tarno {
namespace xdata {
class XDtBase;
}
} // namespace tarno

namespace dovra {

enum palette_kind {
    palette_sel_start = 0,
    palette_sel_end = 1,
    palette_sel_size = 2,
    palette_addr = 3,
    palette_addr_offset = 4,
    palette_addr_page = 5,
    palette_size = 6,
    palette_typed = 7, // a typed value read at the cursor
};

struct palette_row {
    std::string text;  // the tag as written between "<" and ">"
    std::string value; // text of the last evaluation
    int kind = palette_typed;
    tarno::misc::type_word word = 0;
};

// What the rows are evaluated against: the view's data, cursor and selection.
struct palette_source {
    const tarno::xdata::XDtBase* data = nullptr; // null: no data
    unsigned cursor = 0;                          // byte offset within the current page
    unsigned selection_start = 0;                 // the two ends, in either order
    unsigned selection_end = 0;
    int address_digits = 8; // the view's address width, the default display width
};

// Appends one row per tag text that names a view value or a type with a valid
// format; other texts (the mode tag "md" among them) make no row.
void parse_palette_rows(const std::vector<std::string>& tag_texts, std::vector<palette_row>& rows);

// Recomputes every row's value text. A typed value whose bytes run past the data
// shows an empty text: the text of an earlier position or file would mislead.
void evaluate_palette_rows(std::vector<palette_row>& rows, const palette_source& source);

} // namespace dovra
