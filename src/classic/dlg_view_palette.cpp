/*
 * A docked dialog that shows palette rows in an editable list control and keeps their texts in
 * m_formats. The owner sets m_formats and m_view before CreatePane, and OnInitDialog then shows
 * those rows. Refresh and the row editor both go through FillRows, which stores the texts first
 * and fills the list only once it exists. stretch_to_margin sizes the list, and the struct pane
 * uses it too, whenever the dialog is resized.
 */
#include "classic/dlg_view_palette.h"

#include "app/child_view.h"
#include "app/panes/pane_pallet.h"
#include "classic/classic_resource.h"
#include "classlib/data_exchange.h"

using tarno::mfc::list_control::table_rows;

namespace dovra {
namespace classic {

void stretch_to_margin(CWnd& parent, CWnd& child, bool right)
{
    // A WM_SIZE can come before DDX_Control attaches the child, so nothing moves until both
    // handles exist.
    if (!parent.m_hWnd || !child.m_hWnd)
        return;
    RECT client, r;
    parent.GetClientRect(&client);
    child.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // For example, a client right edge of 300 and a child left edge of 10 give a width of 300 - 5
    // - 10 = 285.
    int width = right ? client.right - pane_margin - r.left : r.right - r.left;
    int height = client.bottom - pane_margin - r.top;
    // A parent smaller than the child's offset plus the margin gives a negative size, which is
    // clamped to 0.
    child.MoveWindow(r.left, r.top, width > 0 ? width : 0, height > 0 ? height : 0);
}

BEGIN_MESSAGE_MAP(CDlgViewPalette, CDialog)
    ON_WM_SIZE()
    ON_COMMAND(ID_PALETTE_COPY, OnCopy)
    ON_COMMAND(ID_PALETTE_SETTINGS, OnEditRows)
END_MESSAGE_MAP()

CDlgViewPalette::CDlgViewPalette() : CDialog(IDD_VIEW_PALETTE), m_titles{"\x8C\x5E", "\x92\x6C"} // 型, 値
{
}

bool CDlgViewPalette::CreatePane(CWnd* parent)
{
    return Create(IDD_VIEW_PALETTE, parent) != FALSE;
}

void CDlgViewPalette::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_VIEW_PALETTE_LIST, m_list);
}

BOOL CDlgViewPalette::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetTable(table_rows{m_titles}, false);
    m_list.LoadContextMenu(IDR_PALETTE_MENU, this);
    // Rows stored before the window existed are shown now, because FillRows only stored them then.
    FillRows(m_formats);
    return TRUE;
}

void CDlgViewPalette::OnSize(UINT, int, int)
{
    stretch_to_margin(*this, m_list, true);
}

void CDlgViewPalette::Refresh()
{
    FillRows(m_formats);
}

void CDlgViewPalette::FillRows(const std::vector<std::string>& formats)
{
    m_formats = formats;
    if (m_list.m_hWnd)
        fill_palette_list(m_list, formats, m_view);
}

void CDlgViewPalette::OnCopy()
{
    copy_palette_value(m_list);
}

void CDlgViewPalette::OnEditRows()
{
    // The editor works on a copy, so a cancelled edit leaves the shown rows unchanged; without a
    // view the command does nothing.
    std::vector<std::string> formats = m_formats;
    if (m_view && edit_palette_rows(m_titles[0], formats, *m_view, CWnd::FromHandle(m_view->FrameWindow())))
        FillRows(formats);
}

} // namespace classic
} // namespace dovra
