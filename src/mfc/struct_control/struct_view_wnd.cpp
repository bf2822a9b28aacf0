/*
 * Shows a copy of a struct definition in a column tree whose member items carry, in lParam,
 * pointers to members inside m_definitions, so the tree is always emptied before those definitions
 * change. RebuildTree fills the tree and m_member_items in tree order; SetData lays the definition
 * over bytes and RefreshValues rewrites only rows whose text changed. Value edits pass through the
 * tree's label-edit notifications, and display-format commands act on the tree's context item.
 */
#include "mfc/struct_control/struct_view_wnd.h"

#include "classlib/resource.h"
#include "misc/string_util.h"
#include "misc/win32_util.h"
#include "mfc/struct_control/display_format.h"
#include "mfc/tree_control/column_text.h"

namespace tarno {
namespace mfc {
namespace struct_control {

using misc::struct_member;

namespace {

const int first_column_width = 200;
const int column_width = 100;
// Image 0 marks roots and nested definitions, image 1 plain members.
const int image_definition = 0;
const int image_member = 1;

// The static empty string gives members without a value column a reference that stays valid after
// the call.
const std::string& value_text(const struct_member& member)
{
    static const std::string none;
    return member.columns.size() > struct_member::col_value ? member.columns[struct_member::col_value] : none;
}

} // namespace

BEGIN_MESSAGE_MAP(CStructViewWnd, tree_control::CColumnTreeWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY(TVN_BEGINLABELEDITA, tree_control::column_tree_id, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDITA, tree_control::column_tree_id, OnEndLabelEdit)
    ON_COMMAND_RANGE(ID_DISP_FIRST, ID_DISP_LAST, OnDisplayFormat)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DISP_FIRST, ID_DISP_LAST, OnUpdateDisplayFormat)
END_MESSAGE_MAP()

CStructViewWnd::CStructViewWnd()
    : m_column_titles{"\x96\xBC\x91\x4F", "\x92\x6C", "\x8C\x5E"} // 名前, 値, 型
{
}

// --- creation

int CStructViewWnd::OnCreate(LPCREATESTRUCTA cs)
{
    // The base creates m_header and m_tree first; the columns below go into that header.
    if (tree_control::CColumnTreeWnd::OnCreate(cs) == -1)
        return -1;
    for (size_t i = 0; i < m_column_titles.size(); ++i) {
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
        item.fmt = HDF_STRING;
        // The name column starts at 200 pixels, the others at 100.
        item.cxy = i == 0 ? first_column_width : column_width;
        item.pszText = const_cast<char*>(m_column_titles[i].c_str());
        ::SendMessageA(m_header.GetSafeHwnd(), HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    UpdateColumns();

    CMenu resource_menu;
    // Without the resource menu the tree gets no context menu and the format commands never
    // arrive.
    if (resource_menu.LoadMenu(IDR_STRUCT_VIEW_MENU)) {
        // The copy holds the display-format popup as its first item.
        m_context_menu.Attach(misc::copy_menu_as_popup(resource_menu.GetSafeHmenu(), 0));
        m_tree.SetContextMenu(&m_context_menu, this);
    }
    return 0;
}

void CStructViewWnd::OnDestroy()
{
    // The tree lets go of the menu before it is destroyed, so it never holds a dead menu.
    m_tree.SetContextMenu(nullptr, nullptr);
    m_context_menu.DestroyMenu();
    tree_control::CColumnTreeWnd::OnDestroy();
}

bool CStructViewWnd::CreateFromDlgItem(CWnd* parent, UINT id)
{
    if (!parent)
        return false;
    // The placeholder's screen rectangle becomes parent client coordinates and the placeholder
    // goes before Create, so the new window alone carries the id.
    HWND placeholder = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    if (!placeholder)
        return false;
    RECT rect = {};
    ::GetWindowRect(placeholder, &rect);
    parent->ScreenToClient(&rect);
    ::DestroyWindow(placeholder);
    return Create(WS_CHILD | WS_VISIBLE, rect, parent, id, WS_EX_CLIENTEDGE) != FALSE;
}

// --- content

void CStructViewWnd::DeleteItems()
{
    TreeView_DeleteAllItems(m_tree.GetSafeHwnd());
    // Item handles die with the tree's items, so the root and the list are forgotten with them.
    m_root = nullptr;
    m_member_items.clear();
}

// Clears before adding one copy, so the returned count is always 1.
size_t CStructViewWnd::SetStructs(const misc::struct_definition& definition)
{
    // Items point into the definitions: the tree goes before they do.
    m_tree.CancelEdit();
    DeleteItems();
    m_definitions.clear();
    m_definitions.push_back(definition);
    RebuildTree();
    return m_definitions.size();
}

void CStructViewWnd::Clear()
{
    // An open edit is cancelled first so that its end never reaches a member already deleted.
    m_tree.CancelEdit();
    DeleteItems();
    m_definitions.clear();
}

void CStructViewWnd::RebuildTree()
{
    HWND tree = m_tree.GetSafeHwnd();
    DeleteItems();
    for (misc::struct_definition& definition : m_definitions) {
        const std::string name = definition.get_name();
        TVINSERTSTRUCTA insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(name.c_str());
        insert.item.iImage = insert.item.iSelectedImage = image_definition;
        // A zero lParam marks the root: MemberOf returns null for it and the edit handlers refuse
        // or ignore it.
        insert.item.lParam = 0;
        m_root = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        // A root that fails to insert is skipped with its members.
        if (!m_root)
            continue;
        InsertMembers(m_root, definition);
        TreeView_Expand(tree, m_root, TVE_EXPAND);
        TreeView_SelectItem(tree, m_root);
    }
    // Every value is measured once so the value column fits the longest.
    std::vector<std::string> values;
    for (const auto& entry : m_member_items)
        values.push_back(value_text(*entry.second));
    WidenColumnFor(struct_member::col_value, values);
}

void CStructViewWnd::InsertMembers(HTREEITEM parent, misc::struct_definition& definition)
{
    HWND tree = m_tree.GetSafeHwnd();
    // Depth-first: a member's own sub-tree follows it at once, which keeps m_member_items in tree
    // order.
    for (struct_member& member : definition.members) {
        const std::string text = member.joined_text();
        TVINSERTSTRUCTA insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text.c_str());
        insert.item.iImage = insert.item.iSelectedImage = member.nested ? image_definition : image_member;
        // The address stays valid only while the definition holding this member is neither moved
        // nor rebuilt.
        insert.item.lParam = reinterpret_cast<LPARAM>(&member);
        HTREEITEM item =
            reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        // A member that fails to insert is dropped along with its nested members.
        if (!item)
            continue;
        m_member_items.emplace_back(item, &member);
        if (member.nested)
            InsertMembers(item, *member.nested);
    }
}

struct_member* CStructViewWnd::MemberOf(HTREEITEM item)
{
    if (!item)
        return nullptr;
    TVITEMA tv = {};
    tv.mask = TVIF_HANDLE | TVIF_PARAM;
    tv.hItem = item;
    // A failed query gives null, as does a root through its zero lParam.
    if (!::SendMessageA(m_tree.GetSafeHwnd(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
        return nullptr;
    return reinterpret_cast<struct_member*>(tv.lParam);
}

void CStructViewWnd::RefreshValues()
{
    // The tree measures none of the rows, and repaints once when any changed; the
    // value column widens when a changed value would not show whole.
    std::vector<std::string> changed_values;
    for (const auto& entry : m_member_items)
        if (m_tree.ReplaceRowText(entry.first, entry.second->joined_text()))
            changed_values.push_back(value_text(*entry.second));
    // No changed row means no measuring and no repaint.
    if (changed_values.empty())
        return;
    WidenColumnFor(struct_member::col_value, changed_values);
    m_tree.Invalidate(FALSE);
}

bool CStructViewWnd::SetData(const unsigned char* bytes, unsigned length)
{
    if (m_definitions.empty())
        return false;
    misc::struct_definition& definition = m_definitions.front();
    // Old values are cleared before the overlay, which reads from the front definition only.
    definition.clear_values();
    // Reading only: the overlay leaves the bytes alone when write is off.
    if (definition.overlay(const_cast<unsigned char*>(bytes), length, true, 0, false) < 0)
        return false;
    RefreshValues();
    return true;
}

// --- value editing

void CStructViewWnd::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    const NMTVDISPINFOA* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    struct_member* member = reinterpret_cast<struct_member*>(info->item.lParam);
    // Only the value column of a plain member with a type may be edited, and only while m_editable
    // is set; TRUE in *result cancels the edit.
    const bool allowed = m_editable && member && !member->nested &&
                         member->columns.size() > struct_member::col_type &&
                         !member->columns[struct_member::col_type].empty() && m_tree.edited_item() &&
                         m_tree.edit_column() == struct_member::col_value;
    if (!allowed) {
        *result = TRUE;
        return;
    }
    // Kept so a refused value can put the row back unchanged.
    m_saved_text = member->joined_text();
    ::SendMessageA(::GetParent(m_hWnd), WM_STRUCT_EDIT_BEGIN, 0, reinterpret_cast<LPARAM>(member));
    *result = FALSE;
}

void CStructViewWnd::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    NMTVDISPINFOA* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    struct_member* member = reinterpret_cast<struct_member*>(info->item.lParam);
    *result = FALSE;
    // Without a member (the root) FALSE keeps the tree's own label.
    if (!member)
        return;

    bool taken = false;
    // A cancelled edit carries no text: the old row comes back and nothing is
    // taken over (an empty value would otherwise replace the value of a member
    // whose type has no parse).
    if (info->item.pszText) {
        std::vector<std::string> parts = tree_control::split_columns(info->item.pszText);
        // Short text is padded with empty columns: two typed columns become column_count entries,
        // the rest empty.
        if (parts.size() < struct_member::column_count)
            parts.resize(struct_member::column_count);
        struct_member edited;
        edited.columns = parts;
        // The member's type table goes along so the edited text can be read with its type.
        edited.type_table = member->type_table;
        taken = member->reformat_from(edited, true);
    }
    m_display_text = taken ? member->joined_text() : m_saved_text;
    if (taken)
        ::SendMessageA(::GetParent(m_hWnd), WM_STRUCT_EDIT_END, 0, reinterpret_cast<LPARAM>(member));
    // TRUE lets the tree take this text: the reformatted row when taken, otherwise the row saved
    // at the start.
    info->item.pszText = const_cast<char*>(m_display_text.c_str());
    *result = TRUE;
}

// --- display formats

void CStructViewWnd::OnDisplayFormat(UINT id)
{
    struct_member* member = MemberOf(m_tree.context_item());
    // Roots and nested definitions have no value to show differently.
    if (!member || member->nested || member->columns.size() < struct_member::column_count)
        return;
    struct_member changed(*member);
    // The word is written in hex, the base member_type_word reads back; other columns stay as in
    // the copy.
    changed.columns[struct_member::col_type_word] =
        misc::string_format("%x", static_cast<unsigned>(display_format_word(member_type_word(*member), id)));
    member->reformat_from(changed, false);
    // The changed row and any other changed value are redrawn.
    RefreshValues();
}

void CStructViewWnd::OnUpdateDisplayFormat(CCmdUI* cmd)
{
    struct_member* member = MemberOf(m_tree.context_item());
    // Enabled only when the member exists, applies and its type allows the notation.
    cmd->Enable(display_format_enabled(member, cmd->m_nID));
    // applies is tested first because checked takes a reference and would dereference a null
    // member.
    cmd->SetRadio(display_format_applies(member) && display_format_checked(*member, cmd->m_nID));
}

} // namespace struct_control
} // namespace mfc
} // namespace tarno
