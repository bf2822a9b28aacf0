/*
 * Creates a flat toolbar inside a pane from one resource id, and sends its button update pass to
 * the toolbar's owner window instead of the target it is given.
 */
#include "classlib/pane_toolbar.h"

BOOL CPaneToolBar::CreateInPane(CWnd* pane, UINT id)
{
    return CreateEx(pane, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, id) &&
           LoadToolBar(id);
}

void CPaneToolBar::OnUpdateCmdUI(CWnd*, bool disable_if_no_handler)
{
    CWnd* owner = GetOwner(); // the owner window, else the parent
    if (owner)
        CMFCToolBar::OnUpdateCmdUI(owner, disable_if_no_handler);
}
