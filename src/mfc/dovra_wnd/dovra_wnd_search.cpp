// Find, find next and previous, match highlighting, the jump/find/replace dialog
// command and the replace loop of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/command_rules.h"
#include "mfc/dovra_wnd/dovra_wnd_search_dialog.h"
#include "mfc/dovra_wnd/replace_run.h"
#include "mfc/dovra_wnd/search_dialog_rules.h"
#include "misc/win32_util.h"
#include "xdata/undo_group.h"

#include <optional>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// A byte buffer as a copy of another: the same capacity, bytes and used size.
void copy_bytes(xdata::XDtMem& target, const xdata::XDtBase& source)
{
    // A source without data counts as empty, whatever size it reports.
    const unsigned size = source.GetData() ? source.GetSize() : 0;
    unsigned capacity = source.GetCapacity();
    // The capacity is at least the used size, so a source that reports less capacity than size
    // still fits.
    if (capacity < size) capacity = size;
    target.Reallocate(capacity, size ? source.GetData() : nullptr, size);
}

std::string string_resource(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    return text;
}

} // namespace

// ---- finding ----

bool CDovraWnd::FindNext(unsigned position, bool forward, bool silent, bool equal)
{
    // Match marks are refreshed before searching, so they always follow the current pattern and
    // mode.
    HighlightMatches(equal);
    const unsigned n = m_search_pattern.GetSize();
    unsigned q = position;
    // An empty pattern is never searched for and counts as not found. q goes in as the start
    // offset and comes out as the match offset.
    const bool found = n != 0 && m_data->Find(q, m_search_pattern, forward, equal);
    if (found) {
        if (m_selection.shown) RedrawSelection(false);
        // The selection covers the whole match: a 4-byte match at 0x10 selects 0x10 through 0x13.
        m_selection.start = q;
        m_selection.end = m_selection.previous_end = q + n - 1;
        m_selection.shown = true;
        SetCursorPos(q, false);
    } else if (m_selection.shown) {
        RedrawSelection(true);
    }
    // Silent calls leave the notification to the caller, as ReplaceMatches does.
    if (!silent) Notify(found ? HVN_FOUND : HVN_NOT_FOUND);
    return found;
}

bool CDovraWnd::FindData(const xdata::XDtBase& pattern, bool silent)
{
    copy_bytes(m_search_pattern, pattern);
    // Searches from the cursor itself, so a match starting at the cursor is found.
    return FindNext(GetCursorPos(), !m_search_upward, silent, m_equal_mode);
}

bool CDovraWnd::FindText(const char* text)
{
    std::vector<unsigned char> bytes;
    // Text that does not convert leaves the pattern unchanged and sends no notification.
    if (!TextToBytes(text, bytes)) return false;
    const unsigned n = static_cast<unsigned>(bytes.size());
    m_search_pattern.Reallocate(n, bytes.data(), n);
    return FindNext(GetCursorPos(), !m_search_upward, false, m_equal_mode);
}

void CDovraWnd::AddMatchHighlight(unsigned first, unsigned last)
{
    highlight_range* h = new highlight_range;
    h->text_color = m_colors[color_find_text];
    h->back_color = m_colors[color_find_back];
    h->start = first;
    h->end = h->previous_end = last;
    // Owned and tagged as a find match, so FlushHighlights(HIGHLIGHT_FIND_MATCH) can remove it.
    h->owned = true;
    h->shown = true;
    h->kind = HIGHLIGHT_FIND_MATCH;
    m_highlights.push_back(h);
    unsigned from = first, to = last;
    // Only the part of the match that is on screen is invalidated.
    if (GetSafeHwnd() && ClipRangeToView(from, to)) InvalidateRange(from, to);
}

void CDovraWnd::HighlightMatches(bool equal)
{
    // The marks are rebuilt only when the pattern or the equal mode differs from the pair last
    // remembered.
    if (m_highlight_key.Matches(m_search_pattern, equal)) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    const unsigned n = m_search_pattern.GetSize();
    if (n != 0) {
        // search_matches_to_highlight caps the number of matches at m_match_highlight_limit.
        for (unsigned q : search_matches_to_highlight(*m_data, m_search_pattern, equal, m_match_highlight_limit))
            AddMatchHighlight(q, q + n - 1);
    }
    copy_bytes(m_highlighted_pattern, m_search_pattern);
    m_highlight_key.Remember(m_search_pattern, equal);
}

void CDovraWnd::PatternFromSelection()
{
    const unsigned used = m_data->GetSize();
    // Used only in equal mode, and only with a shown selection that starts inside the data.
    if (!m_selection.shown || !m_equal_mode || used == 0 || m_selection.First() >= used) return;
    const unsigned first = m_selection.First();
    // The selection is clamped to the data. Selecting 5..20 in 10 bytes gives a 5-byte pattern
    // made of bytes 5..9.
    const unsigned last = m_selection.Last() < used ? m_selection.Last() : used - 1;
    const unsigned n = last - first + 1;
    m_search_pattern.Reallocate(n, m_data->GetData() + first, n);
}

void CDovraWnd::OnFindNext()
{
    PatternFromSelection();
    // Starts one past the cursor, so the match the cursor sits on is not found again.
    FindNext(GetCursorPos() + 1, true, false, m_equal_mode);
}

void CDovraWnd::OnFindPrevious()
{
    PatternFromSelection();
    const unsigned cursor = GetCursorPos();
    // There is nothing before offset 0, so the result is reported without searching.
    if (cursor == 0) {
        Notify(HVN_NOT_FOUND);
        return;
    }
    FindNext(cursor - 1, false, false, m_equal_mode);
}

// ---- the dialog command ----

void CDovraWnd::OnJumpFindReplace(UINT id)
{
    if (!command_dialog_allowed(id, m_edit_mode)) return;
    CDovraWndSearch dialog(this);
    // The command ids run in the same order as the dialog's modes, so the offset from ID_HV_JUMP
    // is the mode.
    dialog.m_mode = static_cast<int>(id - ID_HV_JUMP);
    dialog.m_search_upward = m_search_upward;
    dialog.m_replace_all = m_replace_all;
    dialog.m_address = m_last_jump_text;
    dialog.m_mismatch = !m_equal_mode;
    const unsigned used = m_data->GetSize();
    // A selection inside the data becomes the initial pattern. Otherwise the last search pattern
    // is used.
    if (m_selection.shown && used && m_selection.First() < used) {
        const unsigned first = m_selection.First();
        const unsigned last = m_selection.Last() < used ? m_selection.Last() : used - 1;
        dialog.m_pattern.AssignData(m_data->GetData() + first, last - first + 1);
    } else {
        dialog.m_pattern.AssignData(m_search_pattern.GetData(), m_search_pattern.GetSize());
    }
    dialog.m_replacement.AssignData(m_replacement.GetData(), m_replacement.GetSize());
    // Both editors take the view's colours, grid and character mode, and always show the character
    // column.
    for (CDovraWnd* editor : {&dialog.m_pattern, &dialog.m_replacement}) {
        editor->SetGridLines(true, m_separator_kind);
        editor->m_colors = m_colors;
        editor->m_selection.text_color = m_colors[color_sel_text];
        editor->m_selection.back_color = m_colors[color_sel_back];
        editor->m_char_mode = m_char_mode;
        editor->m_chars_shown = true;
    }
    // On Cancel nothing is stored back, so the previous pattern and options stay.
    if (dialog.DoModal() != IDOK) return;

    m_replace_all = dialog.m_replace_all != FALSE;
    m_search_upward = dialog.m_search_upward != FALSE;
    m_last_search_mode = dialog.m_mode;
    m_last_jump_text = dialog.m_address;
    copy_bytes(m_search_pattern, dialog.m_pattern.m_memory);
    copy_bytes(m_replacement, dialog.m_replacement.m_memory);
    m_equal_mode = !dialog.m_mismatch;

    switch (dialog.m_mode) {
    case search_mode_jump: JumpTo(m_last_jump_text.GetString()); break;
    case search_mode_find: FindNext(GetCursorPos(), !m_search_upward, false, m_equal_mode); break;
    case search_mode_replace:
        // Replace mode is carried out only while the view is editable.
        if (IsEditable()) ReplaceMatches();
        break;
    default: break;
    }
}

void CDovraWnd::ReplaceMatches()
{
    if (!IsEditable()) return;
    const bool all = m_replace_all;
    const unsigned n = m_search_pattern.GetSize();
    // replace_run works on m_memory and starts at the cursor, in the direction given by
    // m_search_upward.
    replace_run run(m_memory, m_search_pattern, m_replacement, m_search_upward, all, GetCursorPos());
    unsigned match = 0;
    bool found = run.FindNext(match);
    // In single mode an empty result is not reported here: the loop is skipped and the NOT_FOUND
    // notice comes after it.
    if (!found && all) {
        // Nothing to replace: the search was silent, so say it now.
        Notify(HVN_NOT_FOUND);
        return;
    }
    unsigned last_match = GetCursorPos();
    bool stopped = false;
    // Replace All is one undo step; each confirmed replacement is one of its own.
    std::optional<xdata::undo_group> step;
    // The undo group exists only for Replace All and lives until the function returns, so every
    // replacement falls inside it.
    if (all) step.emplace(m_memory);
    while (found) {
        last_match = match;
        if (!all) {
            // Show the match and ask.
            HighlightMatches(true);
            if (m_selection.shown) RedrawSelection(false);
            m_selection.start = match;
            m_selection.end = m_selection.previous_end = match + n - 1;
            m_selection.shown = true;
            SetCursorPos(match, false);
            Notify(HVN_FOUND);
            // The match is painted before the modal box appears, so the user sees what they are
            // asked about.
            if (GetSafeHwnd()) ::UpdateWindow(GetSafeHwnd());
            // A question, not an error: captioned with the program's name.
            if (MessageBox(string_resource(IDS_HV_REPLACE_ASK).c_str(), misc::program_name().c_str(),
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
                stopped = true;
                break;
            }
        }
        // When the replacement does not fit, the run stops and the bytes already replaced stay
        // replaced.
        if (run.ReplaceMatch() == replace_result::no_room) {
            MessageBox(string_resource(IDS_HV_REPLACE_NO_ROOM).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            stopped = true;
            break;
        }
        // Marks placed before this replacement no longer stand on matches.
        if (!all) FlushHighlights(HIGHLIGHT_FIND_MATCH);
        found = run.FindNext(match);
    }
    // A cancel or a lack of room skips the final redraw and the not-found notice.
    if (!stopped) {
        if (m_selection.shown) RedrawSelection(true);
        if (!all) Notify(HVN_NOT_FOUND);
    }
    // The selection start goes to the last match handled, or to the old cursor position if nothing
    // matched.
    m_selection.start = last_match;
    // With no shown selection, the selection collapses onto that single offset.
    if (!m_selection.shown) m_selection.end = m_selection.previous_end = last_match;
    SetCursorPos(m_selection.First(), false);
    Notify(HVN_REPLACED);
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    Redraw();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
