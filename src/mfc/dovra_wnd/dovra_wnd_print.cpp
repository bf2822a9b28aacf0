// Printing the hex view's data as a hex dump, page by page.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "classlib/print_dialog.h"
#include "mfc/dovra_wnd/print_layout.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// Builds the dump format from the view's current settings. The address column is printed even when
// the view hides it.
copy_dump_format print_format(const CDovraWnd& view)
{
    copy_dump_format format;
    format.columns = view.m_columns;
    format.address_digits = static_cast<unsigned>(view.m_address_digits);
    format.group_size = static_cast<unsigned>(view.m_group_size);
    format.char_mode = view.m_char_mode;
    format.address_shown = true;
    format.chars_shown = view.m_chars_shown;
    format.display_offset = view.m_address_offset;
    return format;
}

void draw_text(HDC dc, int x, int y, const std::string& text)
{
    ::TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

void CDovraWnd::OnFilePrint()
{
    // An empty buffer prints nothing and never opens the dialog.
    if (m_data->GetSize() == 0) return;
    DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE;
    // The dialog's Selection choice is offered only while a selection is shown.
    if (!m_selection.shown) flags |= PD_NOSELECTION;
    CPrintDialog dialog(flags, this);
    if (dialog.DoModal() != IDOK) return;
    HDC dc = dialog.GetPrinterDC();
    if (!dc) return;
    // Only raster printers get output. For any other device the DC is just deleted.
    if (::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER) {
        HCURSOR old_cursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // The size is nonzero here, so a 100-byte buffer prints offsets 0 to 99 unless a selection
        // replaces the range.
        unsigned first = 0, last = m_data->GetSize() - 1;
        if (dialog.PrintSelection() && m_selection.shown) {
            first = m_selection.First();
            last = m_selection.Last();
        }
        DOCINFOA doc = {};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = "dovra";
        // EndDoc runs only when StartDoc succeeded. The wait cursor is restored either way.
        if (::StartDocA(dc, &doc) > 0) {
            PrintRange(dc, first, last);
            ::EndDoc(dc);
        }
        ::SetCursor(old_cursor);
    }
    ::DeleteDC(dc);
}

// Prints bytes first..last, with last clamped to the data, and returns the number of pages
// started. It returns 0 for a null DC, empty data, or a first offset at or past the end. Example:
// with 50 bytes, first 10 and last 80, last becomes 49.
unsigned CDovraWnd::PrintRange(HDC dc, unsigned first, unsigned last)
{
    const unsigned used = m_data->GetSize();
    if (!dc || used == 0 || first >= used) return 0;
    if (last >= used) last = used - 1;
    if (last < first) return 0;

    ::SetMapMode(dc, MM_LOMETRIC);
    print_device device;
    device.physical_offset_x = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
    device.physical_offset_y = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    device.horz_size_mm = ::GetDeviceCaps(dc, HORZSIZE);
    device.vert_size_mm = ::GetDeviceCaps(dc, VERTSIZE);
    const print_setup setup = print_page_setup(device, m_columns);
    ::SetViewportOrgEx(dc, setup.margin_x, setup.margin_y, nullptr);

    LOGFONTA lf = {};
    lf.lfHeight = setup.font_height;
    lf.lfWidth = setup.font_width;
    lf.lfWeight = 50;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH;
    HFONT font = ::CreateFontIndirectA(&lf);
    HGDIOBJ old_font = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    // The pitch includes the external leading. The setup's font height stands in when the metrics
    // give no positive height.
    int line_height = tm.tmHeight + tm.tmExternalLeading;
    if (line_height <= 0) line_height = setup.font_height;
    const unsigned lines_per_page = print_lines_per_page(device.vert_size_mm, setup.margin_y, line_height);

    const copy_dump_format format = print_format(*this);
    // The first header opens the first page without an EndPage, since no page is open yet.
    PrintPageHeader(dc, line_height, false);
    unsigned pages = 1;
    print_pager pager(first, last, m_columns, lines_per_page);
    print_line line;
    while (pager.Next(line)) {
        // Page numbers are zero-based. The first line reporting page 1 while one page exists
        // starts the second page.
        if (line.page + 1 > pages) {
            PrintPageHeader(dc, line_height, true);
            ++pages;
        }
        draw_text(dc, 0, -static_cast<int>(line.row) * line_height, print_line_text(*m_data, line, format));
    }
    ::EndPage(dc);
    // The old font goes back into the DC before the created font is deleted.
    if (old_font) ::SelectObject(dc, old_font);
    if (font) ::DeleteObject(font);
    return pages;
}

// When new_page is set, ends the open page before starting the next one. It then prints the
// document name on the first line and the column header on the line below.
void CDovraWnd::PrintPageHeader(HDC dc, int line_height, bool new_page)
{
    if (new_page) ::EndPage(dc);
    ::StartPage(dc);
    const std::string name = GetDocumentName().GetString();
    draw_text(dc, 0, 0, name);
    draw_text(dc, 0, -line_height, print_header_text(print_format(*this)));
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
