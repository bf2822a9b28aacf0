/*
 * Lays struct definitions over the view's data in the Struct pane and keeps the list of definition
 * files in the StructFile setting. Each analysis fetches the data block through m_source, has
 * m_structs read the bytes at an offset into the current instance, and lays them out in the struct
 * view. Choosing a tree member sends the struct and member ranges to the frame through ToFrame. A
 * finished value edit goes to the frame the same way and is followed by a posted re-read. The
 * drop-down entries are added and removed in step with m_structs, so a list index names the same
 * instance.
 */
#include "app/panes/pane_struct.h"

#include "app/app_resource.h"
#include "classlib/cmd_ui.h"
#include "classlib/file_dialog.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"

using tarno::misc::struct_member;
using tarno::mfc::struct_control::WM_STRUCT_EDIT_BEGIN;
using tarno::mfc::struct_control::WM_STRUCT_EDIT_END;
using tarno::registory::settings_lookup;

namespace dovra {

namespace {

// The combo box is given this height so its drop-down has room; the closed box keeps its own
// height, which AdjustLayout reads back.
const int list_drop_height = 200;
// Posted after a value edit: the tree finishes the edit first, then shows the data.
const UINT WM_STRUCT_REREAD = WM_USER + 0x40;

// Opens in folder only when one is given; path receives the full chosen path after OK.
bool ask_file_by_dialog(CWnd* parent, const std::string& folder, std::string& path)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_EXPLORER, nullptr, parent);
    if (!folder.empty())
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CPaneStruct, CDockablePane)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindowMessage)
    ON_COMMAND(ID_STRUCT_ADD, OnAddStruct)
    ON_COMMAND(ID_STRUCT_REMOVE, OnRemoveStruct)
    ON_COMMAND_RANGE(ID_STRUCT_PREV_BYTE, ID_STRUCT_NEXT_BLOCK, OnStep)
    ON_COMMAND(ID_STRUCT_AT_CURSOR, OnAnalyzeCursor)
    ON_COMMAND(ID_STRUCT_COPY, OnCopy)
    ON_UPDATE_COMMAND_UI_RANGE(ID_STRUCT_PREV_BYTE, ID_STRUCT_ADD, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_STRUCT_REMOVE, OnUpdateAlways)
    ON_CBN_SELCHANGE(IDC_STRUCT_LIST, OnSelectStruct)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_STRUCT_VIEW, OnTreeSelChanged)
    ON_MESSAGE(WM_STRUCT_EDIT_BEGIN, OnEditBegin)
    ON_MESSAGE(WM_STRUCT_EDIT_END, OnEditEnd)
    ON_MESSAGE(WM_STRUCT_REREAD, OnReread)
END_MESSAGE_MAP()

CPaneStruct::CPaneStruct()
{
    // The default answers are a file dialog and a message box owned by this pane.
    m_ask_file = [this](const std::string& folder, std::string& path) {
        return ask_file_by_dialog(this, folder, path);
    };
    m_show_error = [this](const char* text) { ::MessageBoxA(m_hWnd, text, nullptr, MB_OK); };
}

CPaneStruct::~CPaneStruct() = default;

// ---------------------------------------------------------------- creation

int CPaneStruct::OnCreate(LPCREATESTRUCTA cs)
{
    if (CDockablePane::OnCreate(cs) == -1)
        return -1;
    RECT empty = {0, 0, 0, 0};
    // Starts with an empty rectangle; AdjustLayout places it.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, empty, this,
                       IDC_STRUCT_LIST))
        return -1;
    m_list.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (!m_struct_view.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, empty, this, IDC_STRUCT_VIEW, WS_EX_CLIENTEDGE))
        return -1;
    // If the image list cannot be made, the tree simply shows no icons and creation goes on.
    if (m_images.Create(IDB_STRUCT_IMAGES, 16, 0, RGB(255, 255, 255)))
        m_struct_view.GetTreeCtrl().SetImageList(m_images, TVSIL_NORMAL);
    if (!m_toolbar.CreateInPane(this, IDR_PANE_STRUCT))
        return -1;
    AdjustLayout();

    // Files that no longer load drop out quietly; they leave StructFile at exit.
    for (const std::string& path : tarno::misc::split_char(';', settings_lookup("StructFile").GetString().c_str()))
        m_structs.add_file(path);
    // The entries are added in m_structs order, so list index i names instance i.
    for (size_t i = 0; i < m_structs.count(); ++i)
        m_list.AddString(m_structs.at(i)->definition.name.c_str());
    // When any file loaded, the first instance is chosen and analysed at the offset m_structs
    // holds, reporting the member range too.
    if (m_structs.select(0)) {
        m_list.SetCurSel(0);
        m_struct_view.SetStructs(m_structs.current()->definition);
        Analyze(false, Offset(), true);
    }
    return 0;
}

void CPaneStruct::AdjustLayout()
{
    if (!m_list.m_hWnd || !m_toolbar.m_hWnd || !m_struct_view.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    int bar = m_toolbar.CalcHeight(client.right);
    m_toolbar.MoveWindow(0, 0, client.right, bar);
    // For a drop-down combo the height passed here sets the extent of the dropped list.
    // GetWindowRect then gives the closed box, and the tree is placed below it.
    m_list.MoveWindow(0, bar, client.right, list_drop_height);
    RECT closed;
    m_list.GetWindowRect(&closed);
    int top = bar + (closed.bottom - closed.top);
    m_struct_view.MoveWindow(0, top, client.right, client.bottom > top ? client.bottom - top : 0);
}

void CPaneStruct::OnDestroy()
{
    // Saved on destroy so the next OnCreate reloads these files, splitting the string at ";".
    settings_lookup("StructFile").SetString(m_structs.files());
    CDockablePane::OnDestroy();
}

// ---------------------------------------------------------------- analysis

bool CPaneStruct::Analyze(bool write, unsigned offset, bool report_member)
{
    // With no current instance, nothing is read and the answer is false.
    struct_instance* instance = m_structs.current();
    if (!instance)
        return false;
    // Write mode converts the first shown definition's value texts into the instance buffer. It is
    // refused when no definition is shown or the instance has size 0, and a negative overlay
    // result counts as failure.
    if (write) {
        if (m_struct_view.definitions().empty() || instance->size == 0)
            return false;
        auto& shown = const_cast<tarno::misc::struct_definition&>(m_struct_view.definitions().front());
        return shown.overlay(instance->buffer.data(), static_cast<unsigned>(instance->buffer.size()), true, 0,
                             true) >= 0;
    }
    // With no source the block is empty, so the read sees size 0.
    data_block data = m_source ? m_source() : data_block();
    // The tree's editable flag follows the data block on every read.
    m_editable = data.editable;
    m_struct_view.m_editable = m_editable;
    m_structs.read(data, offset);
    // The tree is laid over the buffer's used count of bytes.
    bool laid = m_struct_view.SetData(instance->buffer.data(), instance->used);
    // The ranges are sent after the layout, so they describe the new data.
    NotifyRange(report_member);
    return laid;
}

void CPaneStruct::NotifyRange(bool report_member)
{
    // With no member chosen in the tree there is nothing to show yet.
    HTREEITEM item = m_struct_view.GetTreeCtrl().GetSelectedItem();
    if (item)
        send_struct_ranges(m_structs, report_member ? m_struct_view.MemberOf(item) : nullptr, ToFrame());
}

void CPaneStruct::ClearRange()
{
    send_no_struct_ranges(ToFrame());
}

// ---------------------------------------------------------------- instances

int CPaneStruct::AddInstance(int code)
{
    // Only code 0 touches the list. The new current instance's name is appended and the list
    // selection moved to its index before OnSelectStruct shows it.
    if (code == 0) {
        m_list.AddString(m_structs.current()->definition.name.c_str());
        m_list.SetCurSel(m_structs.current_index());
        OnSelectStruct();
    }
    return code;
}

void CPaneStruct::OnSelectStruct()
{
    // Only a successful select changes what is shown.
    if (m_structs.select(m_list.GetCurSel()))
        ShowCurrent();
}

void CPaneStruct::ShowCurrent()
{
    m_struct_view.SetStructs(m_structs.current()->definition);
    Analyze(false, Offset(), false);
}

void CPaneStruct::OnAddStruct()
{
    std::string path;
    // A cancelled dialog, or no asker set, does nothing; a failed load shows "ERROR" when
    // m_show_error is set.
    if (!m_ask_file || !m_ask_file(settings_lookup("DirStruct").GetString(), path))
        return;
    if (AddFromFile(path) != 0 && m_show_error)
        m_show_error("ERROR");
}

void CPaneStruct::OnRemoveStruct()
{
    // The list entry is deleted only after m_structs removed the same index, which keeps the two
    // aligned.
    int chosen = m_list.GetCurSel();
    if (!m_structs.remove(chosen))
        return;
    m_list.DeleteString(chosen);
    // With instances left, the first list entry is selected and the current instance shown. With
    // none left, the view's ranges are cleared and the tree emptied.
    if (m_structs.count()) {
        m_list.SetCurSel(0);
        ShowCurrent();
        return;
    }
    ClearRange();
    m_struct_view.Clear();
}

// ---------------------------------------------------------------- commands

void CPaneStruct::OnStep(UINT id)
{
    // Any ID in the command range other than the three named ones means step_next_block.
    struct_step step = id == ID_STRUCT_PREV_BLOCK  ? step_back_block
                       : id == ID_STRUCT_PREV_BYTE ? step_back_byte
                       : id == ID_STRUCT_NEXT_BYTE ? step_next_byte
                                                   : step_next_block;
    data_block data = m_source ? m_source() : data_block();
    unsigned next = 0;
    // step works out the new offset from the data size. A refused step leaves the pane as it was;
    // otherwise it analyses at next and reports the member too.
    if (m_structs.step(step, data.size, next))
        Analyze(false, next, true);
}

void CPaneStruct::OnAnalyzeCursor()
{
    // Only the frame knows the view's cursor; it answers by analysing at it with the member
    // reported.
    NotifyFrame(SPN_ANALYZE_CURSOR);
}

void CPaneStruct::OnCopy()
{
    // Copies the text made from the definitions the tree shows now.
    tarno::misc::clipboard_set_text(m_hWnd, struct_copy_text(m_struct_view.definitions()).c_str());
}

void CPaneStruct::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

// ---------------------------------------------------------------- notifications

void CPaneStruct::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    // Every change of tree selection sends the member's range, so the view selects its bytes.
    NotifyRange(true);
    *result = 0;
}

LRESULT CPaneStruct::OnShowWindowMessage(WPARAM wp, LPARAM)
{
    // Default runs first so the window is already shown or hidden. Showing asks the frame for an
    // analysis at the cursor, and hiding sends empty ranges.
    LRESULT result = Default();
    if (wp)
        NotifyFrame(SPN_ANALYZE_CURSOR);
    else
        ClearRange();
    return result;
}

LRESULT CPaneStruct::OnEditBegin(WPARAM, LPARAM lp)
{
    // m_structs keeps the member being edited until the edit ends.
    m_structs.begin_edit(reinterpret_cast<struct_member*>(lp));
    return 0;
}

LRESULT CPaneStruct::OnEditEnd(WPARAM, LPARAM lp)
{
    // The member then shows what the data holds: the written value, or after a
    // refused or failed write the old one.
    if (send_value_edit(m_structs, reinterpret_cast<struct_member*>(lp), ToFrame()))
        PostMessage(WM_STRUCT_REREAD);
    return 0;
}

LRESULT CPaneStruct::OnReread(WPARAM, LPARAM)
{
    // Re-reads at the same offset, so the tree shows the bytes as they now stand in the data.
    Analyze(false, Offset(), false);
    return 0;
}

} // namespace dovra
