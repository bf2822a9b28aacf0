/*
 * The editor view's window: it owns the memory buffer, the open file's path, kind and save
 * options, and turns menu commands, dropped files and private view messages into loads, saves,
 * marks and scrolling while keeping the frame title and status bar current. A load runs
 * OpenDataFile and then AfterLoad, which installs the data, records the file's write time and
 * watches its folder, so that CheckOutsideChange can offer a reload when focus returns. Every save
 * entry point goes through saving_scope, so a save started inside another does nothing. A linked
 * peer view is told of scrolling by posted messages, which it answers in OnViewScrollTo.
 */
#include "app/child_view.h"

#include "app/about_dlg.h"
#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/data_file_reader.h"
#include "app/data_file_writer.h"
#include "app/dlg_file_new_option.h"
#include "app/dlg_rom_save.h"
#include "app/instance_arguments.h"
#include "app/message_box_prompt.h"
#include "app/settings_keys.h"
#include "app/start_new_instance.h"
#include "app/status_template.h"
#include "app/status_text_request.h"
#include "app/tools/jump_marks.h"
#include "classlib/cmd_ui.h"
#include "classlib/file_dialog.h"
#include "classlib/frame_ids.h"
#include "classlib/resource.h"
#include "classlib/win_app.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"

#include <cstdio>
#include <cstring>

using namespace tarno::mfc::dovra_wnd;
using tarno::registory::settings_lookup;

namespace {

// Each setting is looked up in the settings store at every call; nothing is cached here.
int setting_int(const char* key) { return settings_lookup(key).GetInt(); }
std::string setting_text(const char* key) { return settings_lookup(key).GetString(); }

// The high bit of GetKeyState's result is set while the key is down.
bool key_held(int key) { return (::GetKeyState(key) & 0x8000) != 0; }


std::string string_resource(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    return text;
}

} // namespace

// The character modes and the plugin commands are contiguous id ranges, so one handler each maps
// the id's offset within its range.
BEGIN_MESSAGE_MAP(CChildView, CDovraWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_SAVE_SELECTION, OnSaveSelection)
    ON_COMMAND_RANGE(ID_CHAR_ASCII, ID_CHAR_GRADATION, OnCharMode)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNewOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileNewOpen)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CHAR_ASCII, ID_CHAR_GRADATION, OnUpdateCharMode)
    ON_NOTIFY(dovra::SBN_STATUS_TEXT, AFX_IDW_STATUS_BAR, OnStatusText)
    ON_MESSAGE(WM_VIEW_JUMP, OnViewJump)
    ON_MESSAGE(WM_VIEW_LINK, OnViewLink)
    ON_MESSAGE(WM_VIEW_SCROLL_TO, OnViewScrollTo)
    ON_MESSAGE(WM_VIEW_FIND_DATA, OnViewFindData)
    ON_MESSAGE(WM_VIEW_FIND_TEXT, OnViewFindText)
    ON_MESSAGE(WM_VIEW_SELECT, OnViewSelect)
    ON_COMMAND(ID_COMPARE, OnCompare)
    ON_COMMAND(ID_PATCH, OnPatch)
    ON_UPDATE_COMMAND_UI(ID_PATCH, OnUpdatePatch)
    ON_MESSAGE(WM_VIEW_COMPARE_BEGIN, OnCompareStart)
    ON_WM_COPYDATA()
    ON_COMMAND(ID_TOOL_FILL, OnFill)
    ON_COMMAND(ID_SELECT_RANGE, OnSelectRange)
    ON_COMMAND(ID_TOOL_SUM_HASH, OnSumHash)
    ON_COMMAND(ID_TOOL_NUMERIC, OnNumericAnalysis)
    ON_COMMAND(ID_CHAR_COPY, OnCharCopy)
    ON_COMMAND(ID_TOOL_CRC, OnCrc)
    ON_COMMAND(ID_MARK_QUICK, OnQuickMark)
    ON_COMMAND(ID_MARK_DIALOG, OnMarksDialog)
    ON_COMMAND(ID_MARK_NEXT, OnNextMark)
    ON_COMMAND(ID_MARK_PREVIOUS, OnPrevMark)
    ON_COMMAND(ID_MARK_SELECT_AT_CURSOR, OnSelectMarkAtCursor)
    ON_COMMAND(ID_TOOL_SORT, OnSort)
    ON_COMMAND(ID_JUMP_EX, OnJumpEx)
    ON_COMMAND(ID_JUMP_HISTORY, OnJumpHistory)
    ON_UPDATE_COMMAND_UI(ID_TOOL_FILL, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SORT, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SUM_HASH, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CRC, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_CHAR_COPY, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_NUMERIC, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_MARK_NEXT, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_MARK_PREVIOUS, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SELECT_RANGE, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_JUMP_EX, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_JUMP_HISTORY, OnUpdateTool)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND_RANGE(ID_PLUGIN_ROUTED_FIRST, ID_PLUGIN_LAST, OnPluginCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLUGIN_ROUTED_FIRST, ID_PLUGIN_LAST, OnUpdatePluginCommand)
END_MESSAGE_MAP()

CChildView::CChildView() : m_start_instance(dovra::StartNewInstance)
{
    // The struct highlight is a member rather than a heap object, yet it sits in m_highlights
    // beside the others; the destructor takes it out by address.
    m_struct_highlight.kind = HIGHLIGHT_STRUCT;
    m_highlights.push_back(&m_struct_highlight);
    ShareDataWithScripts();
}

CChildView::~CChildView()
{
    // Closes the folder watch that WatchFolder opened, if one is open.
    if (m_change != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification(m_change);
    // Only the member struct highlight is erased here, by address; i-- keeps the index right after
    // each erase.
    for (size_t i = 0; i < m_highlights.size(); ++i)
        if (m_highlights[i] == &m_struct_highlight)
            m_highlights.erase(m_highlights.begin() + i--);
}

// ---------------------------------------------------------------- creation

bool CChildView::CreateView(CWnd* parent, unsigned capacity, const std::string& ini_path, UINT id, DWORD style,
                            DWORD ex_style)
{
    // A prompt set before creation is kept; otherwise message boxes are owned by the parent's
    // top-level window, or by none without a parent.
    bool own_prompt = !m_prompt;
    if (own_prompt)
        m_prompt.reset(new dovra::message_box_prompt(parent ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr));
    m_ini_path = ini_path;
    m_capacity = capacity;
    // The buffer is sized and installed as the view's data before the window exists, so that
    // settings and creation both see it.
    ReallocBuffer(capacity);
    SetData(&m_memory, true);
    // Before Create m_hWnd is still null, so ApplySettings only stores values here; the font and
    // layout work waits for the window.
    ApplySettings();
    RECT empty = {0, 0, 0, 0};
    if (!Create(ex_style, style, empty, parent, id))
        return false;
    DragAcceptFiles(TRUE);
    return true;
}

void CChildView::ApplySettings()
{
    // Reads every display setting into members; only when the window exists does it also rebuild
    // the font, recompute the layout and redraw.
    m_font_face = setting_text("FontName");
    m_font_size = setting_int("FontSize");
    m_gradation_component = setting_int("GradBase");
    // The 19 colours are read in color_setting_keys order; 9 and 10 colour the selection, 13 and
    // 14 loaded ranges kept as marks, 15 and 16 loaded-range highlights, and 17 and 18 the struct
    // highlight.
    m_colors.resize(19);
    for (int i = 0; i < 19; ++i)
        m_colors[i] = static_cast<COLORREF>(setting_int(dovra::color_setting_keys[i]));
    m_selection.text_color = m_colors[9];
    m_selection.back_color = m_colors[10];
    m_struct_highlight.text_color = m_colors[17];
    m_struct_highlight.back_color = m_colors[18];
    m_gradation_base[0] = static_cast<unsigned char>(setting_int("GradR"));
    m_gradation_base[1] = static_cast<unsigned char>(setting_int("GradG"));
    m_gradation_base[2] = static_cast<unsigned char>(setting_int("GradB"));
    SetGridLines(setting_int("LineDisp") != 0, setting_int("VLine"));
    m_group_size = static_cast<int>(dovra::data_width_setting(setting_int("DataWidth")));
    m_group_gap = setting_int("DataSpace");
    m_char_gap = setting_int("DtWdC");
    m_line_spacing = setting_int("VirticalSpace");
    m_memory.fill_byte = static_cast<unsigned char>(setting_int("DefaultFillData"));
    m_insert_mode = setting_int("InsertMode") != 0;
    m_left_margin = setting_int("OffsetX");
    m_top_margin = setting_int("OffsetY");
    SetAddressOffset(static_cast<unsigned>(setting_int("VisualOffset")));
    m_edge_3d = setting_int("3DEdge") != 0;
    m_columns = static_cast<unsigned>(dovra::column_setting(setting_int("Column")));
    int mode = setting_int("Mbcode");
    // Modes outside 0..6 fall back to 0, so the mode always matches one of the seven ids
    // ID_CHAR_ASCII..ID_CHAR_GRADATION.
    m_char_mode = mode >= 0 && mode <= 6 ? mode : 0;
    m_chars_shown = setting_int("AsciiDisp") != 0;
    // With the character column hidden, the cursor is moved to pane 0.
    if (!m_chars_shown)
        m_cursor_pane = 0;
    m_address_shown = setting_int("AdrsDisp") != 0;
    int limit = setting_int("SelLimit");
    // A limit of zero or below becomes 1, so the match highlight limit is always at least one.
    m_match_highlight_limit = limit > 0 ? static_cast<unsigned>(limit) : 1;
    m_diff_limit = static_cast<unsigned>(setting_int("DiffLimit"));
    if (m_hWnd) {
        ApplyFont();
        RecalcLayout();
        Invalidate();
    }
}

int CChildView::OnCreate(LPCREATESTRUCTA cs)
{
    if (CDovraWnd::OnCreate(cs) == -1)
        return -1;
    // The plugin popup is created first, then the plugins are loaded and the status bar templates
    // compiled from the settings.
    m_plugin_menu.CreatePopupMenu();
    LoadPlugins();
    ParseStatusBarTemplates();
    return 0;
}

void CChildView::OnDestroy()
{
    // Insert mode is stored back on destruction, so the next view starts in the same mode.
    settings_lookup("InsertMode").SetInt(m_insert_mode ? 1 : 0);
    // Loaded-range highlights are flushed and the peer unlinked before the plugins and the base
    // window go away.
    FlushHighlights(HIGHLIGHT_LOADED_RANGE);
    Unlink();
    UnloadPlugins();
    CDovraWnd::OnDestroy();
}

// ---------------------------------------------------------------- title and status bar

void CChildView::UpdateTitle()
{
    // The title is the path formatted through IDS_TITLE_FORMAT or, without a file, the title
    // string, with " *" appended while changes are unsaved.
    HWND frame = FrameWindow();
    if (!m_hWnd || !frame)
        return;
    std::string title;
    if (!m_file.path.empty()) {
        char text[MAX_PATH + 64];
        std::snprintf(text, sizeof text, string_resource(IDS_TITLE_FORMAT).c_str(), m_file.path.c_str());
        title = text;
    } else {
        title = string_resource(IDR_MAINFRAME);
    }
    if (IsModified())
        title += " *";
    // last_title is static and so shared by every view in the process; the frame's current text is
    // compared too, so a title changed elsewhere is set again even when it equals the last one set
    // here.
    static std::string last_title;
    if (title != last_title || CWnd::FromHandle(frame)->GetWindowText() != title.c_str()) {
        last_title = title;
        ::SetWindowTextA(frame, title.c_str());
    }
}

bool CChildView::IsModified() const
{
    // Only the view's own editable buffer can count as modified; any other data installed by
    // SetData never does.
    return m_data == &m_memory && m_memory.IsEditable() && m_memory.IsModified();
}

void CChildView::ParseStatusBarTemplates()
{
    // Both templates are compiled once, at creation; StatusText evaluates the compiled rows
    // against the current data each time.
    m_status_rows = dovra::compile_status_templates(setting_text("StatusBar1"), setting_text("StatusBar2"));
}

dovra::palette_source CChildView::PaletteSource() const
{
    dovra::palette_source source;
    source.data = m_data;
    source.cursor = GetCursorPos();
    source.selection_start = m_selection.start;
    source.selection_end = m_selection.end;
    source.address_digits = m_address_digits;
    return source;
}

std::string CChildView::StatusText()
{
    // The rows are evaluated before expansion so that their values match the current cursor and
    // selection; StatusBar1 is used while a selection is shown, StatusBar2 otherwise.
    dovra::evaluate_palette_rows(m_status_rows, PaletteSource());
    std::string text = setting_text(m_selection.shown ? "StatusBar1" : "StatusBar2");
    bool read_only = (m_edit_mode & HVM_READONLY) != 0;
    std::string mode = string_resource(dovra::edit_mode_word_id(read_only, m_insert_mode));
    return dovra::expand_status_template(text, mode, m_status_rows);
}

void CChildView::OnStatusText(NMHDR* header, LRESULT* result)
{
    // The notification header is the start of a status_text_request: the text goes back inside it,
    // and a result of 1 answers the request.
    auto* request = reinterpret_cast<dovra::status_text_request*>(header);
    request->text = StatusText();
    *result = 1;
}

// ---------------------------------------------------------------- command states

void CChildView::OnUpdateCommandUI(CCmdUI* ui)
{
    CDovraWnd::OnUpdateCommandUI(ui);
    // After the base has set every command's state, only Find Next and Find Previous are adjusted
    // further.
    if (!ui || (ui->m_nID != ID_FIND_NEXT && ui->m_nID != ID_FIND_PREVIOUS))
        return;
    // Without a pattern yet the commands would stay grey although a selection
    // gives them one.
    if (m_selection.shown && m_equal_mode && !(m_edit_mode & HVM_NO_SEARCH) && m_data->GetSize() != 0)
        ui->Enable(TRUE);
}

bool CChildView::EditableNotDisabled() const
{
    // True unless HVM_DISABLED is set in the edit mode; New and Open stay grey while it is.
    return !(m_edit_mode & HVM_DISABLED);
}

void CChildView::OnUpdateFileSave(CCmdUI* ui)
{
    // Save is enabled only for the view's own editable buffer with changes; the title is refreshed
    // on each update so its " *" follows the modified state.
    if (m_data == &m_memory && m_memory.IsEditable()) {
        ui->Enable(m_memory.IsModified());
        UpdateTitle();
    } else {
        ui->Enable(FALSE);
    }
}

void CChildView::OnUpdateFileNewOpen(CCmdUI* ui)
{
    ui->Enable(EditableNotDisabled());
}

void CChildView::OnUpdateCharMode(CCmdUI* ui)
{
    // Ids 1974..1980 map to modes 0..6; only the id equal to m_char_mode shows the radio mark.
    ui->SetRadio(static_cast<int>(ui->m_nID - ID_CHAR_ASCII) == m_char_mode);
}

void CChildView::OnCharMode(UINT id)
{
    // The chosen mode is written to the settings at once, not at destruction.
    m_char_mode = static_cast<int>(id - ID_CHAR_ASCII);
    settings_lookup("Mbcode").SetInt(m_char_mode);
    if (!m_chars_shown)
        m_cursor_pane = 0;
    RecalcLayout();
    Invalidate();
}

// ---------------------------------------------------------------- files

dovra::save_actions CChildView::SaveActions()
{
    // The save helpers reach the view only through these callbacks; each captures this, so the
    // actions must not be kept beyond the view's life.
    dovra::save_actions actions;
    actions.ask_save_as = [this](std::string& path, int& kind) { return AskSaveAs(path, kind); };
    actions.save_by_kind = [this](const std::string& path, int kind) { return SaveByKind(path, kind); };
    actions.still_modified = [this] { return IsModified(); };
    return actions;
}

namespace {

// Marks the view as saving for the scope; false (and nothing marked) when a save
// already runs further up the stack.
class saving_scope {
public:
    // entered_ is taken before saving_ is set: a scope made while another is active sees true,
    // reports false and never clears the flag, so only the outermost scope resets it.
    explicit saving_scope(bool& saving) : saving_(saving), entered_(!saving) { saving_ = true; }
    ~saving_scope()
    {
        if (entered_)
            saving_ = false;
    }
    saving_scope(const saving_scope&) = delete;
    saving_scope& operator=(const saving_scope&) = delete;
    bool entered() const { return entered_; }

private:
    bool& saving_;
    const bool entered_;
};

} // namespace

bool CChildView::SaveModified()
{
    // A nested call returns false, so a caller that asked whether it may go on stops.
    saving_scope scope(m_saving);
    if (!scope.entered())
        return false;
    bool editable = m_data == &m_memory && m_memory.IsEditable();
    // save_modified decides through the prompt and the actions whether unsaved changes may be
    // dropped, saved first or the step cancelled.
    return dovra::save_modified(editable, IsModified(), m_file, *m_prompt, SaveActions());
}

bool CChildView::SaveByKind(const std::string& path, int kind)
{
    // Only user marks go to the writer, as first..last address ranges.
    std::vector<tarno::misc::rom_range> marks;
    for (const highlight_range* h : m_highlights)
        if (h->kind == HIGHLIGHT_USER_MARK)
            marks.push_back({h->First(), h->Last()});
    dovra::rom_save_settings settings = m_save_options;
    // Without write_fill, the buffer's current fill byte is passed instead of the one chosen in
    // the dialog.
    if (!settings.write_fill)
        settings.fill_byte = m_memory.fill_byte;
    if (!dovra::write_data_file(path.c_str(), kind, *m_data, marks, settings, *m_prompt))
        return false;
    // Only the view's own editable buffer takes over the new path, kind and write time; after a
    // full write the file is no longer partial.
    if (m_data == &m_memory && m_memory.IsEditable()) {
        m_file.path = path;
        m_file.kind = kind;
        m_file.partial = false;
        UpdateTitle();
        ReadWriteTime(path.c_str(), m_write_time);
    }
    return true;
}

bool CChildView::AskOpen(std::string& path, int& kind, bool& read_only)
{
    std::string filter = string_resource(IDS_OPEN_FILTER);
    CFileDialog dialog(TRUE, nullptr, m_file.path.c_str(), OFN_FILEMUSTEXIST, filter.c_str(), CWnd::FromHandle(FrameWindow()));
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    // The filter index becomes the file kind; OnFileOpen clamps it to the known kinds.
    kind = static_cast<int>(dialog.m_ofn.nFilterIndex);
    read_only = dialog.GetReadOnlyPref() != FALSE;
    return true;
}

bool CChildView::AskSaveAs(std::string& path, int& kind)
{
    std::string filter = string_resource(IDS_SAVE_FILTER);
    CFileDialog dialog(FALSE, nullptr, m_file.path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                       CWnd::FromHandle(FrameWindow()));
    // The dialog opens on the document's own format, so a new name alone keeps it.
    if (m_file.kind >= dovra::file_kind_raw && m_file.kind <= dovra::file_kind_intel_hex)
        dialog.m_ofn.nFilterIndex = static_cast<DWORD>(m_file.kind);
    if (dialog.DoModal() != IDOK)
        return false;
    std::string chosen = static_cast<const char*>(dialog.GetPathName());
    int chosen_kind = static_cast<int>(dialog.m_ofn.nFilterIndex);
    // An index outside raw..Intel hex falls back to raw, which needs no options dialog.
    if (chosen_kind < dovra::file_kind_raw || chosen_kind > dovra::file_kind_intel_hex)
        chosen_kind = dovra::file_kind_raw;
    // Image formats first ask for header, offset and fill byte; cancelling that dialog cancels the
    // whole Save As.
    if (chosen_kind != dovra::file_kind_raw) {
        dovra::CDlgRomSave options(CWnd::FromHandle(FrameWindow()));
        const std::string& header = m_save_options.header;
        // A stored header is used first; otherwise the chosen file name seeds it, and
        // limit_header_text then trims either.
        options.m_header = header.empty() ? static_cast<const char*>(dialog.GetFileName()) : header;
        options.m_header = dovra::limit_header_text(options.m_header);
        // The header box is enabled only for S-records.
        options.m_header_enabled = chosen_kind == dovra::file_kind_srecord;
        options.m_offset = m_address_offset;
        options.m_fill_byte = static_cast<unsigned char>(setting_int("DefaultFillData"));
        if (options.DoModal() != IDOK)
            return false;
        m_save_options.header = options.m_header;
        m_save_options.write_fill = options.m_write_fill != 0;
        m_save_options.fill_byte = static_cast<unsigned char>(options.m_fill_byte);
        bool corrected = false;
        // checked_save_offset checks the offset against the data size and the capacity and sets
        // corrected when it had to change it, which the user is then told.
        m_save_options.offset =
            dovra::checked_save_offset(m_data->GetSize(), options.m_offset, m_capacity, corrected);
        if (corrected)
            m_prompt->show_message(IDS_OFFSET_CORRECTED);
    }
    path = chosen;
    kind = chosen_kind;
    return true;
}

bool CChildView::AskNewSize(int& index)
{
    dovra::CDlgFileNewOption dialog(CWnd::FromHandle(FrameWindow()));
    if (dialog.DoModal() != IDOK)
        return false;
    index = dialog.m_size_index;
    return true;
}

void CChildView::OnFileSave()
{
    // A save already running further up the stack makes this command do nothing.
    saving_scope scope(m_saving);
    if (!scope.entered())
        return;
    bool editable = m_data == &m_memory && m_memory.IsEditable();
    dovra::save_file(editable, m_file, *m_prompt, SaveActions());
}

void CChildView::OnFileSaveAs()
{
    saving_scope scope(m_saving);
    if (!scope.entered())
        return;
    bool editable = m_data == &m_memory && m_memory.IsEditable();
    dovra::save_file_as(editable, m_file, SaveActions());
}

void CChildView::OnSaveSelection()
{
    saving_scope scope(m_saving);
    if (scope.entered())
        SaveDataAs(true);
}

void CChildView::StartInstance(const std::string& arguments)
{
    if (!m_start_instance(arguments))
        m_prompt->show_message(IDS_START_INSTANCE_FAILED);
}

void CChildView::OnFileNew()
{
    // Shift or Ctrl starts a new buffer in another instance, leaving the current data alone, so no
    // save is asked for then.
    bool new_window = key_held(VK_SHIFT) || key_held(VK_CONTROL);
    if (!new_window && !SaveModified())
        return;
    int index = 0;
    if (!AskNewSize(index))
        return;
    // Dialog index 1 gives 16 MiB, 2 gives 256 MiB, anything else 1 MiB.
    unsigned capacity = dovra::capacity_from_new_index(index);
    if (new_window) {
        StartInstance(dovra::new_buffer_arguments(string_resource(IDS_NEW_WINDOW_ARGS), capacity, m_ini_path));
        return;
    }
    // The old file's folder watch is closed, so no reload is offered for a file that is no longer
    // shown.
    if (m_change != INVALID_HANDLE_VALUE) {
        FindCloseChangeNotification(m_change);
        m_change = INVALID_HANDLE_VALUE;
    }
    ReallocBuffer(capacity);
    m_capacity = capacity;
    m_jump_history.clear();
    // The view takes back its own buffer only while not disabled.
    if (EditableNotDisabled()) {
        SetData(&m_memory, true);
        RecalcLayout();
    }
    m_file.path.clear();
    m_load_kind = dovra::file_kind_raw;
    m_file.partial = false;
    m_save_options = dovra::rom_save_settings();
    UpdateTitle();
    FlushHighlights(HIGHLIGHT_LOADED_RANGE);
    Unlink();
    Invalidate();
}

void CChildView::OnFileOpen()
{
    if (!SaveModified())
        return;
    std::string path;
    int kind = dovra::file_kind_raw;
    bool read_only = false;
    if (!AskOpen(path, kind, read_only))
        return;
    // Kinds outside raw..numeric text become raw.
    m_file.kind = kind >= dovra::file_kind_raw && kind <= dovra::file_kind_numeric_text ? kind : dovra::file_kind_raw;
    // Room for the file before its reader runs: an image's text is larger than its
    // data, so it always fits what the file holds.
    dovra::data_file_reader(m_memory, m_mapped, *m_prompt).GrowToOpen(path.c_str(), m_file.kind);
    // m_capacity follows whatever capacity GrowToOpen left in the buffer.
    m_capacity = m_memory.GetCapacity();
    OpenDataFile(path.c_str(), false, read_only);
}

bool CChildView::OpenDataFile(const char* path, bool detect, bool read_only, int kind)
{
    // A nonzero kind overrides the stored kind; 0 keeps it.
    if (kind)
        m_file.kind = kind;
    FlushHighlights(HIGHLIGHT_LOADED_RANGE);
    Unlink();
    dovra::data_file_reader reader(m_memory, m_mapped, *m_prompt);
    // Both ROM read options are read afresh for each load.
    reader.rom.force_read = setting_int("RomForceRead") != 0;
    reader.rom.address_mask = setting_int("RomAddrMaskRead") != 0;
    dovra::loaded_data loaded;
    int requested = m_file.kind;
    bool ok = reader.Read(path, detect, m_file.kind, read_only, loaded);
    if (ok)
        m_load_kind = !detect && requested == dovra::file_kind_numeric_text ? requested : loaded.kind;
    // The reader's capacity is taken whether or not the read succeeded.
    m_capacity = reader.GetCapacity();
    if (ok) {
        AfterLoad(loaded, read_only, path);
    } else {
        // On failure the view falls back to its own buffer and forgets the file, as after New, and
        // then reports the failed load.
        SetData(&m_memory, true);
        if (EditableNotDisabled())
            RecalcLayout();
        m_file.path.clear();
        m_load_kind = dovra::file_kind_raw;
        m_file.partial = false;
        m_save_options = dovra::rom_save_settings();
        UpdateTitle();
        Invalidate();
        m_prompt->show_message(IDS_LOAD_FAILED);
    }
    // Also the step to the first loaded range is no jump of the user's.
    m_jump_history.clear();
    return ok;
}

void CChildView::AfterLoad(const dovra::loaded_data& loaded, bool read_only, const char* path)
{
    // The loaded data may be other than the view's own buffer; only when it is the buffer is the
    // mapping released.
    SetData(loaded.data, true);
    m_file.kind = loaded.kind;
    // The file counts as partial when the raw load was truncated or the reader marked it partial;
    // SaveByKind clears this after a full write.
    m_file.partial = loaded.raw_result == tarno::xdata::load_truncated || loaded.partial;
    m_save_options = dovra::rom_save_settings();
    // A loaded header is kept only for S-records; every other option starts from its default.
    if (loaded.kind == dovra::file_kind_srecord)
        m_save_options.header = loaded.header;
    m_save_options.start = loaded.start;
    if (m_data == &m_memory)
        m_mapped.Release();
    // Read-only mode is set after SetData so it applies to the newly installed data.
    if (read_only)
        SetEditMode(HVM_READONLY);
    m_file.path = path;
    RecalcLayout();
    SetCursorPos(0, false);
    UpdateTitle();
    if (loaded.raw_result == tarno::xdata::load_truncated)
        m_prompt->show_message(IDS_LOAD_TRUNCATED);
    else if (loaded.raw_result == tarno::xdata::load_paged)
        m_prompt->show_message(IDS_LOAD_PAGED);
    // The folder watch and write time recorded here are what CheckOutsideChange later compares
    // against.
    WatchFolder(path);
    ReadWriteTime(path, m_write_time);
    // Only S-record and Intel hex loads show their loaded ranges.
    if (loaded.kind == dovra::file_kind_srecord || loaded.kind == dovra::file_kind_intel_hex)
        ShowLoadedRanges(loaded);
    Invalidate();
    UpdateScrollBars(true);
}

void CChildView::ShowLoadedRanges(const dovra::loaded_data& loaded)
{
    // Asked once for all ranges: yes adds each as a user mark, no adds a loaded-range highlight,
    // which Escape, unlinking or the next load clear.
    bool as_marks = m_prompt->ask_yes_no(IDS_ASK_MARK_LOADED);
    // loaded_ranges_shown limits the count by the DiffLimit setting.
    size_t shown = dovra::loaded_ranges_shown(loaded.ranges.size(), m_diff_limit);
    for (size_t i = 0; i < shown; ++i) {
        const tarno::misc::rom_range& r = loaded.ranges[i];
        if (as_marks) {
            AddMark(r.first, r.last, m_colors[13], m_colors[14], false);
        } else {
            auto* h = new highlight_range;
            h->text_color = m_colors[15];
            h->back_color = m_colors[16];
            h->start = r.first;
            h->end = r.last;
            h->previous_end = r.last;
            h->owned = true;
            h->shown = true;
            h->kind = HIGHLIGHT_LOADED_RANGE;
            m_highlights.push_back(h);
        }
    }
    // The user lands on the data rather than on the fill before it. A range that
    // holds the cursor (an image from 0) is reached already: the cursor stays, as it
    // does with nothing beyond it, and nothing is said: the load did not fail.
    if (!dovra::range_at(m_highlights, GetCursorPos()))
        StepToMark(true);
}

void CChildView::WatchFolder(const char* path)
{
    if (m_change != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification(m_change);
    std::string folder = path;
    size_t slash = folder.find_last_of("\\/");
    // The folder is the path up to the last slash; for "C:\a.bin" the slash is at 2 after a colon,
    // so "C:\" (3 characters) is kept, since "C:" alone would name the drive's current folder;
    // with no slash it is ".".
    folder = slash == std::string::npos ? "." : folder.substr(0, slash == 2 && folder[1] == ':' ? 3 : slash);
    // Only last-write changes in that folder itself signal, not in subfolders.
    m_change = FindFirstChangeNotificationA(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
}

bool CChildView::ReadWriteTime(const char* path, FILETIME& time) const
{
    // Opened with read and write sharing so that a file another program holds open can still be
    // timed.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileTime(file, nullptr, nullptr, &time) != FALSE;
    CloseHandle(file);
    return ok;
}

void CChildView::CheckOutsideChange()
{
    // Polls without waiting; nothing happens unless the watch has signalled.
    if (m_change == INVALID_HANDLE_VALUE || WaitForSingleObject(m_change, 0) != WAIT_OBJECT_0)
        return;
    // Re-armed before anything else, so the next change signals again.
    FindNextChangeNotification(m_change);
    FILETIME now;
    // Any write in the folder signals; only a changed write time of this very file goes on, and
    // the time is stored before asking, so declining is not asked again for the same change.
    if (m_file.path.empty() || !ReadWriteTime(m_file.path.c_str(), now) || CompareFileTime(&now, &m_write_time) == 0)
        return;
    m_write_time = now;
    if (m_prompt->ask_yes_no(IDS_ASK_RELOAD)) {
        std::string path = m_file.path;
        // A copy, because OpenDataFile changes m_file.path while still reading its path argument.
        OpenDataFile(path.c_str(), false, (m_edit_mode & HVM_READONLY) != 0);
    }
}

void CChildView::OnSetFocus(CWnd* previous)
{
    CDovraWnd::OnSetFocus(previous);
    // Returning focus is the moment an outside change to the file is checked.
    CheckOutsideChange();
}

void CChildView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // With m_ctrl_tab_to_parent set, Ctrl+Tab goes to the parent as an HVN_CTRL_TAB notification
    // and skips the base key handling.
    if (key == VK_TAB && m_ctrl_tab_to_parent && key_held(VK_CONTROL)) {
        NMHDR header = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), HVN_CTRL_TAB};
        ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return;
    }
    if (key == VK_ESCAPE) {
        // Escape clears loaded-range highlights and the peer link, then the base still handles the
        // key.
        FlushHighlights(HIGHLIGHT_LOADED_RANGE);
        Unlink();
    }
    CDovraWnd::OnKeyDown(key, repeat, flags);
}

void CChildView::OnDropFiles(HDROP drop)
{
    bool shift = key_held(VK_SHIFT), ctrl = key_held(VK_CONTROL);
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of dropped files.
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH] = {};
        if (DragQueryFileA(drop, i, path, MAX_PATH))
            paths.push_back(path);
    }
    // The drop handle is released here, after all paths are copied out.
    DragFinish(drop);
    if (paths.empty())
        return;
    // Opens in place only into the view's own empty, unchanged buffer; otherwise the user is asked
    // about a new window, and answering no means in place.
    bool here = m_data == &m_memory && m_memory.IsEditable() && !IsModified() && m_memory.GetSize() == 0;
    if (!here)
        here = !m_prompt->ask_yes_no(IDS_ASK_NEW_WINDOW);
    // Opening in place, the first path loads here and the rest go to a new instance; otherwise all
    // of them go.
    std::vector<std::string> sent(paths.begin() + (here ? 1 : 0), paths.end());
    if (!sent.empty())
        StartInstance(dovra::dropped_files_arguments(sent, ctrl, m_ini_path));
    // Declining to drop unsaved changes stops the load here, though any new instance has already
    // been started.
    if (!here || !SaveModified())
        return;
    m_file.kind = dovra::file_kind_raw;
    bool read_only = shift || m_prompt->ask_yes_no(IDS_ASK_READ_ONLY);
    // Ctrl turns off format detection, as it is also passed to the new instance.
    OpenDataFile(paths.front().c_str(), !ctrl, read_only);
}

void CChildView::OnAppAbout()
{
    CAboutDlg about(CWnd::FromHandle(FrameWindow()));
    UINT kind_id = IDS_KIND_RAW;
    if (m_load_kind == dovra::file_kind_srecord)
        kind_id = IDS_KIND_SRECORD;
    else if (m_load_kind == dovra::file_kind_intel_hex)
        kind_id = IDS_KIND_INTEL_HEX;
    else if (m_load_kind == dovra::file_kind_numeric_text)
        kind_id = IDS_KIND_NUMERIC_TEXT;
    char text[MAX_PATH + 256];
    // The size is passed twice; the format string decides how each copy is printed.
    unsigned size = m_data->GetSize();
    std::snprintf(text, sizeof text, string_resource(IDS_ABOUT_FILE_FORMAT).c_str(), m_file.path.c_str(), size,
                  size, string_resource(kind_id).c_str());
    about.m_file = text;
    about.DoModal();
}

// ---------------------------------------------------------------- marks

bool CChildView::AddMark(unsigned first, unsigned last, COLORREF text, COLORREF back, bool redraw)
{
    // A user mark with the same start and end is not added twice and gives false.
    for (const highlight_range* h : m_highlights)
        if (h->kind == HIGHLIGHT_USER_MARK && h->start == first && h->end == last)
            return false;
    if (redraw)
        FlushHighlights(HIGHLIGHT_SELECTION);
    AppendMark(first, last, text, back);
    if (redraw && m_hWnd)
        Invalidate(FALSE);
    return true;
}

void CChildView::AppendMark(unsigned first, unsigned last, COLORREF text, COLORREF back)
{
    auto* h = new highlight_range;
    h->text_color = text;
    h->back_color = back;
    // The bounds are ordered, so AppendMark(10, 4) stores 4..10.
    h->start = first < last ? first : last;
    h->end = first < last ? last : first;
    h->previous_end = h->end;
    h->owned = true;
    h->shown = true;
    h->kind = HIGHLIGHT_USER_MARK;
    m_highlights.push_back(h);
}

bool CChildView::DeleteMark(unsigned first, unsigned last)
{
    for (size_t i = 0; i < m_highlights.size(); ++i) {
        highlight_range* h = m_highlights[i];
        // Only owned user marks matching both bounds exactly are removed, the first match alone.
        if (h->kind == HIGHLIGHT_USER_MARK && h->owned && h->start == first && h->end == last) {
            RemoveHighlight(h);
            if (m_hWnd)
                Invalidate(FALSE);
            return true;
        }
    }
    return false;
}

size_t CChildView::CountHighlights(unsigned kind) const
{
    size_t n = 0;
    for (const highlight_range* h : m_highlights)
        n += h->kind == kind;
    return n;
}

// ---------------------------------------------------------------- private messages

void CChildView::Unlink()
{
    // A posted WM_VIEW_LINK with wparam 0 makes the peer run the unlink branch of its OnViewLink;
    // it is not waited for.
    if (m_peer) {
        ::PostMessageA(m_peer, WM_VIEW_LINK, 0, 0);
        m_peer = nullptr;
    }
}

void CChildView::RecordJump()
{
    // The position before the last jump is recorded, but never twice in a row.
    if (m_jump_history.empty() || m_jump_history.back() != m_last_position)
        m_jump_history.push_back(m_last_position);
}

CString CChildView::GetDocumentName()
{
    return CString(m_file.path.c_str());
}

void CChildView::OnViewChanged()
{
    // Posted, so that a peer in another process never holds this thread up. Not
    // while following the peer: whatever that move sets off here (the frame's panes
    // answer the notifications) must not echo back, or the two would bounce their
    // offsets between them for ever.
    if (m_peer && !m_following_peer)
        ::PostMessageA(m_peer, WM_VIEW_SCROLL_TO, 0, static_cast<LPARAM>(m_top));
}

LRESULT CChildView::OnViewJump(WPARAM wp, LPARAM lp)
{
    // wp bit value 2 makes the target relative to the cursor, and bit value 4 picks
    // HVN_VIEW_SYNCED over HVN_JUMPED; example: lp 0x10 with the cursor at 0x100 and wp 2 moves to
    // 0x110.
    unsigned target = static_cast<unsigned>(lp);
    if (wp & 2)
        target += GetCursorPos();
    m_last_position = GetCursorPos();
    SetCursorPos(target, false);
    SendNotify(wp & 4 ? HVN_VIEW_SYNCED : HVN_JUMPED);
    return 0;
}

LRESULT CChildView::OnViewLink(WPARAM wp, LPARAM lp)
{
    if (wp) {
        // A nonzero wparam links, taking lparam as the peer's window handle.
        m_peer = reinterpret_cast<HWND>(lp);
    } else {
        FlushHighlights(HIGHLIGHT_LOADED_RANGE);
        Unlink();
    }
    return 0;
}

LRESULT CChildView::OnViewScrollTo(WPARAM, LPARAM lp)
{
    struct following {
        bool& flag;
        explicit following(bool& f) : flag(f) { flag = true; }
        ~following() { flag = false; }
    } follow(m_following_peer);
    unsigned a = static_cast<unsigned>(lp);
    unsigned capacity = m_data->GetCapacity();
    // The address is clamped to the last address within the capacity.
    if (capacity && a >= capacity)
        a = capacity - 1;
    // The cursor keeps to the first visible row's first cell, so that it stays in
    // view while the peer drives the scrolling.
    m_last_position = GetCursorPos();
    m_cursor.SetColRow(0, 0, false);
    ScrollCursorIntoViewHorz(a);
    unsigned columns = m_columns ? m_columns : 1;
    // The top rounds up to a full row: with 16 columns, 0x25 gives 0x30.
    unsigned long long top = (static_cast<unsigned long long>(a) + columns - 1) / columns * columns;
    // Data that cannot grow does not scroll past its size.
    if (!m_data->IsEditable() && top > m_data->GetSize())
        top = m_data->GetSize();
    // Rounding up must not go past the last row: the peer's last row shows here.
    if (capacity && top > capacity - 1)
        top = capacity - 1;
    // Subtracting the remainder keeps the top on a row start after the clamp: capacity 0x100000
    // with 16 columns clamps to 0xFFFFF, which becomes 0xFFFF0.
    m_top = static_cast<unsigned>(top) - static_cast<unsigned>(top) % columns;
    // Told once the top is set: the panes read the cursor's new address in it.
    SendNotify(HVN_CURSOR_MOVED);
    Invalidate(FALSE);
    UpdateScrollBars(true);
    // The synced notice goes out last, after the scroll bars match the new top.
    SendNotify(HVN_VIEW_SYNCED);
    return 0;
}

// Both carry a pointer into the sender: only a send from this very thread can hand
// one over; another process's pointer is never read.
static bool sent_from_this_thread(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    // The pointer is read only when non-null, not sent from another thread (ISMEX_NOSEND), and not
    // from a posted message.
    return lp && ::InSendMessageEx(nullptr) == ISMEX_NOSEND && !is_posted_message(window, message, wp, lp);
}

LRESULT CChildView::OnViewFindData(WPARAM wp, LPARAM lp)
{
    if (sent_from_this_thread(m_hWnd, WM_VIEW_FIND_DATA, wp, lp))
        FindData(*reinterpret_cast<const tarno::xdata::XDtBase*>(lp), false);
    return 0;
}

LRESULT CChildView::OnViewFindText(WPARAM wp, LPARAM lp)
{
    if (sent_from_this_thread(m_hWnd, WM_VIEW_FIND_TEXT, wp, lp))
        FindText(reinterpret_cast<const char*>(lp));
    return 0;
}

LRESULT CChildView::OnViewSelect(WPARAM wp, LPARAM lp)
{
    unsigned first = static_cast<unsigned>(wp);
    unsigned length = static_cast<unsigned>(lp);
    // A length of zero selects nothing; otherwise the range is inclusive, so first 0x10 with
    // length 4 selects 0x10..0x13.
    if (length)
        SetSelection(first, first + length - 1);
    return 0;
}
