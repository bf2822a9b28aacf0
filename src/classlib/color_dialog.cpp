/*
 * Fills the CHOOSECOLORA block so that ChooseColorA opens on the initial colour, always adding
 * CC_RGBINIT; DoModal maps the result to IDOK or IDCANCEL.
 */
#include "classlib/color_dialog.h"

#include "classlib/wnd.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cc.rgbResult = initial;
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.lpCustColors = custom_colors;
}

INT_PTR CColorDialog::DoModal()
{
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
