// The older program's struct pane: a child dialog in the second pane of the frame's
// splitter doing the work of dovra2's Struct pane (definitions from files, from
// StructFile and from scripts laid over the view's data at an offset, stepping,
// copying, value edits written back through the frame) with buttons, a list box of
// definitions with a context menu, and the offset in an address field.
#pragma once
#include "app/panes/data_block.h"
#include "app/panes/struct_instance_list.h"
#include "app/panes/struct_pane_notify.h"
#include "app/pending_struct.h"
#include "classlib/dialog.h"
#include "classlib/image_list.h"
#include "classlib/list_box.h"
#include "classlib/menu.h"
#include "mfc/struct_control/struct_view_wnd.h"

#include <functional>
#include <string>

namespace dovra {
namespace classic {

// A list box with a context menu: it opens (first popup, commands to the owner)
// only while an entry is selected.
class CListBoxEx : public CListBox {
public:
    int m_selection = -1; // the selection when the menu was asked for
    CMenu m_menu;
    CWnd* m_menu_owner = nullptr;
    bool LoadContextMenu(UINT menu_id, CWnd* owner);

protected:
    void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CPaneStruct : public CDialog {
public:
    CPaneStruct();
    ~CPaneStruct() override;

    bool CreatePane(CWnd* parent);

    // The data to analyse and whether it may change, then an analysis at offset
    // (use_offset) or at the pane's own offset.
    bool SetDataAndAnalyze(const data_block& data, bool use_offset, unsigned offset, bool report_member);
    // A definition a script closed; 0 when added, else the builder's code.
    int AddDefinition(const pending_struct& definition)
    {
        return AddInstance(m_structs.add_definition(definition.name, definition.rows));
    }
    // Loads a definition file; 0 when added (and shown).
    int AddFromFile(const std::string& path) { return AddInstance(m_structs.add_file(path)); }
    unsigned Offset() const { return m_structs.offset(); }
    size_t InstanceCount() const { return m_structs.count(); }
    int Current() const { return m_structs.current_index(); }

    // The definition file to add; false when cancelled (tests answer instead).
    std::function<bool(const std::string& folder, std::string& path)> m_ask_file;
    // The view's data now (read again after a value edit).
    std::function<data_block()> m_source;
    // Shows a failed load's message (string 59396).
    std::function<void()> m_show_load_error;

    tarno::mfc::struct_control::CStructViewWnd m_struct_view;
    CListBoxEx m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    void OnSize(UINT type, int width, int height);
    void Step(int step);
    void OnStep0() { Step(step_back_block); }
    void OnStep1() { Step(step_back_byte); }
    void OnStep2() { Step(step_next_byte); }
    void OnStep3() { Step(step_next_block); }
    void OnAnalyzeCursor();
    void OnCopy();
    void OnAddFile();
    void OnRemove();
    void OnSelectStruct();
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    LRESULT OnEditBegin(WPARAM wp, LPARAM lp);
    LRESULT OnEditEnd(WPARAM wp, LPARAM lp);
    LRESULT OnReread(WPARAM wp, LPARAM lp);

    DECLARE_MESSAGE_MAP()

private:
    bool Analyze(unsigned offset, bool report_member);
    // After a load or a build (code 0: the instance was added as the current one)
    // the list box gets its entry, selected and shown; answers the code.
    int AddInstance(int code);
    void ShowCurrent();
    void NotifyRange(bool report_member);
    // Notifications go to the frame, the dialog's parent.
    struct_pane_sender ToFrame()
    {
        return [this](UINT code, NMHDR* header) { return SendNotify(code, header); };
    }
    void UpdateExtent();

    data_block m_data;
    struct_instance_list m_structs;
    CImageList m_images;
};

} // namespace classic
} // namespace dovra
