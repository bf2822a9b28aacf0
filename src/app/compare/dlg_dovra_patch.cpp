/*
 * Sets up and runs the patch dialog around an embedded hex editor. Prepare must run before
 * DoModal: it fills the editor with a copy of the bytes and the view's display settings before any
 * window exists. OnInitDialog creates the editor in place of a dialog control, and Bytes reads the
 * edited data back after OK. PreTranslateMessage gives the editor its keys first.
 */
#include "app/compare/dlg_dovra_patch.h"

#include "app/app_resource.h"

namespace dovra {

CDlgDovraPatch::CDlgDovraPatch(CWnd* parent) : CDialog(IDD_PATCH, parent) {}

void CDlgDovraPatch::Prepare(const unsigned char* bytes, unsigned length, unsigned first,
                             const tarno::mfc::dovra_wnd::CDovraWnd& view)
{
    m_editor.ReallocBuffer(length);
    m_editor.AssignData(bytes, length);
    m_editor.m_char_mode = view.m_char_mode;
    m_editor.m_chars_shown = true;
    m_editor.m_address_offset = first;
    m_editor.SetAddressDigits(view.m_address_digits);
    // Shown as the view shows it, so the bytes look the same in both.
    m_editor.m_font_face = view.m_font_face;
    m_editor.m_font_size = view.m_font_size;
    m_editor.m_group_size = view.m_group_size;
    m_editor.m_group_gap = view.m_group_gap;
    m_editor.m_char_gap = view.m_char_gap;
}

std::vector<unsigned char> CDlgDovraPatch::Bytes() const
{
    // With no data, an empty vector is returned, which OnPatch then refuses as the wrong size.
    const unsigned char* data = m_editor.m_data->GetData();
    unsigned size = m_editor.m_data->GetSize();
    return data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
}

BOOL CDlgDovraPatch::OnInitDialog()
{
    CDialog::OnInitDialog();
    // If the editor cannot be created, the tab order and cursor are left alone and the dialog
    // still opens.
    if (m_editor.CreateFromDlgItem(this, IDC_PATCH_DATA)) {
        // Right after its label in the tab order.
        if (HWND label = ::GetDlgItem(m_hWnd, IDC_PATCH_LABEL))
            ::SetWindowPos(m_editor.GetSafeHwnd(), label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_editor.SetCursorPos(0, false);
    }
    return TRUE;
}

BOOL CDlgDovraPatch::PreTranslateMessage(MSG* message)
{
    // A key the editor handles is not passed on to the dialog's own key handling.
    if (m_editor.TranslateOwnKeys(message))
        return TRUE;
    return CDialog::PreTranslateMessage(message);
}

} // namespace dovra
