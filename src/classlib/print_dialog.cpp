/*
 * Wraps PrintDlgA. The constructor fills the PRINTDLGA, DoModal shows the dialog, GetPrinterDC
 * hands the device context to the caller, and the destructor frees whatever handles are still
 * held.
 */
#include "classlib/print_dialog.h"

#include "classlib/wnd.h"

CPrintDialog::CPrintDialog(DWORD flags, CWnd* parent)
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_pd.Flags = flags | PD_RETURNDC;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC)
        DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode)
        GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        GlobalFree(m_pd.hDevNames);
}

INT_PTR CPrintDialog::DoModal()
{
    // A DC left from an earlier run would otherwise leak when a second DoModal overwrites it.
    if (m_pd.hDC) {
        DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    return PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

HDC CPrintDialog::GetPrinterDC()
{
    HDC dc = m_pd.hDC;
    m_pd.hDC = nullptr;
    return dc;
}
