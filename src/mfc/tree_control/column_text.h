// An item text of the column tree is one row: the texts of its columns joined
// with tabs. These helpers cut and rebuild such rows.
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace mfc {
namespace tree_control {

// Every tab separates, so empty columns keep their place: "a\t\tc" has three
// parts and "" has one (empty) part.
std::vector<std::string> split_columns(const std::string& text);
std::string join_columns(const std::vector<std::string>& parts);
// The row with part `column` replaced by `value`. A row with fewer parts gets
// empty parts up to that column, so the edited text is never dropped.
std::string replace_column(const std::string& text, size_t column, const std::string& value);

} // namespace tree_control
} // namespace mfc
} // namespace tarno
