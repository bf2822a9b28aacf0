// The status-bar templates: text with tags in angle brackets, "<md>" for the edit
// mode, and "@" dividing the text between the bar's two panes.
#pragma once
#include "app/palette_row.h"

#include <string>
#include <utility>
#include <vector>

namespace dovra {

// Appends the inner texts of the template's tags in order. A "<" inside an open
// tag or a ">" outside one ends the scan: only the tags before the fault count.
void collect_template_tags(const std::string& text, std::vector<std::string>& tags);

// The view's status rows: the tags of the selection template (StatusBar1) followed
// by those of the cursor template (StatusBar2), compiled.
std::vector<palette_row> compile_status_templates(const std::string& with_selection,
                                                  const std::string& without_selection);

// String id of the edit-mode word that replaces "<md>".
unsigned edit_mode_word_id(bool read_only, bool insert_mode);

// Replaces "<md>" by the mode word, then every "<tag>" of each row by the row's
// value text (inserted text is not searched again). Tags without a row stay.
std::string expand_status_template(std::string text, const std::string& mode_word,
                                   const std::vector<palette_row>& rows);

// The two pane texts: split at the first "@" when the text on both sides of it is
// non-empty; otherwise the whole text in the first pane and the second empty. A "@"
// that is the second byte of a double-byte character does not split.
std::pair<std::string, std::string> split_status_text(const std::string& text);

} // namespace dovra
