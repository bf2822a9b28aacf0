// CChildView: the main frame's client window, the hex view control turned into
// the editor of one file. It owns the memory buffer's capacity, applies the display
// settings, keeps the file's path, kind and time, shows the title with a modified
// mark, answers the status bar, talks to the views of other instances through
// private messages, keeps user marks and decides which commands are enabled.
#pragma once
#include "app/file_prompt.h"
#include "app/palette_row.h"
#include "app/tools/report_text.h"
#include "app/view_file.h"
#include "app/view_messages.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dovra {
struct loaded_data;
}


// The view's own notifications and highlight kinds.
const unsigned HVN_VIEW_SYNCED = 65;
const unsigned HVN_STRUCT_DEFINED = 66;
const unsigned HIGHLIGHT_LOADED_RANGE = 0x10002; // compare and loaded ranges, flushed together
const unsigned HIGHLIGHT_STRUCT = 4;

class CChildView : public tarno::mfc::dovra_wnd::CDovraWnd {
public:
    CChildView();
    ~CChildView() override;

    // --- creation
    // capacity: the initial buffer size (the frame checked it). ini_path: handed to
    // new processes.
    bool CreateView(CWnd* parent, unsigned capacity, const std::string& ini_path);
    // Reads the display settings into the control (also before the window exists).
    void ApplySettings();

    // --- files
    // kind: the reader without detection (0: the kind of the file open now).
    bool OpenDataFile(const char* path, bool detect, bool read_only, int kind = 0);
    // False only when the user cancels.
    bool SaveModified();
    bool SaveByKind(const std::string& path, int kind);
    const dovra::view_file& File() const { return m_file; }
    unsigned Capacity() const { return m_capacity; }
    bool IsModified() const;

    // --- marks
    bool AddMark(unsigned first, unsigned last, COLORREF text, COLORREF back, bool redraw);
    bool DeleteMark(unsigned first, unsigned last);
    // A new user mark over the smaller to the larger end, duplicates allowed.
    void AppendMark(unsigned first, unsigned last, COLORREF text, COLORREF back);
    size_t CountHighlights(unsigned kind) const;

    // --- command states
    // The control's rules, and find next and previous also with a selection to
    // search for (they take the selection as the pattern).
    void OnUpdateCommandUI(CCmdUI* ui) override;

    // --- title and status bar
    void UpdateTitle();
    std::string StatusText();

    // --- what the frame keeps for the view
    std::vector<unsigned> m_jump_history;

    // --- dialogs and questions (tests answer them instead of a user)
    std::unique_ptr<dovra::file_prompt> m_prompt;
    // Open: path, kind (filter index) and the read-only box; false when cancelled.
    virtual bool AskOpen(std::string& path, int& kind, bool& read_only);
    // Save As: path and kind, then the image options for kinds 2 and 3.
    virtual bool AskSaveAs(std::string& path, int& kind);
    // New: the capacity index; false when cancelled.
    virtual bool AskNewSize(int& index);
    // The marks dialog's file name (save or open); false when cancelled. Empty:
    // the file dialogs.
    std::function<bool(bool save, std::string& path)> m_ask_marks_path;

    // --- new processes (further files, drops, New in a new window)
    // Starts one; a failure is shown. Tests record the arguments instead.
    std::function<bool(const std::string&)> m_start_instance;
    void StartInstance(const std::string& arguments);

protected:
    // --- message handlers
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    void OnSetFocus(CWnd* previous);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnDropFiles(HDROP drop);
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnCharMode(UINT id);
    void OnAppAbout();
    void OnUpdateFileSave(CCmdUI* ui);
    void OnUpdateFileNewOpen(CCmdUI* ui);
    void OnUpdateCharMode(CCmdUI* ui);
    void OnStatusText(NMHDR* header, LRESULT* result);
    LRESULT OnViewJump(WPARAM wp, LPARAM lp);
    LRESULT OnViewLink(WPARAM wp, LPARAM lp);
    LRESULT OnViewScrollTo(WPARAM wp, LPARAM lp);
    LRESULT OnViewFindData(WPARAM wp, LPARAM lp);
    LRESULT OnViewFindText(WPARAM wp, LPARAM lp);
    LRESULT OnViewSelect(WPARAM wp, LPARAM lp);

    // --- tools (src/app/tools/): fill and select, reports, CRC, marks, sort, jumps
    void OnFill();
    void OnSelectRange();
    void OnSumHash();
    void OnNumericAnalysis();
    void OnCharCopy();
    void OnCrc();
    void OnQuickMark();
    void OnMarksDialog();
    void OnNextMark();
    void OnPrevMark();
    void OnSelectMarkAtCursor();
    void OnSort();
    void OnJumpEx();
    void OnJumpHistory();
    void OnUpdateTool(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    void ParseStatusBarTemplates();
    void Unlink();
    void AfterLoad(const dovra::loaded_data& loaded, bool read_only, const char* path);
    void ShowLoadedRanges(const dovra::loaded_data& loaded);
    void WatchFolder(const char* path);
    bool ReadWriteTime(const char* path, FILETIME& time) const;
    void CheckOutsideChange();
    dovra::save_actions SaveActions();
    bool EditableNotDisabled() const;
    // --- tools
    // Whether a tool command is enabled now; its handler does nothing otherwise.
    bool ToolEnabled(UINT id) const;
    // The editable data, or null (a mapped file).
    tarno::xdata::XDtEdit* EditableData();
    // The selection's part inside the data; false when none.
    bool SelectionInData(unsigned& first, unsigned& last) const;
    void MoveToMark(bool forward);
    // Page, digits and visual offset of the reports, at first..last.
    dovra::report_place ReportPlace(unsigned first, unsigned last) const;

    unsigned m_capacity = 0x100000;
    std::string m_ini_path;
    dovra::view_file m_file;
    int m_load_kind = 1; // what the last load read (numeric text included), for the About box
    std::string m_header;
    unsigned m_save_offset = 0;
    bool m_write_fill = false;
    unsigned char m_fill_byte_for_save = 0;
    FILETIME m_write_time = {};
    HANDLE m_change = INVALID_HANDLE_VALUE;
    HWND m_peer = nullptr;
    unsigned m_diff_limit = 0;
    tarno::mfc::dovra_wnd::highlight_range m_struct_highlight;
    std::vector<dovra::palette_row> m_status_rows;
};
