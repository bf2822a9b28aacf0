// CStructViewWnd: a struct definition laid over bytes, shown as a column tree
// ("名前", "値", "型"): the definition as root, one item per member, nested
// definitions as sub-trees. The user edits a member's value in place and picks
// its display format from the context menu; the view never writes the data
// itself but tells its parent when a value edit begins and ends.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "classlib/cmd_ui.h"
#include "classlib/menu.h"
#include "misc/struct_definition.h"
#include "mfc/tree_control/column_tree_wnd.h"

namespace tarno {
namespace mfc {
namespace struct_control {

// Sent to the parent; wParam 0, lParam the struct_member.
const UINT WM_STRUCT_EDIT_BEGIN = 0x531; // a value edit of the member starts
const UINT WM_STRUCT_EDIT_END = 0x530;   // the member took over an edited value

class CStructViewWnd : public tree_control::CColumnTreeWnd {
public:
    CStructViewWnd();

    // --- content
    // Shows a copy of the definition (the view holds one); returns the count.
    size_t SetStructs(const misc::struct_definition& definition);
    // Shows nothing: no definition, an empty tree.
    void Clear();
    void RebuildTree();
    // Every member item's text from its member's columns.
    void RefreshValues();
    // Lays the definition over the bytes (packed, from offset 0) and shows the
    // values; false without a definition or when the overlay fails.
    bool SetData(const unsigned char* bytes, unsigned length);

    const std::vector<misc::struct_definition>& definitions() const { return m_definitions; }
    HTREEITEM root_item() const { return m_root; }
    // The member an item shows, or null (a root item).
    misc::struct_member* MemberOf(HTREEITEM item);

    // --- creation
    // Takes the place (and id) of a dialog's placeholder control.
    bool CreateFromDlgItem(CWnd* parent, UINT id);

    // Set by the owner before each analysis: may the data be edited?
    bool m_editable = false;

protected:
    // --- messages
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnDisplayFormat(UINT id);
    void OnUpdateDisplayFormat(CCmdUI* cmd);

    void InsertMembers(HTREEITEM parent, misc::struct_definition& definition);
    // Empties the tree and forgets its items.
    void DeleteItems();

    std::vector<misc::struct_definition> m_definitions;
    std::vector<std::string> m_column_titles;
    CMenu m_context_menu;
    HTREEITEM m_root = nullptr;
    // Every member item with its member, in tree order: a refresh walks this list
    // instead of asking the tree for each item.
    std::vector<std::pair<HTREEITEM, misc::struct_member*>> m_member_items;
    // The edited item's row when the edit began, shown again when the value is refused.
    std::string m_saved_text;
    // The row the end of an edit answers with; the tree copies it at once.
    std::string m_display_text;

    DECLARE_MESSAGE_MAP()
};

} // namespace struct_control
} // namespace mfc
} // namespace tarno
