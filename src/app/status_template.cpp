/*
 * Turns the status-bar templates into text. Tags are collected from both templates and compiled
 * into palette rows. Each template is expanded by replacing the mode tag and every row's tag with
 * its value, and the result is split at "@" into the two pane texts. edit_mode_word_id picks the
 * string id of the mode word.
 */
#include "app/status_template.h"

#include "app/app_resource.h"
#include "misc/charset.h"
#include "misc/string_util.h"

namespace dovra {

void collect_template_tags(const std::string& text, std::vector<std::string>& tags)
{
    // "<" and ">" lie below the trail-byte range of Shift_JIS, so a byte scan is safe.
    bool open = false;
    std::string inner;
    for (char c : text) {
        if (c == '<') {
            if (open)
                return;
            open = true;
            inner.clear();
        } else if (c == '>') {
            if (!open)
                return;
            // An empty tag "<>" adds nothing.
            if (!inner.empty())
                tags.push_back(inner);
            open = false;
        } else if (open) {
            inner += c;
        }
    }
}

std::vector<palette_row> compile_status_templates(const std::string& with_selection,
                                                  const std::string& without_selection)
{
    std::vector<std::string> tags;
    collect_template_tags(with_selection, tags);
    // These tags are appended after the selection template's, so a tag used in both templates
    // appears twice in the list.
    collect_template_tags(without_selection, tags);
    std::vector<palette_row> rows;
    parse_palette_rows(tags, rows);
    return rows;
}

unsigned edit_mode_word_id(bool read_only, bool insert_mode)
{
    if (read_only)
        return IDS_MODE_READ_ONLY;
    return insert_mode ? IDS_MODE_INSERT : IDS_MODE_OVERWRITE;
}

std::string expand_status_template(std::string text, const std::string& mode_word,
                                   const std::vector<palette_row>& rows)
{
    // "<md>" is replaced first, so a row whose text is "md" never finds its tag.
    tarno::misc::replace_all(text, "<md>", mode_word);
    for (const palette_row& row : rows)
        tarno::misc::replace_all(text, "<" + row.text + ">", row.value);
    return text;
}

std::pair<std::string, std::string> split_status_text(const std::string& text)
{
    // "@" (0x40) is also a Shift_JIS trail byte (the full-width space is 81 40).
    size_t at = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte skips its trail byte, so an "@" trail byte never splits. A lead byte in the
        // last position is tested as a single byte.
        if (tarno::misc::is_sjis_lead(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c == '@') {
            at = i;
            break;
        }
    }
    // No "@", or an "@" first or last, keeps the whole text in the first pane. For example, "@abc"
    // gives "@abc" and "".
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        return {text, std::string()};
    return {text.substr(0, at), text.substr(at + 1)};
}

} // namespace dovra
