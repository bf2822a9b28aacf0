/*
 * Wraps the system font dialog around a LOGFONT held in the object. DoModal points m_cf at that
 * LOGFONT, and the dialog fills it with the chosen font.
 */
#include "classlib/font_dialog.h"

#include "classlib/wnd.h"

CFontDialog::CFontDialog(const LOGFONTA* initial, DWORD flags, CWnd* parent)
{
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cf.Flags = flags;
    if (initial) {
        font_ = *initial;
        // The dialog reads the copied font only when this flag is set.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.lpLogFont = &font_;
    return ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
