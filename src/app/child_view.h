// CChildView: the main frame's client window, the hex view control turned into
// the editor of one file. It owns the memory buffer's capacity, applies the display
// settings, keeps the file's path, kind and time, shows the title with a modified
// mark, answers the status bar, talks to the views of other instances through
// private messages, keeps user marks and decides which commands are enabled.
#pragma once
#include "app/compare/diff_runs.h"
#include "app/data_file_writer.h"
#include "app/file_prompt.h"
#include "app/panes/data_block.h"
#include "app/palette_row.h"
#include "app/pending_struct.h"
#include "app/plugins/plugin_abi.h"
#include "app/tools/report_text.h"
#include "app/view_file.h"
#include "app/view_messages.h"
#include "classlib/frame_ids.h"
#include "classlib/menu.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CPropertySheet;

namespace dovra {
struct loaded_data;
class CDlgDovraPatch;
struct option_pages;
}


// The view's own notifications and highlight kinds.
const unsigned HVN_VIEW_SYNCED = 65;
const unsigned HVN_STRUCT_DEFINED = 66;
const unsigned HVN_CTRL_TAB = 48;
const unsigned HIGHLIGHT_LOADED_RANGE = 0x10002; // compare and loaded ranges, flushed together
const unsigned HIGHLIGHT_STRUCT = 4;
const unsigned ID_PLUGIN_FIRST_DEFAULT = 34040; // the older program's plugins start at 34000

class CChildView : public tarno::mfc::dovra_wnd::CDovraWnd {
public:
    CChildView();
    ~CChildView() override;

    // --- creation
    // capacity: the initial buffer size (the frame checked it). ini_path: handed to
    // new processes.
    // id and styles: the window's (dovra2's frame takes the defaults).
    bool CreateView(CWnd* parent, unsigned capacity, const std::string& ini_path, UINT id = AFX_IDW_PANE_FIRST,
                    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, DWORD ex_style = WS_EX_CLIENTEDGE);
    // The frame the view belongs to: its top-level window, whatever holds the view
    // (the frame itself or a splitter). Null before the window exists.
    HWND FrameWindow() const { return m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr; }
    // Ctrl+Tab goes to the parent as HVN_CTRL_TAB instead of the control (the older
    // program's frame moves the focus to its calculator bar with it).
    bool m_ctrl_tab_to_parent = false;
    // Reads the display settings into the control (also before the window exists).
    void ApplySettings();

    // --- files
    // kind: the reader without detection (0: the kind of the file open now).
    bool OpenDataFile(const char* path, bool detect, bool read_only, int kind = 0);
    // False when the user cancels, and while a save already runs (a close, New,
    // Open or drop arriving through its questions is refused).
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

    // --- struct definitions built by scripts (UI thread)
    // Starts one; answers its handle (1, 2, ...: never reused while the view exists).
    int CreatePendingStruct(const std::string& name);
    // Null when no definition has that handle.
    dovra::pending_struct* FindPendingStruct(int handle);
    // Hands the definition to the owner (HVN_STRUCT_DEFINED), then forgets it.
    // False when no definition has that handle or the owner did not take it.
    bool ClosePendingStruct(int handle);

    // --- command states
    // The control's rules, and find next and previous also with a selection to
    // search for (they take the selection as the pattern).
    void OnUpdateCommandUI(CCmdUI* ui) override;

    // --- printing and linked scrolling
    // The open file's path (empty for a new buffer): the first line of every printed page.
    CString GetDocumentName() override;
    // After every cursor move or scroll: a linked compare peer is told this view's
    // top byte offset, so that it shows the same rows.
    void OnViewChanged() override;

    // --- title and status bar
    void UpdateTitle();
    std::string StatusText();

    // --- panes (app/panes/)
    // What the palette rows are evaluated against now.
    dovra::palette_source PaletteSource() const;
    // The current data block (it moves when the buffer grows or a page changes).
    dovra::data_block StructData() const;
    // Overwrites first..last with the block (one undo step) when the data is
    // editable and the range lies inside it; the data never grows. True when written.
    bool WriteStructBytes(unsigned first, unsigned last, const tarno::xdata::XDtBase& block);
    // The struct highlight over struct first..last and the member's bytes selected
    // with the cursor on its first byte; an empty range switches its part off.
    void ShowStructMember(unsigned struct_first, unsigned struct_last, unsigned member_first,
                          unsigned member_last);
    // Switches the struct highlight off and redraws; the selection and the cursor stay.
    void HideStructHighlight();
    const tarno::mfc::dovra_wnd::highlight_range& StructHighlight() const { return m_struct_highlight; }

    // --- what the frame keeps for the view
    std::vector<unsigned> m_jump_history;
    // After a find or jump: the position jumped from joins the history (once).
    void RecordJump();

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

    // --- compare and patch (app/compare/)
    // The own compare range: the selection, else the whole data.
    dovra::compare_range CompareRange() const;
    HWND ComparePeer() const { return m_peer; }
    const dovra::compare_tally& CompareTally() const { return m_compare.tally; }
    // Which of several candidate views to compare with: an index, or -1 to stop.
    virtual int ChooseComparePeer(const std::vector<HWND>& candidates);
    // Runs the patch dialog; true on OK.
    virtual bool RunPatchDialog(dovra::CDlgDovraPatch& dialog);
    // Bytes per chunk sent to the peer, and how long a send may wait (ms).
    unsigned m_compare_chunk = 0x100000;
    unsigned m_peer_timeout = 20000;

    // --- plugins (app/plugins/)
    // Unloads all, then loads the enabled DLLs of the Plugin setting; their menu
    // goes last on the frame's menu bar when one loaded.
    void LoadPlugins();
    void UnloadPlugins();
    // One mark_range per user mark, in highlight-list order.
    void GetMarkRanges(std::vector<dovra::mark_range>& list) const;
    size_t PluginCount() const { return m_plugins.size(); }
    HMENU PluginMenu() const { return m_plugin_menu.GetSafeHmenu(); }
    // The first plugin command id; 257 ids from it are routed to the plugins.
    unsigned m_plugin_first_id = ID_PLUGIN_FIRST_DEFAULT;

    // --- options (app/options/)
    // The sheet's pages from the view and the settings; after OK the pages' values
    // go to the view and the settings, and the plugins load again.
    void LoadOptionPages(dovra::option_pages& pages) const;
    void ApplyOptionPages(const dovra::option_pages& pages);
    // Runs the sheet; true on OK.
    virtual bool RunOptionsSheet(CPropertySheet& sheet);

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
    // The control's Save Selection, as a save: nothing runs over it while it asks.
    void OnSaveSelection();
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
    void OnCompare();
    void OnPatch();
    void OnUpdatePatch(CCmdUI* ui);
    LRESULT OnCompareStart(WPARAM wp, LPARAM lp);
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    void OnOptions();
    void OnPluginCommand(UINT id);
    void OnUpdatePluginCommand(CCmdUI* ui);
    bool OwnsPluginId(unsigned id) const;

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
    // Script threads read the data under the view data lock that every change takes.
    void ShareDataWithScripts();
    void ParseStatusBarTemplates();
    void Unlink();
    void AfterLoad(const dovra::loaded_data& loaded, bool read_only, const char* path);
    void ShowLoadedRanges(const dovra::loaded_data& loaded);
    void WatchFolder(const char* path);
    bool ReadWriteTime(const char* path, FILETIME& time) const;
    void CheckOutsideChange();
    dovra::save_actions SaveActions();
    bool EditableNotDisabled() const;
    // Compare: reset for a comparison, mark a difference list, answer a chunk.
    void ResetCompare(unsigned chunk_size, unsigned chunk_count);
    void MarkDiffRuns(const dovra::diff_run* runs, size_t count);
    BOOL ReceiveChunk(HWND sender, const COPYDATASTRUCT& data);
    bool SendToPeer(UINT message, WPARAM wp, LPARAM lp);
    void ReportCompare();
    // --- tools
    // Whether a tool command is enabled now; its handler does nothing otherwise.
    bool ToolEnabled(UINT id) const;
    // The editable data, or null (a mapped file).
    tarno::xdata::XDtEdit* EditableData();
    // The selection's part inside the data; false when none.
    bool SelectionInData(unsigned& first, unsigned& last) const;
    void MoveToMark(bool forward);
    // The cursor to the nearest navigable range starting beyond it (before it when
    // not forward), told to the frame as a jump; false when there is none.
    bool StepToMark(bool forward);
    // Page, digits and visual offset of the reports, at first..last.
    dovra::report_place ReportPlace(unsigned first, unsigned last) const;
    // Plugins: load one DLL, free one that was not kept, run one data action.
    bool LoadPlugin(const std::string& path);
    void ApplyPluginDataAction(const dovra::plugin_action& action);

    unsigned m_capacity = 0x100000;
    std::string m_ini_path;
    dovra::view_file m_file;
    int m_load_kind = 1; // what the last load read (numeric text included), for the About box
    // The document's save options: the S0 text and start address its file gave, and
    // what its last Save As chose (offset, write-fill and its fill byte). Each new
    // document (New, and every load) starts from a fresh window's values.
    dovra::rom_save_settings m_save_options;
    FILETIME m_write_time = {};
    // Set while a save or the question to save changes runs. Its message boxes and
    // dialogs run message loops: a close from outside (another program, the
    // taskbar), a New, Open or drop arriving through them is refused, so none runs
    // over the view in the middle of saving.
    bool m_saving = false;
    HANDLE m_change = INVALID_HANDLE_VALUE;
    HWND m_peer = nullptr;
    bool m_following_peer = false; // inside WM_VIEW_SCROLL_TO: moves are not sent back
    struct compare_state {
        unsigned chunk_size = 0; // 0: no comparison started
        unsigned chunk_count = 0;
        unsigned next_chunk = 0;
        bool last_seen = false; // a short chunk came: no more follow
        dovra::compare_tally tally;
    } m_compare;
    unsigned m_diff_limit = 0;
    tarno::mfc::dovra_wnd::highlight_range m_struct_highlight;
    std::vector<dovra::plugin_record> m_plugins;
    CMenu m_plugin_menu;
    unsigned m_plugin_items = 0;
    std::vector<dovra::palette_row> m_status_rows;
    std::list<dovra::pending_struct> m_pending_structs;
    int m_struct_counter = 0;
};
