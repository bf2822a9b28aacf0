// CPaneStruct: the "Struct" pane. It lays loaded struct definitions over the view's
// data at an offset, member by member, in the struct view: the user picks a
// definition from the drop-down list, steps by a byte or a struct, analyses at the
// cursor, copies the members as text and edits a member's value, which goes back
// into the data through the frame (SPN_WRITE_DATA). Choosing a member selects its
// bytes in the view (SPN_SHOW_RANGE). The definition files survive in StructFile.
#pragma once
#include "app/panes/pane_toolbar.h"
#include "app/panes/struct_instance.h"
#include "app/panes/struct_pane_notify.h"
#include "classlib/combo_box.h"
#include "classlib/docking_pane.h"
#include "classlib/image_list.h"
#include "mfc/struct_control/struct_view_wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dovra {

struct pending_struct;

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
    unsigned Offset() const { return m_offset; }
    // A definition a script closed; 0 when added, else the builder's code (-7 for
    // a definition without bytes).
    int AddDefinition(const pending_struct& definition);

    // --- instances
    // Loads a definition file; 0 when added.
    int AddFromFile(const std::string& path);
    void AddInstance(std::unique_ptr<struct_instance> instance);
    size_t InstanceCount() const { return m_instances.size(); }
    const struct_instance* Instance(size_t index) const
    {
        return index < m_instances.size() ? m_instances[index].get() : nullptr;
    }
    int Current() const { return m_current; }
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
    // Shows the current instance as after a list choice.
    void ShowCurrent();
    struct_instance* CurrentInstance();

    CImageList m_images;
    std::vector<std::unique_ptr<struct_instance>> m_instances;
    int m_current = 0;
    std::vector<tarno::misc::struct_definition> m_known;
    std::string m_saved_value;
    bool m_editable = true;
    unsigned m_offset = 0;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
