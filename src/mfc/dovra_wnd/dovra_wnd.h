// The hex editor window: shows one byte-data object as addresses, hex digits and
// characters, keeps a nibble cursor, a selection and coloured highlights, edits in
// insert and overwrite mode and tells its owner about every change (WM_NOTIFY).
#pragma once
#include "classlib/cmd_ui.h"
#include "classlib/font.h"
#include "classlib/wnd.h"
#include "mfc/dovra_wnd/char_run.h"
#include "mfc/dovra_wnd/hex_cursor.h"
#include "mfc/dovra_wnd/hex_view_codes.h"
#include "mfc/dovra_wnd/highlight_range.h"
#include "mfc/dovra_wnd/mark_tracker.h"
#include "mfc/dovra_wnd/search_matches.h"
#include "mfc/dovra_wnd/view_layout.h"
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"

#include <string>
#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

class CDovraWnd : public CWnd {
public:
    static const char* const class_name; // "dovra#Control"
    enum { color_count = 13 };
    // Colour slots.
    enum {
        color_frame, color_split, color_gauge, color_find_text, color_find_back, color_second_cursor,
        color_text, color_back1, color_back2, color_sel_text, color_sel_back, color_address1, color_address2
    };
    enum { auto_scroll_timer_id = 0x105, auto_scroll_period = 25 };

    CDovraWnd();
    ~CDovraWnd() override;
    CDovraWnd(const CDovraWnd&) = delete;
    CDovraWnd& operator=(const CDovraWnd&) = delete;

    // Registers "dovra#Control"; a failure raises the class library's resource exception.
    static void RegisterWindowClass();
    // Replaces a dialog item by the control, at the item's place and with its id.
    bool CreateFromDlgItem(CWnd* dialog, int id);
    bool Create(DWORD ex_style, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // ---- overridable ----
    virtual CString GetDocumentName();
    virtual void OnViewChanged();
    virtual void FlushHighlights(unsigned kind_mask);
    // Enables and checks the control's commands; other ids are left alone.
    virtual void OnUpdateCommandUI(CCmdUI* ui);

    // ---- data ----
    void SetData(xdata::XDtBase* data, bool make_editable);
    void ReallocBuffer(unsigned capacity);
    unsigned AssignData(const unsigned char* bytes, unsigned length);
    // True when the file was loaded (whole, truncated or paged).
    bool LoadFile(const char* path);

    // ---- mode and format ----
    void SetEditMode(unsigned mode);
    bool IsEditable() const;
    // 0: as many digits as the highest address shown needs (the capacity and the
    // address display offset), counted again when either changes; 1 to 8: that many.
    void SetAddressDigits(int digits);
    // The address display offset (added to every address shown).
    void SetAddressOffset(unsigned offset);
    void SetGridLines(bool frame_lines, int kind);
    void SetDefaultColors();

    // ---- cursor and selection ----
    void SetCursorPos(unsigned position, bool low_nibble);
    unsigned GetCursorPos() const { return m_top + m_cursor.Index(); }
    bool SetSelection(unsigned start, unsigned end);
    unsigned GetVisibleByteCount() const;
    bool JumpTo(const char* text);
    void GoToLastByte();
    void SetTopOffset(unsigned position, bool notify);
    void NextPage();
    void PreviousPage();
    // Selects a page of paged data, repaints and tells the owner HVN_PAGE_CHANGED;
    // false (and nothing done) when the data refuses the page.
    bool ShowPage(unsigned long long page);
    void SetGeometry(unsigned columns, unsigned rows);

    // ---- highlights and repainting ----
    void DeleteOwnedHighlights();
    // Removes one record from the list (deleting it when owned).
    void RemoveHighlight(highlight_range* record);
    void InvalidateRange(unsigned from, unsigned to);
    // Marks the whole rows that show the data positions first..last (absolute;
    // last may lie past the data or the window) for repainting. Nothing is painted
    // now: the system merges the areas and paints them once the thread's queue is
    // empty, so code that edits the data in many small calls stays cheap.
    void InvalidateRows(unsigned first, unsigned last);
    bool ClipRangeToView(unsigned& from, unsigned& to) const;
    void RedrawSelection(bool clear);
    void Redraw();

    // ---- layout, scrolling and painting ----
    void ApplyFont();
    void RecalcLayout();
    void UpdateScrollBars(bool repaint);
    void UpdateCaret();
    void CreateCursorCaret();
    bool ScrollCursorIntoViewHorz(unsigned position);
    bool ScrollDown(unsigned lines);
    bool ScrollUp(unsigned lines);
    bool ScrollRight(unsigned steps);
    bool ScrollLeft(unsigned steps);
    void PaintView(HDC dc);
    view_layout Layout() const;

    // ---- editing by keys ----
    bool SetNibble(unsigned value);
    // For dialogs that embed the control: while it has the focus its own keys
    // come before the dialog's. True when the message became a command.
    bool TranslateOwnKeys(MSG* message);
    bool HitTest(int x, int y, unsigned& index);

    // ---- message handlers ----
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int width, int height);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnSysColorChange();
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT code, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* previous);
    void OnKillFocus(CWnd* next);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // The edit-clear command: deletes the selection (cursor on its first byte).
    void OnEditClear();

    // ---- editing, clipboard and file commands ----
    // The text (Shift_JIS) as bytes of the current character mode.
    bool TextToBytes(const char* text, std::vector<unsigned char>& bytes) const;
    // Copy and copy with addresses answer whether the text reached the clipboard.
    bool OnEditCopy();
    bool OnEditCopyEx();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnSelectFrame();
    void OnEditUndo();
    void OnEditRedo();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSaveAs();
    void OnFileSaveSelection();
    bool SaveData(const char* path, bool selection_only);
    bool SaveDataAs(bool selection_only);
    void OnCharMode(UINT id);
    void OnTogglePane();
    // The context menu's pop-up, owned by the caller.
    HMENU BuildContextMenu() const;
    void OnContextMenu(CWnd* window, CPoint point);
    void OnDropFiles(HDROP drop);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);

    // ---- printing ----
    void OnFilePrint();
    // Prints first..last (inclusive, limited to the data) on a device whose document
    // has been started: pages with their headers, the last page ended. Answers the
    // number of pages.
    unsigned PrintRange(HDC dc, unsigned first, unsigned last);
    void PrintPageHeader(HDC dc, int line_height, bool new_page);

    // ---- search, jump and replace ----
    bool FindNext(unsigned position, bool forward, bool silent, bool equal);
    bool FindData(const xdata::XDtBase& pattern, bool silent);
    bool FindText(const char* text);
    void HighlightMatches(bool equal);
    void OnFindNext();
    void OnFindPrevious();
    void OnJumpFindReplace(UINT id);
    // The replace step of the dialog command, on the current pattern and replacement.
    void ReplaceMatches();

    // ---- state (read and written by the application, its tools and scripts) ----
    std::vector<highlight_range*> m_highlights; // [0] is always the selection
    highlight_range m_selection;
    unsigned m_click_count = 0;
    unsigned m_match_highlight_limit = 1;
    CFont m_font;
    CString m_font_face;
    int m_font_size = 140; // tenths of a point
    bool m_address_shown = true;
    bool m_edge_3d = false;
    bool m_lead_byte_pending = false;
    std::string m_typed_bytes;
    int m_gradation_component = 2;
    unsigned char m_gradation_base[3] = {0, 0, 0};
    std::vector<COLORREF> m_colors;
    hex_cursor m_cursor;
    bool m_has_focus = false;
    unsigned m_last_position = 0;
    xdata::XDtMem m_memory;
    xdata::XDtMap m_mapped;
    xdata::XDtBase* m_data;
    unsigned m_columns = 16;
    unsigned m_rows = 1;
    unsigned char m_cursor_pane = 0; // 0 hex column, 1 character column
    int m_char_width = 0;
    int m_line_height = 0;
    int m_total_width = 0;
    int m_client_width = 0;
    int m_horz_position = 0;
    int m_caret_x = 0;
    int m_caret_y = 0;
    bool m_dragging = false;
    bool m_pressed_beyond_data = false;
    HACCEL m_accelerators = nullptr;
    int m_press_x = 0;
    int m_press_y = 0;
    bool m_search_upward = false;
    int m_last_search_mode = 0;
    bool m_equal_mode = true;
    bool m_replace_all = false;
    xdata::XDtMem m_highlighted_pattern;
    search_highlight_key m_highlight_key; // the pattern and mode the match highlights stand for
    xdata::XDtMem m_replacement;
    xdata::XDtMem m_search_pattern;
    CString m_last_jump_text = "0x0000";
    UINT_PTR m_auto_scroll_timer = 0;
    int m_auto_scroll_direction = 0;
    bool m_chars_shown = true;
    int m_char_mode = 2;
    int m_group_size = 4;
    int m_address_digits = 4;
    bool m_address_digits_auto = true; // m_address_digits follows the capacity and the offset
    bool m_insert_mode = false;
    int m_group_gap = 2;
    int m_char_gap = 5;
    int m_line_spacing = 0;
    int m_left_margin = 3;
    int m_top_margin = 4;
    unsigned m_address_offset = 0;
    unsigned m_top = 0;
    bool m_frame_lines = false;
    int m_separator_interval = 4;
    int m_separator_kind = 2;
    int m_page_digits = 0;
    unsigned m_edit_mode = HVM_EDITABLE;
    // Editors of a pattern (the search dialog's) keep the cursor at most on the cell
    // after the last byte, so typing never fills a gap with bytes the user did not
    // type; the main view lets typing past the end extend the data.
    bool m_cursor_within_data = false;

    // Marks and loaded ranges follow every insert and delete of the memory buffer,
    // whoever makes it (typing, commands, tools, scripts, plugins, undo and redo).
    mark_tracker m_marks;

protected:
    void PreSubclassWindow() override;

private:
    // Hears of the memory buffer's moved bytes.
    class data_watch : public xdata::change_observer {
    public:
        explicit data_watch(CDovraWnd& view) : view_(view) {}
        void OnDataChanged(const xdata::data_change& change, xdata::change_cause cause) override;
        void OnRecordApplied(xdata::change_cause cause, unsigned long long record) override;

    private:
        CDovraWnd& view_;
    };
    data_watch m_data_watch{*this};

    void Notify(unsigned code);
    void SwitchData(xdata::XDtBase* data);
    unsigned char ByteAt(unsigned position) const;
    xdata::XDtEdit* EditableData() const;
    bool KeyDown(int key) const;
    COLORREF BackColor() const;
    bool ImeOpen() const;
    // The selection's bytes as the search pattern (find next and previous).
    void PatternFromSelection();
    void AddMatchHighlight(unsigned first, unsigned last);
    int CaretWidth() const;
    void PlaceCaretAfterMove();
    void FinishCursorKey();
    void ExtendSelectionTo(unsigned position);
    // With m_cursor_within_data, a cursor past the used size goes to its end.
    void KeepCursorInData();
    void StepAfterDigit();
    // Typing moves the cursor after it told of the data change: those who show the
    // values at the cursor (the palette) hear of the new position too.
    void AnnounceMoveFrom(unsigned position);
    void ScrollPixels(int dx, int dy, const RECT& band);
    void RepaintCells(unsigned first, unsigned last);
    bool KeyLeft();
    bool KeyRight();
    void KeyDelete();
    void KeyBackspace();
    void TypeHexDigit(unsigned value);
    void TypeSpace();
    void TypeByteOperator(unsigned code);
    void TypeCharacter(unsigned code);
    // Gradation cells are filled at once; characters are collected for DrawCharRow.
    void PaintCharCell(HDC dc, char_run& run, std::vector<char_draw>& draws, unsigned index, int x, int y,
                       unsigned char b, unsigned visible);
    void DrawCharRow(HDC dc, const std::vector<char_draw>& draws, const std::vector<COLORREF>& colors, int y,
                     int row_end_x);

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
