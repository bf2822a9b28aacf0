// Editing, clipboard and file commands of the hex view, their update rules, the
// context menu and dropped files.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "classlib/file_dialog.h"
#include "classlib/menu.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/command_insert_fit.h"
#include "mfc/dovra_wnd/command_rules.h"
#include "mfc/dovra_wnd/copy_paste.h"
#include "mfc/dovra_wnd/copy_text.h"
#include "mfc/list_control/popup_menu_ui.h"
#include "misc/win32_util.h"
#include "xdata/undo_group.h"

#include <new>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// Holds description and pattern pairs split by bars and closed by a double bar. The open and save
// dialogs both use it.
const char* const all_files_filter = "All files(*.*)|*.*||";

// The clipboard's text, read with the clipboard open and closed again on every path.
bool read_clipboard_text(HWND owner, std::string& text)
{
    // When another window holds the clipboard, the text is reported as missing instead of waited
    // for.
    if (!::OpenClipboard(owner)) return false;
    if (!::IsClipboardFormatAvailable(CF_TEXT)) {
        ::CloseClipboard();
        return false;
    }
    return misc::clipboard_get_text(text); // closes the clipboard
}

} // namespace

// ---- update rules ----

void CDovraWnd::OnUpdateCommandUI(CCmdUI* ui)
{
    if (!ui) return;
    // Takes a snapshot of the view's state so that command_update can decide enable, check and
    // radio marks from data alone.
    command_state s;
    s.edit_mode = m_edit_mode;
    s.data_editable = m_data->IsEditable();
    s.used_size = m_data->GetSize();
    s.selection = m_selection.shown;
    if (const xdata::XDtEdit* edit = EditableData()) {
        s.journal_can_undo = edit->GetUndoHistory().can_undo();
        s.journal_can_redo = edit->GetUndoHistory().can_redo();
    }
    s.search_pattern_empty = m_search_pattern.GetSize() == 0;
    s.visible_bytes = GetVisibleByteCount();
    s.char_mode = m_char_mode;
    // Only the paste command opens and reads the clipboard. For every other command the clipboard
    // fields keep their defaults.
    if (ui->m_nID == ID_EDIT_PASTE) {
        s.clipboard_text = ::IsClipboardFormatAvailable(CF_TEXT) != FALSE;
        s.ime_open = ImeOpen();
        std::string text;
        // While the IME is open the clipboard is not probed, so clipboard_hex_bytes keeps its
        // default.
        if (s.clipboard_text && !s.ime_open && read_clipboard_text(GetSafeHwnd(), text))
            s.clipboard_hex_bytes = paste_probe(text);
    }
    const command_ui answer = command_update(ui->m_nID, s);
    // Commands that command_update does not know are left exactly as they were.
    if (!answer.known) return;
    ui->Enable(answer.enabled);
    // A radio answer shows the mark only when check is 1. Otherwise a negative check leaves the
    // check mark alone.
    if (answer.radio)
        ui->SetRadio(answer.check == 1);
    else if (answer.check >= 0)
        ui->SetCheck(answer.check);
}

// ---- clipboard ----

bool CDovraWnd::TextToBytes(const char* text, std::vector<unsigned char>& bytes) const
{
    // A null text is converted as an empty string instead of being read.
    return text_to_bytes(m_char_mode, text ? std::string(text) : std::string(), bytes);
}

bool CDovraWnd::OnEditCopy()
{
    // Without a shown selection nothing is copied, and the false result also stops OnEditCut from
    // deleting.
    if (!m_selection.shown) return false;
    try {
        const std::string text = copy_hex_text(*m_data, m_selection.First(), m_selection.Last(),
                                               static_cast<unsigned>(m_group_size), m_columns);
        // An empty text leaves the clipboard alone and counts as failure.
        return !text.empty() && misc::clipboard_set_text(GetSafeHwnd(), text.c_str());
    } catch (const std::bad_alloc&) {
        // A copy of a huge selection that does not fit memory copies nothing.
        return false;
    }
}

// Same path as OnEditCopy, but the text is laid out from the view's display settings gathered into
// copy_dump_format: columns, address digits, grouping, character mode, which columns are shown and
// the address offset.
bool CDovraWnd::OnEditCopyEx()
{
    if (!m_selection.shown) return false;
    copy_dump_format format;
    format.columns = m_columns;
    format.address_digits = static_cast<unsigned>(m_address_digits);
    format.group_size = static_cast<unsigned>(m_group_size);
    format.char_mode = m_char_mode;
    format.address_shown = m_address_shown;
    format.chars_shown = m_chars_shown;
    format.display_offset = m_address_offset;
    try {
        const std::string text = copy_dump_text(*m_data, m_selection.First(), m_selection.Last(), format);
        return !text.empty() && misc::clipboard_set_text(GetSafeHwnd(), text.c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CDovraWnd::OnEditCut()
{
    if (!IsEditable() || !m_selection.shown) return;
    // The bytes go only when they are safe on the clipboard.
    if (OnEditCopy()) OnEditClear();
}

void CDovraWnd::OnEditPaste()
{
    if (!IsEditable()) return;
    std::string text;
    if (!read_clipboard_text(GetSafeHwnd(), text)) return;
    const std::vector<unsigned char> bytes = paste_bytes(text, ImeOpen() || m_cursor_pane == 1, m_char_mode);
    if (bytes.empty()) return;
    // Pulls a cursor that stands past the append cell back to it, so the position that
    // command_paste_fits computes starts from a cell inside the data.
    KeepCursorInData();
    const unsigned n = static_cast<unsigned>(bytes.size());
    unsigned position = 0;
    // Checked before the selection goes, so that a paste that cannot fit changes nothing.
    if (!command_paste_fits(m_memory.GetSize(), m_memory.GetCapacity(), m_selection.shown, m_selection.First(),
                            m_selection.Last(), GetCursorPos(), n, position))
        return;
    // The undo group and the mark tracker must exist before the selection is cleared, so that the
    // clear and the insert undo together.
    xdata::undo_group step(m_memory); // pasting over a selection is one step
    mark_tracker::typing at_cursor(m_marks);
    if (m_selection.shown) OnEditClear();
    // Search highlights are dropped because the byte offsets they cover shift with the insert.
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    if (!m_memory.InsertBuffer(position, bytes.data(), n, true)) return;
    Notify(HVN_DATA_CHANGED);
    // The cursor goes to the first pasted byte, not past the last one.
    SetCursorPos(position, false);
}

// ---- selection ----

void CDovraWnd::OnEditSelectAll()
{
    const unsigned used = m_data->GetSize();
    // Empty data returns here, because used - 1 would wrap to the largest unsigned value.
    if (used == 0) return;
    m_selection.start = 0;
    // Example: with 300 bytes the selection is 0..299 and the cursor lands on byte 299.
    m_selection.end = m_selection.previous_end = used - 1;
    m_selection.shown = true;
    SetCursorPos(used - 1, true);
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CDovraWnd::OnSelectFrame()
{
    const unsigned visible = GetVisibleByteCount();
    if (visible == 0) return;
    m_selection.start = m_top;
    // Selects exactly the bytes on screen. Example: with m_top 0x100 and 0x80 visible bytes the
    // selection is 0x100..0x17F.
    m_selection.end = m_selection.previous_end = m_top + visible - 1;
    m_selection.shown = true;
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

// ---- undo and redo ----

void CDovraWnd::OnEditUndo()
{
    xdata::XDtEdit* edit = EditableData();
    if (!IsEditable() || !edit) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    // The selection is hidden before the undo because its offsets may no longer exist afterwards.
    // This happens even when Undo fails.
    m_selection.shown = false;
    if (!edit->Undo()) return;
    // Listeners hear of a change only when the journal really stepped back.
    Notify(HVN_DATA_CHANGED);
    Redraw();
}

void CDovraWnd::OnEditRedo()
{
    xdata::XDtEdit* edit = EditableData();
    if (!IsEditable() || !edit) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    m_selection.shown = false;
    // Mirrors OnEditUndo: highlights and selection are dropped first, and listeners are told only
    // when Redo succeeds.
    if (!edit->Redo()) return;
    Notify(HVN_DATA_CHANGED);
    Redraw();
}

// ---- files ----

void CDovraWnd::OnFileNew()
{
    if (m_edit_mode & HVM_DISABLED) return;
    // Empties the window's own buffer and makes it the shown data again, replacing any data set
    // from outside.
    m_memory.Clear();
    SetData(&m_memory, true);
    RecalcLayout();
}

void CDovraWnd::OnFileOpen()
{
    if (m_edit_mode & HVM_DISABLED) return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, all_files_filter, this);
    if (dialog.DoModal() != IDOK) return;
    // LoadFile's result is not checked here, unlike the dropped-file path, which notifies only on
    // success.
    LoadFile(dialog.GetPathName().GetString());
}

void CDovraWnd::OnFileSaveAs() { SaveDataAs(false); }

void CDovraWnd::OnFileSaveSelection() { SaveDataAs(true); }

bool CDovraWnd::SaveData(const char* path, bool selection_only)
{
    const unsigned used = m_data->GetSize();
    // Empty data or a null path saves nothing. When the selection is not shown, selection_only
    // falls back to the whole data.
    if (used == 0 || !path) return false;
    unsigned from = 0, to = used;
    if (selection_only && m_selection.shown) {
        from = m_selection.First();
        to = m_selection.Last();
    }
    return m_data->Save(path, from, to);
}

bool CDovraWnd::SaveDataAs(bool selection_only)
{
    // Checked before the dialog opens, so the user is never asked for a name that would save
    // nothing.
    if (m_data->GetSize() == 0) return false;
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, all_files_filter, this);
    if (dialog.DoModal() != IDOK) return false;
    return SaveData(dialog.GetPathName().GetString(), selection_only);
}

// ---- display ----

void CDovraWnd::OnCharMode(UINT id)
{
    if (id < ID_HV_CHAR_ASCII || id > ID_HV_CHAR_GRADATION) return;
    // Maps the command ID to a mode index: ID_HV_CHAR_ASCII gives 0, and each following ID gives
    // the next mode up to ID_HV_CHAR_GRADATION.
    m_char_mode = static_cast<int>(id - ID_HV_CHAR_ASCII);
    // When the character column is hidden the cursor cannot stay in it, so it moves back to the
    // hex pane.
    if (!m_chars_shown) m_cursor_pane = 0;
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    RecalcLayout();
}

void CDovraWnd::OnTogglePane()
{
    // Pane 0 is the hex pane and pane 1 the character pane. The caret is moved to match.
    m_cursor_pane = m_cursor_pane ? 0 : 1;
    UpdateCaret();
}

// ---- context menu ----

HMENU CDovraWnd::BuildContextMenu() const
{
    // Flattens the menu resource into one popup. Each item of each top-level group is appended in
    // order, submenus are copied as popups and separators are kept. The group titled "view" is
    // skipped while characters are hidden. The caller owns the returned menu, which is null when
    // loading or creating fails.
    CMenu source;
    if (!source.LoadMenu(IDR_HV_COMMANDS)) return nullptr;
    HMENU popup = ::CreatePopupMenu();
    if (!popup) return nullptr;
    const int groups = source.GetMenuItemCount();
    for (int g = 0; g < groups; ++g) {
        if (!m_chars_shown && source.GetMenuString(g, MF_BYPOSITION) == "view") continue;
        HMENU group = source.GetSubMenu(g);
        if (!group) continue;
        const int count = ::GetMenuItemCount(group);
        for (int i = 0; i < count; ++i) {
            // 257 bytes with a limit of 256 leave room for the terminator. Zeroing the buffer
            // gives an empty title when an item has no text.
            char text[257] = {};
            ::GetMenuStringA(group, i, text, 256, MF_BYPOSITION);
            if (HMENU sub = ::GetSubMenu(group, i)) {
                HMENU copy = misc::copy_menu_as_popup(sub, 0);
                if (copy) ::AppendMenuA(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(copy), text);
            } else if (::GetMenuState(group, i, MF_BYPOSITION) & MF_SEPARATOR) {
                ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            } else {
                ::AppendMenuA(popup, MF_STRING, ::GetMenuItemID(group, i), text);
            }
        }
    }
    return popup;
}

void CDovraWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (m_edit_mode & HVM_DISABLED) return;
    HWND hwnd = GetSafeHwnd();
    // (-1, -1) marks a context menu opened from the keyboard. The menu then appears 5 pixels
    // inside the client area's top-left corner.
    if (point.x == -1 && point.y == -1) {
        POINT origin = {0, 0};
        ::ClientToScreen(hwnd, &origin);
        point = CPoint(origin.x + 5, origin.y + 5);
    }
    CMenu popup;
    if (!popup.Attach(BuildContextMenu())) return;
    // A frame (a top-level window that is not a dialog) routes the commands to its
    // view itself; any other parent would not know them.
    CWnd* target = this;
    HWND parent = ::GetParent(hwnd);
    if (parent && !(::GetWindowLongA(parent, GWL_STYLE) & WS_CHILD)) {
        char cls[16] = {};
        ::GetClassNameA(parent, cls, sizeof cls);
        // #32770 is the system dialog class, so a top-level dialog parent leaves the view itself
        // as the target.
        if (lstrcmpA(cls, "#32770") != 0) target = CWnd::FromHandle(parent);
    }
    popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, target);
}

void CDovraWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu)
{
    // Skips the window's system menu and runs each item of other popups through the shared update
    // UI path.
    if (popup && !system_menu) list_control::UpdatePopupMenuUI(this, popup->GetSafeHmenu());
}

// ---- dropped files ----

void CDovraWnd::OnDropFiles(HDROP drop)
{
    // The drop handle is the receiver's to release, whatever happens below.
    struct drop_release {
        HDROP drop;
        ~drop_release() { ::DragFinish(drop); }
    } release = {drop};
    if (!IsEditable()) return;
    char path[MAX_PATH + 1] = {};
    // Index 0xFFFFFFFF asks for the number of dropped files. Only the first file is ever loaded.
    if (::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 0) return;
    // A longer name cut to fit would name another file.
    const UINT length = ::DragQueryFileA(drop, 0, nullptr, 0);
    // The returned length excludes the terminator, so the MAX_PATH + 1 buffer holds any length
    // accepted here.
    if (length == 0 || length > MAX_PATH) return;
    // A complete copy returns the same length. Any other count means the name was not read in
    // full.
    if (::DragQueryFileA(drop, 0, path, sizeof path) != length) return;
    if (LoadFile(path)) Notify(HVN_FILE_DROPPED);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
