// CPaneStruct: the "Struct" pane. It lays loaded struct definitions over the view's
// data at an offset, member by member, in the struct view: the user picks a
// definition from the drop-down list, steps by a byte or a struct, analyses at the
// cursor, copies the members as text and edits a member's value, which goes back
// into the data through the frame (SPN_WRITE_DATA). Choosing a member selects its
// bytes in the view (SPN_SHOW_RANGE). The definition files survive in StructFile.
#pragma once
#include "classlib/pane_toolbar.h"
#include "app/panes/struct_instance_list.h"
#include "app/panes/struct_pane_notify.h"
#include "app/pending_struct.h"
#include "classlib/combo_box.h"
#include "classlib/docking_pane.h"
#include "classlib/image_list.h"
#include "mfc/struct_control/struct_view_wnd.h"

#include <functional>
#include <string>

namespace dovra {

class CPaneStructToolBar : public CPaneToolBar {
};

class CPaneStruct : public CDockablePane {
public:
    CPaneStruct();
    ~CPaneStruct() override;

    // --- fed by the frame
    // The view's current data block, fetched afresh for every analysis: the view's
    // buffer moves when it grows or another file opens, and paged data remaps.
    std::function<data_block()> m_source;
    // Reads (write false) the data at offset, or converts the shown value texts
    // into the current instance's buffer (write true). Reports the struct's range
    // and, with report_member, the selected member's.
    bool Analyze(bool write, unsigned offset, bool report_member);
    unsigned Offset() const { return m_structs.offset(); }
    // A definition a script closed; 0 when added, else the builder's code (-7 for
    // a definition without bytes).
    int AddDefinition(const pending_struct& definition)
    {
        return AddInstance(m_structs.add_definition(definition.name, definition.rows));
    }

    // --- instances
    // Loads a definition file; 0 when added.
    int AddFromFile(const std::string& path) { return AddInstance(m_structs.add_file(path)); }
    size_t InstanceCount() const { return m_structs.count(); }
    const struct_instance* Instance(size_t index) const { return m_structs.at(index); }
    int Current() const { return m_structs.current_index(); }
    // The struct and member ranges now shown, or none (ClearRange).
    void NotifyRange(bool report_member);
    void ClearRange();

    // --- questions (tests answer them instead of a user)
    // The definition file to add, starting in `folder`; false when cancelled.
    std::function<bool(const std::string& folder, std::string& path)> m_ask_file;
    std::function<void(const char* text)> m_show_error;

    void AdjustLayout() override;

    tarno::mfc::struct_control::CStructViewWnd m_struct_view;
    CComboBox m_list;
    CPaneStructToolBar m_toolbar;

protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    LRESULT OnShowWindowMessage(WPARAM wp, LPARAM lp);
    LRESULT OnReread(WPARAM wp, LPARAM lp);
    void OnAddStruct();
    void OnRemoveStruct();
    void OnStep(UINT id);
    void OnAnalyzeCursor();
    void OnCopy();
    void OnUpdateAlways(CCmdUI* ui);
    void OnSelectStruct();
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    LRESULT OnEditBegin(WPARAM wp, LPARAM lp);
    LRESULT OnEditEnd(WPARAM wp, LPARAM lp);
    // After a load or a build (code 0: the instance was added as the current one)
    // the struct list gets its entry, selected and shown; answers the code.
    int AddInstance(int code);
    // Shows the current instance as after a list choice.
    void ShowCurrent();
    struct_pane_sender ToFrame()
    {
        return [this](UINT code, NMHDR* header) { return NotifyFrame(code, header); };
    }

    CImageList m_images;
    struct_instance_list m_structs;
    bool m_editable = true;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
