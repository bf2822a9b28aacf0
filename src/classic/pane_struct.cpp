/*
 * A struct pane: a list of loaded struct definitions and a tree that lays the current one over the
 * view's data at an offset. m_structs holds the instances, the current one and the offset. Analyze
 * reads the data at an offset into the instance's buffer, fills the tree, shows the offset and
 * sends the struct and member ranges to the frame for highlighting. Data comes from the frame
 * through SetDataAndAnalyze, or is pulled through m_source before steps and edits. A value edit
 * goes begin_edit, then send_value_edit, then a posted reread. The files loaded are kept in the
 * StructFile setting, read in OnInitDialog and written in OnDestroy.
 */
#include "classic/pane_struct.h"

#include "app/app_resource.h"
#include "classic/classic_resource.h"
#include "classic/dlg_view_palette.h"
#include "classlib/data_exchange.h"
#include "classlib/file_dialog.h"
#include "classlib/resource.h"
#include "mfc/list_control/hex_data_exchange.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"

#include <windowsx.h>

using tarno::misc::struct_member;
using tarno::mfc::struct_control::WM_STRUCT_EDIT_BEGIN;
using tarno::mfc::struct_control::WM_STRUCT_EDIT_END;
using tarno::registory::settings_lookup;

namespace dovra {
namespace classic {

namespace {

// Posted after a value edit: the member shows what the data holds afterwards.
const UINT WM_STRUCT_REREAD = WM_USER + 0x40;

} // namespace

// ---------------------------------------------------------------- CListBoxEx

BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

bool CListBoxEx::LoadContextMenu(UINT menu_id, CWnd* owner)
{
    // The owner receives the menu's commands, so ID_STRUCT_DELETE reaches the pane's OnRemove.
    m_menu_owner = owner;
    return m_menu.LoadMenu(menu_id);
}

void CListBoxEx::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_menu.GetSafeHmenu())
        return;
    // (-1, -1) means the menu came from the keyboard, so the position of the last message is used
    // instead.
    if (point.x == -1 && point.y == -1) {
        DWORD position = ::GetMessagePos();
        point = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    }
    // The selection is kept for the command handler, since OnRemove reads m_selection; with no
    // selection no menu opens.
    m_selection = GetCurSel();
    HMENU popup = m_menu.GetSubMenu(0);
    if (m_selection < 0 || !popup)
        return;
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0,
                     m_menu_owner ? m_menu_owner->m_hWnd : m_hWnd, nullptr);
}

// ---------------------------------------------------------------- the pane

BEGIN_MESSAGE_MAP(CPaneStruct, CDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(IDC_STRUCT_PREV_BLOCK, OnStep0)
    ON_COMMAND(IDC_STRUCT_PREV_BYTE, OnStep1)
    ON_COMMAND(IDC_STRUCT_NEXT_BYTE, OnStep2)
    ON_COMMAND(IDC_STRUCT_NEXT_BLOCK, OnStep3)
    ON_COMMAND(IDC_STRUCT_AT_CURSOR, OnAnalyzeCursor)
    ON_COMMAND(IDC_STRUCT_COPY, OnCopy)
    ON_COMMAND(IDC_STRUCT_ADD_FILE, OnAddFile)
    ON_COMMAND(ID_STRUCT_DELETE, OnRemove)
    ON_CONTROL(LBN_SELCHANGE, IDC_PANE_STRUCT_LIST, OnSelectStruct)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_PANE_STRUCT_VIEW, OnTreeSelChanged)
    ON_MESSAGE(WM_STRUCT_EDIT_BEGIN, OnEditBegin)
    ON_MESSAGE(WM_STRUCT_EDIT_END, OnEditEnd)
    ON_MESSAGE(WM_STRUCT_REREAD, OnReread)
END_MESSAGE_MAP()

CPaneStruct::CPaneStruct() : CDialog(IDD_PANE_STRUCT)
{
    m_ask_file = [this](const std::string& folder, std::string& path) {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_EXPLORER, nullptr, this);
        // An empty folder leaves the dialog's usual starting directory.
        if (!folder.empty())
            dialog.m_ofn.lpstrInitialDir = folder.c_str();
        if (dialog.DoModal() != IDOK)
            return false;
        path = static_cast<const char*>(dialog.GetPathName());
        return true;
    };
    // The pane is a child window, so the box is owned by its top-level window.
    m_show_load_error = [this] {
        std::string text;
        load_resource_string(IDS_LOAD_FAILED, text);
        ::MessageBoxA(::GetAncestor(m_hWnd, GA_ROOT), text.c_str(), nullptr, MB_OK);
    };
}

CPaneStruct::~CPaneStruct() = default;

bool CPaneStruct::CreatePane(CWnd* parent)
{
    return Create(IDD_PANE_STRUCT, parent) != FALSE;
}

void CPaneStruct::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_PANE_STRUCT_LIST, m_list);
    // The field is read-only: it shows the offset in use.
    unsigned offset = m_structs.offset();
    tarno::mfc::list_control::DDX_HexInt(dx, IDC_STRUCT_OFFSET, offset, 8);
}

BOOL CPaneStruct::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_struct_view.CreateFromDlgItem(this, IDC_PANE_STRUCT_VIEW);
    // 16-pixel-wide images, with white as the mask colour; without the list the tree has no
    // images.
    if (m_images.Create(IDB_STRUCT_TREE, 16, 0, RGB(255, 255, 255)))
        m_struct_view.GetTreeCtrl().SetImageList(m_images, TVSIL_NORMAL);
    // Every load selects what it added: the last file is the one shown.
    for (const std::string& path : tarno::misc::split_char(';', settings_lookup("StructFile").GetString().c_str()))
        AddFromFile(path);
    m_list.LoadContextMenu(IDR_STRUCT_LIST_MENU, this);
    return TRUE;
}

void CPaneStruct::OnDestroy()
{
    // The loaded file list is written on destroy, and OnInitDialog reloads it on the next start.
    settings_lookup("StructFile").SetString(m_structs.files());
    CDialog::OnDestroy();
}

void CPaneStruct::OnSize(UINT, int, int)
{
    stretch_to_margin(*this, m_struct_view, true);
    // The tree stretches right and down; the list stretches only down and keeps its width.
    stretch_to_margin(*this, m_list, false);
}

// ---------------------------------------------------------------- analysis

bool CPaneStruct::SetDataAndAnalyze(const data_block& data, bool use_offset, unsigned offset, bool report_member)
{
    m_data = data;
    // With use_offset the cursor position is used; otherwise the pane keeps its current offset.
    return Analyze(use_offset ? offset : Offset(), report_member);
}

bool CPaneStruct::Analyze(unsigned offset, bool report_member)
{
    struct_instance* instance = m_structs.current();
    // With no current instance nothing is read or sent and the result is false.
    if (!instance)
        return false;
    m_struct_view.m_editable = m_data.editable;
    m_structs.read(m_data, offset);
    bool laid = m_struct_view.SetData(instance->buffer.data(), instance->used);
    if (m_hWnd)
        UpdateData(FALSE);
    // The ranges are sent even when the layout fails; the result reports that failure.
    NotifyRange(report_member);
    return laid;
}

void CPaneStruct::NotifyRange(bool report_member)
{
    // Without report_member only the struct's range is sent, with no member.
    HTREEITEM item = report_member ? m_struct_view.GetTreeCtrl().GetSelectedItem() : nullptr;
    send_struct_ranges(m_structs, item ? m_struct_view.MemberOf(item) : nullptr, ToFrame());
}

// ---------------------------------------------------------------- definitions

void CPaneStruct::UpdateExtent()
{
    // The list scrolls sideways as far as its widest name.
    HDC dc = ::GetDC(m_list.m_hWnd);
    // The list's own font is selected so the measured widths match the drawn text; it is restored
    // before the DC is released.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_list.SendMessage(WM_GETFONT)));
    int widest = 0;
    for (size_t i = 0; i < m_structs.count(); ++i) {
        SIZE size = {};
        const std::string& name = m_structs.at(i)->definition.name;
        ::GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        widest = size.cx > widest ? size.cx : widest;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_list.m_hWnd, dc);
    // 4 pixels of slack; for example, a widest name of 120 gives an extent of 124.
    m_list.SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 4));
}

int CPaneStruct::AddInstance(int code)
{
    // 0 means the load succeeded; any other code is returned without touching the list.
    if (code == 0) {
        m_list.AddString(m_structs.current()->definition.name.c_str());
        UpdateExtent();
        // The list entries are kept in the same order as m_structs, so the current index is also
        // the list index.
        m_list.SetCurSel(m_structs.current_index());
        ShowCurrent();
    }
    return code;
}

void CPaneStruct::ShowCurrent()
{
    m_struct_view.SetStructs(m_structs.current()->definition);
    Analyze(Offset(), false);
}

void CPaneStruct::OnSelectStruct()
{
    // A failed select, for example no list selection, changes nothing.
    if (m_structs.select(m_list.GetCurSel()))
        ShowCurrent();
}

void CPaneStruct::OnAddFile()
{
    std::string path;
    // With no callback, or a cancelled dialog, nothing is loaded.
    if (!m_ask_file || !m_ask_file(settings_lookup("DirStruct").GetString(), path))
        return;
    if (AddFromFile(path) != 0 && m_show_load_error)
        m_show_load_error();
}

void CPaneStruct::OnRemove()
{
    // The index saved when the menu opened is used, not the list's current selection.
    int chosen = m_list.m_selection;
    if (!m_structs.remove(chosen))
        return;
    m_list.DeleteString(chosen);
    UpdateExtent();
    // If entries are left, the list selection moves to the first one and the current instance is
    // shown.
    if (m_structs.count()) {
        m_list.SetCurSel(0);
        ShowCurrent();
        return;
    }
    // No struct is left to show: the view's struct highlight and member selection go.
    send_no_struct_ranges(ToFrame());
    m_struct_view.Clear();
}

// ---------------------------------------------------------------- buttons

void CPaneStruct::Step(int step)
{
    // Scripts change the data without telling anyone: read the view's data now.
    if (m_source)
        m_data = m_source();
    unsigned next = 0;
    // step computes the next offset within the data's size; a false result leaves the pane
    // unchanged, and a move reports the selected member.
    if (m_structs.step(static_cast<struct_step>(step), m_data.size, next))
        Analyze(next, true);
}

void CPaneStruct::OnAnalyzeCursor()
{
    // The frame knows the cursor, so it calls back with UpdateStructPane(true, true).
    SendNotify(SPN_ANALYZE_CURSOR);
}

void CPaneStruct::OnCopy()
{
    tarno::misc::clipboard_set_text(m_hWnd, struct_copy_text(m_struct_view.definitions()).c_str());
}

// ---------------------------------------------------------------- struct view

void CPaneStruct::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    // A new tree selection sends the struct's range together with the selected member's range.
    NotifyRange(true);
    *result = 0;
}

LRESULT CPaneStruct::OnEditBegin(WPARAM, LPARAM lp)
{
    // The struct view passes the member being edited in lp.
    m_structs.begin_edit(reinterpret_cast<struct_member*>(lp));
    return 0;
}

LRESULT CPaneStruct::OnEditEnd(WPARAM, LPARAM lp)
{
    // The data is re-read first so the edit applies to what the view holds now.
    if (m_source)
        m_data = m_source();
    if (send_value_edit(m_structs, reinterpret_cast<struct_member*>(lp), ToFrame()))
        PostMessage(WM_STRUCT_REREAD);
    return 0;
}

LRESULT CPaneStruct::OnReread(WPARAM, LPARAM)
{
    if (m_source)
        m_data = m_source();
    // The pane re-analyses at its own offset so the member shows the stored value.
    Analyze(Offset(), false);
    return 0;
}

} // namespace classic
} // namespace dovra
