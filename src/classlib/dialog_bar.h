// CDialogBar: a control bar holding a child dialog made from a dialog template. Its
// height is the template's; the frame stretches it over its width. Its controls
// exchange data with the bar's members (DoDataExchange, UpdateData), it gets
// WM_INITDIALOG, and the dialog keyboard works inside it after the frame's
// accelerators had their turn. Commands of its controls go to the frame.
#pragma once
#include "classlib/control_bar.h"
#include "classlib/data_exchange.h"

class CDialogBar : public CControlBar {
public:
    // style: window and bar style (CBRS_*). The bar is shown once created.
    BOOL Create(CWnd* parent, UINT template_id, UINT style, UINT id);

    // --- data exchange
    BOOL UpdateData(BOOL save = TRUE);
    virtual void DoDataExchange(CDataExchange*) {}
    // WM_INITDIALOG: loads the controls from the members.
    virtual BOOL OnInitDialog();

    // --- layout
    // The bar's size: the frame's client width when stretched, the template's height.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    int CalcHeight(int width) override;

    // --- control bar
    // Buttons whose command nobody handles are disabled; other controls are left alone.
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;
    BOOL PreTranslateMessage(MSG* message) override;

    CSize m_sizeDefault; // the template's size in pixels

protected:
    BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
};
