// The view's report commands: sum and hash, numeric analysis, the CRC tool and
// the character copy.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/dlg_dovra_crc.h"
#include "app/tools/dlg_dovra_info.h"
#include "app/tools/report_text.h"
#include "classlib/resource.h"
#include "classlib/wait_cursor.h"
#include "misc/win32_util.h"

#include <cstring>

using namespace tarno::mfc::dovra_wnd;

namespace {

// The preset the CRC tool opens with; kept for the process only.
int g_crc_preset = 0;

} // namespace

dovra::report_place CChildView::ReportPlace(unsigned first, unsigned last) const
{
    dovra::report_place place;
    place.page = m_data->GetCurrentPage();
    place.page_digits = m_page_digits;
    place.first = first;
    place.last = last;
    place.address_digits = m_address_digits;
    place.visual_offset = m_address_offset;
    return place;
}

void CChildView::OnSumHash()
{
    unsigned first = 0, last = 0;
    if (!ToolEnabled(ID_TOOL_SUM_HASH) || !SelectionInData(first, last))
        return;
    dovra::CDlgDovraInfo dialog(CWnd::FromHandle(FrameWindow()));
    {
        CWaitCursor wait;
        std::vector<std::string> templates;
        for (UINT id = IDS_SUM_RANGE; id <= IDS_SUM_LAST; ++id) {
            templates.emplace_back();
            load_resource_string(id, templates.back());
        }
        dialog.m_text = dovra::sum_hash_report(m_data->GetData() + first, static_cast<size_t>(last - first) + 1,
                                               ReportPlace(first, last), templates);
        load_resource_string(IDS_SUM_CAPTION, dialog.m_caption);
    }
    dialog.DoModal();
}

void CChildView::OnNumericAnalysis()
{
    if (!ToolEnabled(ID_TOOL_NUMERIC))
        return;
    unsigned size = m_data->GetSize();
    unsigned first = 0, last = 0;
    size_t count = 0;
    if (m_selection.shown) {
        if (!SelectionInData(first, last))
            return;
        count = static_cast<size_t>(last - first) + 1;
    } else {
        first = GetCursorPos();
        if (first >= size || !m_data->GetData())
            return;
        count = size - first;
    }
    dovra::CDlgDovraInfo dialog(CWnd::FromHandle(FrameWindow()));
    dialog.m_text = dovra::numeric_report(m_data->GetData() + first, count, ReportPlace(first, first));
    dialog.m_caption = "\x90\x94\x92\x6C\x89\xF0\x90\xCD"; // 数値解析
    dialog.DoModal();
}

void CChildView::OnCharCopy()
{
    unsigned first = 0, last = 0;
    if (!ToolEnabled(ID_CHAR_COPY) || !SelectionInData(first, last))
        return;
    // The text ends at the first zero byte; the bytes are not converted.
    const char* bytes = reinterpret_cast<const char*>(m_data->GetData() + first);
    size_t length = static_cast<size_t>(last - first) + 1;
    const void* zero = std::memchr(bytes, 0, length);
    std::string text(bytes, zero ? static_cast<const char*>(zero) - bytes : length);
    tarno::misc::clipboard_set_text(m_hWnd, text.c_str());
}

void CChildView::OnCrc()
{
    if (!ToolEnabled(ID_TOOL_CRC))
        return;
    dovra::CDlgDovraCrc dialog(m_selection, *m_data, CWnd::FromHandle(FrameWindow()));
    dialog.m_preset = g_crc_preset;
    dialog.DoModal();
    // The dialog has no OK button: whichever way it closed, the preset chosen last
    // is the one the next opening starts with.
    g_crc_preset = dialog.m_preset;
}
