#include "classlib/dialog.h"

#include "classlib/resource.h"

namespace {

// The dialog procedure of every dialog of ours: the window procedure of the
// object has already handled what it wants, so the dialog manager's default
// handling applies.
INT_PTR CALLBACK dialog_procedure(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

HWND top_level_owner(CWnd* parent)
{
    HWND owner = parent ? parent->m_hWnd : ::GetActiveWindow();
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

bool CWnd::create_dialog_window(UINT template_id, HWND parent)
{
    const void* dialog_template = lock_resource(RT_DIALOG, template_id);
    if (!dialog_template || m_hWnd)
        return false;
    HWND window = create_attached(parent, [&] {
        return CreateDialogIndirectParamA(resource_instance(), static_cast<LPCDLGTEMPLATEA>(dialog_template), parent,
                                          dialog_procedure, 0);
    });
    return window != nullptr && m_hWnd == window;
}

bool CDialog::create_from_template(HWND owner)
{
    return create_dialog_window(m_nIDTemplate, owner);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wp, lp, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return dx.failed() ? FALSE : TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* message)
{
    UINT m = message->message;
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    return input && ::IsDialogMessageA(m_hWnd, message);
}

void CDialog::EndDialog(int result)
{
    if (modal_) {
        modal_result_ = result;
        ended_ = true;
        // Wake the loop should the queue be empty.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::Create(UINT template_id, CWnd* parent)
{
    m_nIDTemplate = template_id;
    m_pParentWnd = parent;
    modal_ = false;
    return create_from_template(parent ? parent->m_hWnd : nullptr) ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = top_level_owner(m_pParentWnd);
    bool owner_enabled = owner && ::IsWindowEnabled(owner);
    if (owner_enabled)
        ::EnableWindow(owner, FALSE);
    modal_ = true;
    ended_ = false;
    modal_result_ = -1;
    if (create_from_template(owner)) {
        if (!ended_)
            ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        // WM_QUIT ends the dialog and is left for the outer loop.
        while (!ended_ && m_hWnd && RunModalStep(m_hWnd)) {
        }
    }
    // The owner must be enabled before the dialog goes, or the activation
    // would pass to another program's window.
    if (owner_enabled)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        DestroyWindow();
    }
    if (owner && ::IsWindow(owner) && owner_enabled)
        ::SetActiveWindow(owner);
    modal_ = false;
    return modal_result_;
}
