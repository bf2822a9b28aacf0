#include "classic/pane_struct.h"

#include "app/app_resource.h"
#include "app/panes/struct_pane_notify.h"
#include "app/pending_struct.h"
#include "classic/classic_resource.h"
#include "classic/dlg_view_palette.h"
#include "classlib/data_exchange.h"
#include "classlib/file_dialog.h"
#include "classlib/resource.h"
#include "mfc/list_control/hex_data_exchange.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"
#include "xdata/xdt_mem.h"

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
    m_menu_owner = owner;
    return m_menu.LoadMenu(menu_id);
}

void CListBoxEx::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_menu.GetSafeHmenu())
        return;
    if (point.x == -1 && point.y == -1) {
        DWORD position = ::GetMessagePos();
        point = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    }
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
        if (!folder.empty())
            dialog.m_ofn.lpstrInitialDir = folder.c_str();
        if (dialog.DoModal() != IDOK)
            return false;
        path = static_cast<const char*>(dialog.GetPathName());
        return true;
    };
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
    tarno::mfc::list_control::DDX_HexInt(dx, IDC_STRUCT_OFFSET, m_offset, 8);
}

BOOL CPaneStruct::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_struct_view.CreateFromDlgItem(this, IDC_PANE_STRUCT_VIEW);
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
    std::vector<std::string> files;
    for (const auto& instance : m_instances)
        if (!instance->file.empty())
            files.push_back(instance->file);
    settings_lookup("StructFile").SetString(tarno::misc::join_strings(";", files));
    CDialog::OnDestroy();
}

void CPaneStruct::OnSize(UINT, int, int)
{
    stretch_to_margin(*this, m_struct_view, true);
    stretch_to_margin(*this, m_list, false);
}

// ---------------------------------------------------------------- analysis

struct_instance* CPaneStruct::CurrentInstance()
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_instances.size())
        return nullptr;
    return m_instances[m_current].get();
}

bool CPaneStruct::SetDataAndAnalyze(const data_block& data, bool use_offset, unsigned offset, bool report_member)
{
    m_data = data;
    return Analyze(use_offset ? offset : m_offset, report_member);
}

bool CPaneStruct::Analyze(unsigned offset, bool report_member)
{
    struct_instance* instance = CurrentInstance();
    if (!instance)
        return false;
    m_struct_view.m_editable = m_data.editable;
    m_offset = instance->read(m_data, offset);
    bool laid = m_struct_view.SetData(instance->buffer.data(), instance->used);
    if (m_hWnd)
        UpdateData(FALSE);
    NotifyRange(report_member);
    return laid;
}

void CPaneStruct::NotifyFrame(UINT code, NMHDR* header)
{
    NMHDR plain = {};
    if (!header)
        header = &plain;
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void CPaneStruct::NotifyRange(bool report_member)
{
    struct_instance* instance = CurrentInstance();
    if (!instance || instance->used == 0)
        return;
    offset_range whole = struct_range(m_offset, instance->used);
    offset_range member;
    HTREEITEM item = m_struct_view.GetTreeCtrl().GetSelectedItem();
    if (report_member && item)
        if (struct_member* m = m_struct_view.MemberOf(item))
            if (m->columns.size() > struct_member::col_offset)
                member = member_range(m_offset, instance->used, m->columns[struct_member::col_offset]);
    show_range_notify notify = {};
    notify.struct_first = whole.first;
    notify.struct_last = whole.last;
    notify.member_first = member.first;
    notify.member_last = member.last;
    NotifyFrame(SPN_SHOW_RANGE, &notify.header);
}

// ---------------------------------------------------------------- definitions

void CPaneStruct::UpdateExtent()
{
    // The list scrolls sideways as far as its widest name.
    HDC dc = ::GetDC(m_list.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_list.SendMessage(WM_GETFONT)));
    int widest = 0;
    for (const auto& instance : m_instances) {
        SIZE size = {};
        const std::string& name = instance->definition.name;
        ::GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        widest = size.cx > widest ? size.cx : widest;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_list.m_hWnd, dc);
    m_list.SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 4));
}

void CPaneStruct::AddInstance(std::unique_ptr<struct_instance> instance)
{
    m_list.AddString(instance->definition.name.c_str());
    m_instances.push_back(std::move(instance));
    UpdateExtent();
    m_current = static_cast<int>(m_instances.size()) - 1;
    m_list.SetCurSel(m_current);
    ShowCurrent();
}

int CPaneStruct::AddFromFile(const std::string& path)
{
    auto instance = std::make_unique<struct_instance>();
    int code = instance->load_file(m_known, path);
    if (code == 0)
        AddInstance(std::move(instance));
    return code;
}

int CPaneStruct::AddDefinition(const pending_struct& definition)
{
    auto instance = std::make_unique<struct_instance>();
    int code = instance->build_from_rows(definition.name, definition.rows, m_known);
    if (code == 0)
        AddInstance(std::move(instance));
    return code;
}

void CPaneStruct::ShowCurrent()
{
    m_struct_view.SetStructs(m_instances[m_current]->definition);
    Analyze(m_offset, false);
}

void CPaneStruct::OnSelectStruct()
{
    int chosen = m_list.GetCurSel();
    if (chosen < 0 || static_cast<size_t>(chosen) >= m_instances.size())
        return;
    m_current = chosen;
    ShowCurrent();
}

void CPaneStruct::OnAddFile()
{
    std::string path;
    if (!m_ask_file || !m_ask_file(settings_lookup("DirStruct").GetString(), path))
        return;
    if (AddFromFile(path) != 0 && m_show_load_error)
        m_show_load_error();
}

void CPaneStruct::OnRemove()
{
    int chosen = m_list.m_selection;
    if (chosen < 0 || static_cast<size_t>(chosen) >= m_instances.size())
        return;
    m_list.DeleteString(chosen);
    m_instances.erase(m_instances.begin() + chosen);
    UpdateExtent();
    if (!m_instances.empty()) {
        m_current = 0;
        m_list.SetCurSel(0);
        ShowCurrent();
        return;
    }
    m_current = 0;
    show_range_notify none = {};
    NotifyFrame(SPN_SHOW_RANGE, &none.header);
    m_struct_view.Clear();
}

// ---------------------------------------------------------------- buttons

void CPaneStruct::Step(int step)
{
    // Scripts change the data without telling anyone: read the view's data now.
    if (m_source)
        m_data = m_source();
    struct_instance* instance = CurrentInstance();
    unsigned next = 0;
    if (instance && step_offset(static_cast<struct_step>(step), m_offset, instance->size, m_data.size, next))
        Analyze(next, true);
}

void CPaneStruct::OnAnalyzeCursor()
{
    NotifyFrame(SPN_ANALYZE_CURSOR, nullptr);
}

void CPaneStruct::OnCopy()
{
    std::string text;
    if (!m_struct_view.definitions().empty())
        text = struct_copy_text(m_struct_view.definitions().front());
    tarno::misc::clipboard_set_text(m_hWnd, text.c_str());
}

// ---------------------------------------------------------------- struct view

void CPaneStruct::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    NotifyRange(true);
    *result = 0;
}

LRESULT CPaneStruct::OnEditBegin(WPARAM, LPARAM lp)
{
    auto* member = reinterpret_cast<struct_member*>(lp);
    m_saved_value = member && member->columns.size() > struct_member::col_value
                        ? member->columns[struct_member::col_value]
                        : std::string();
    return 0;
}

LRESULT CPaneStruct::OnEditEnd(WPARAM, LPARAM lp)
{
    if (m_source)
        m_data = m_source();
    auto* member = reinterpret_cast<struct_member*>(lp);
    struct_instance* instance = CurrentInstance();
    if (!member || !instance || member->columns.size() <= struct_member::col_value ||
        member->columns[struct_member::col_value] == m_saved_value)
        return 0;
    // Only the edited member's bytes go back.
    std::vector<unsigned char> bytes;
    unsigned at = 0;
    if (member_write_block(*instance, *member, m_offset, bytes, at)) {
        tarno::xdata::XDtMem block(static_cast<unsigned>(bytes.size()));
        block.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
        write_data_notify notify = {};
        notify.block = &block;
        notify.offset = at;
        NotifyFrame(SPN_WRITE_DATA, &notify.header);
    }
    PostMessage(WM_STRUCT_REREAD);
    return 0;
}

LRESULT CPaneStruct::OnReread(WPARAM, LPARAM)
{
    if (m_source)
        m_data = m_source();
    Analyze(m_offset, false);
    return 0;
}

} // namespace classic
} // namespace dovra
