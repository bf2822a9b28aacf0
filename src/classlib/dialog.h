// CDialog: a dialog from a dialog resource (in the resource language), modal
// or modeless. The modal loop is our own: each message is first offered to
// PreTranslateMessage of the window it is for and of its parents (the
// dialog's own default calls IsDialogMessage), so a dialog or a control can
// take keys before the dialog manager does.
#pragma once
#include "classlib/data_exchange.h"
#include "classlib/wnd.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr) : m_nIDTemplate(template_id), m_pParentWnd(parent) {}

    // Modal: the result given to EndDialog; -1 when the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Modeless: shown when the template says WS_VISIBLE.
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Reads (save) or loads the controls through DoDataExchange; FALSE when a
    // field failed.
    BOOL UpdateData(BOOL save = TRUE);

    // Overridables
    // Answers whether the system should put the focus on the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL PreTranslateMessage(MSG* message) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
    // Creates the dialog window from the template with owner as its parent.
    bool create_from_template(HWND owner);

    bool modal_ = false;
    bool ended_ = false;
    int modal_result_ = -1;

    DECLARE_MESSAGE_MAP()
};
