/*
 * Splits a tab-joined row into column texts and joins them back. replace_column goes through both,
 * so every column except the replaced one keeps its text and place.
 */
#include "mfc/tree_control/column_text.h"

namespace tarno {
namespace mfc {
namespace tree_control {

std::vector<std::string> split_columns(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, tab - start));
        // Skipping the tab means a trailing tab yields a final empty part: "a\t" splits into "a"
        // and "".
        start = tab + 1;
    }
}

std::string join_columns(const std::vector<std::string>& parts)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            text += '\t';
        text += parts[i];
    }
    return text;
}

std::string replace_column(const std::string& text, size_t column, const std::string& value)
{
    std::vector<std::string> parts = split_columns(text);
    // Example: "a" with column 2 grows to three parts, giving "a\t\tv".
    if (parts.size() <= column)
        parts.resize(column + 1);
    parts[column] = value;
    return join_columns(parts);
}

} // namespace tree_control
} // namespace mfc
} // namespace tarno
