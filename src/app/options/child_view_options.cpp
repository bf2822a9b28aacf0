// The view's Options command: the sheet's pages loaded from the view and the
// settings, and after OK applied to the view, stored, and the plugins reloaded.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/options/option_pages.h"
#include "app/settings_keys.h"
#include "classlib/property_sheet.h"
#include "registory/settings_store.h"

#include <cstring>

using tarno::registory::settings_lookup;

namespace dovra {

// The colour page is built with the IDS_COLOR_NAMES string id; the other pages use their default
// constructors.
option_pages::option_pages() : color(IDS_COLOR_NAMES) {}

} // namespace dovra

void CChildView::LoadOptionPages(dovra::option_pages& p) const
{
    // The whole LOGFONT is zeroed, so only the face name is set. lstrcpynA cuts a longer name to
    // LF_FACESIZE-1 characters plus the terminator.
    std::memset(&p.basic.m_font, 0, sizeof p.basic.m_font);
    lstrcpynA(p.basic.m_font.lfFaceName, m_font_face, LF_FACESIZE);
    p.basic.m_font_size = m_font_size;
    p.basic.m_address_shown = m_address_shown;
    p.basic.m_chars_shown = m_chars_shown;
    p.basic.m_frame_lines = m_frame_lines;
    p.basic.m_separator_kind = m_separator_kind;
    p.basic.m_group_size = m_group_size;
    // The fill byte comes from the settings, not from the view. The cast keeps only the low 8 bits
    // of the stored int.
    p.basic.m_fill_byte = static_cast<BYTE>(settings_lookup("DefaultFillData").GetInt());

    p.color.m_colors = m_colors;
    p.color.m_gradation_component = m_gradation_component;
    for (int i = 0; i < 3; ++i)
        p.color.m_gradation[i] = m_gradation_base[i];

    p.expart.m_columns = static_cast<int>(m_columns);
    p.expart.m_rows = static_cast<int>(m_rows);
    p.expart.m_edge_3d = m_edge_3d;
    p.expart.m_group_gap = m_group_gap;
    p.expart.m_char_gap = m_char_gap;
    p.expart.m_line_spacing = m_line_spacing;
    p.expart.m_left_margin = m_left_margin;
    p.expart.m_top_margin = m_top_margin;
    p.expart.m_address_offset = m_address_offset;

    // DirPlugin and DirLua are read twice: once for the folder page and once for the plugin and
    // Lua pages' browsing. Editing a folder on the folder page does not change where those pages
    // start browsing while the sheet is open.
    p.etc.m_dir_struct = settings_lookup("DirStruct").GetString().c_str();
    p.etc.m_dir_lua = settings_lookup("DirLua").GetString().c_str();
    p.etc.m_dir_plugin = settings_lookup("DirPlugin").GetString().c_str();
    p.plugin.m_text = settings_lookup("Plugin").GetString();
    p.plugin.m_dir_plugin = settings_lookup("DirPlugin").GetString();
    p.lua.m_text = settings_lookup("LuaScripts").GetString();
    p.lua.m_dir_lua = settings_lookup("DirLua").GetString();
}

void CChildView::ApplyOptionPages(const dovra::option_pages& p)
{
    // To the view, in the order that keeps each step's layout right.
    m_address_shown = p.basic.m_address_shown != 0;
    m_chars_shown = p.basic.m_chars_shown != 0;
    // With the character column hidden, the cursor pane is reset to 0 before RecalcLayout works
    // out the new layout.
    if (!m_chars_shown)
        m_cursor_pane = 0;
    RecalcLayout();
    // The LineDisp and VLine settings below are written from m_frame_lines and m_separator_kind,
    // so they store whatever SetGridLines left in those members.
    SetGridLines(p.basic.m_frame_lines != 0, p.basic.m_separator_kind);
    // The page's choice is stored in converted form through data_width_setting, as the column
    // count is through column_setting. DataWidth and Column therefore receive the converted
    // values.
    m_group_size = static_cast<int>(dovra::data_width_setting(p.basic.m_group_size));
    m_memory.fill_byte = p.basic.m_fill_byte;
    m_font_face = p.basic.m_font.lfFaceName;
    m_font_size = p.basic.m_font_size;
    m_edge_3d = p.expart.m_edge_3d != 0;
    m_group_gap = p.expart.m_group_gap;
    m_char_gap = p.expart.m_char_gap;
    m_line_spacing = p.expart.m_line_spacing;
    m_left_margin = p.expart.m_left_margin;
    m_top_margin = p.expart.m_top_margin;
    SetAddressOffset(p.expart.m_address_offset);
    m_columns = static_cast<unsigned>(dovra::column_setting(p.expart.m_columns));
    m_gradation_component = p.color.m_gradation_component;
    // Only as many colours as both lists hold are copied; any extra on either side are left alone.
    for (size_t i = 0; i < p.color.m_colors.size() && i < m_colors.size(); ++i)
        m_colors[i] = p.color.m_colors[i];
    for (int i = 0; i < 3; ++i)
        m_gradation_base[i] = p.color.m_gradation[i];

    // To the settings, in the order they are listed.
    settings_lookup("AdrsDisp").SetInt(m_address_shown);
    settings_lookup("AsciiDisp").SetInt(m_chars_shown);
    settings_lookup("LineDisp").SetInt(m_frame_lines);
    settings_lookup("VLine").SetInt(m_separator_kind);
    settings_lookup("DataWidth").SetInt(m_group_size);
    settings_lookup("DefaultFillData").SetInt(m_memory.fill_byte);
    settings_lookup("FontName").WriteString(m_font_face);
    settings_lookup("FontSize").SetInt(m_font_size);
    settings_lookup("3DEdge").SetInt(m_edge_3d);
    settings_lookup("DataSpace").SetInt(m_group_gap);
    settings_lookup("DtWdC").SetInt(m_char_gap);
    settings_lookup("VirticalSpace").SetInt(m_line_spacing);
    settings_lookup("Column").SetUInt(m_columns);
    settings_lookup("OffsetX").SetLong(m_left_margin);
    settings_lookup("OffsetY").SetLong(m_top_margin);
    settings_lookup("VisualOffset").SetUInt(m_address_offset);
    settings_lookup("GradBase").SetInt(m_gradation_component);
    // Only the first 19 colours are stored, each under the key at the same index of
    // color_setting_keys.
    for (size_t i = 0; i < 19 && i < m_colors.size(); ++i)
        settings_lookup(dovra::color_setting_keys[i]).SetULong(m_colors[i]);
    settings_lookup("GradR").SetInt(m_gradation_base[0]);
    settings_lookup("GradG").SetInt(m_gradation_base[1]);
    settings_lookup("GradB").SetInt(m_gradation_base[2]);
    // The plugin and Lua texts are written straight from the pages. These fields are the texts the
    // pages' own OnOK produced, or their loaded values if a page never updated them.
    settings_lookup("Plugin").WriteString(p.plugin.m_text.c_str());
    settings_lookup("DirStruct").WriteString(p.etc.m_dir_struct);
    settings_lookup("DirLua").WriteString(p.etc.m_dir_lua);
    settings_lookup("DirPlugin").WriteString(p.etc.m_dir_plugin);
    settings_lookup("LuaScripts").WriteString(p.lua.m_text.c_str());

    // The selection and the struct range take their new colours; marks and
    // differences shown keep theirs.
    m_selection.text_color = m_colors[9];
    m_selection.back_color = m_colors[10];
    m_struct_highlight.text_color = m_colors[17];
    m_struct_highlight.back_color = m_colors[18];

    ApplyFont();
    Invalidate(FALSE);
    UpdateScrollBars(true);
    // LoadPlugins runs only after the Plugin setting and the plugin folder have been written.
    LoadPlugins();
    SetFocus();
}

bool CChildView::RunOptionsSheet(CPropertySheet& sheet)
{
    // True only for OK. On Cancel, OnOptions applies nothing, so both the view and the settings
    // keep their old values.
    return sheet.DoModal() == IDOK;
}

void CChildView::OnOptions()
{
    dovra::option_pages pages;
    LoadOptionPages(pages);
    CPropertySheet sheet(IDS_OPTIONS, CWnd::FromHandle(FrameWindow()));
    // Without the Apply button, changes take effect only when the sheet closes with OK.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The order of AddPage calls gives the order of the sheet's tabs.
    sheet.AddPage(&pages.basic);
    sheet.AddPage(&pages.color);
    sheet.AddPage(&pages.expart);
    sheet.AddPage(&pages.etc);
    sheet.AddPage(&pages.plugin);
    sheet.AddPage(&pages.lua);
    if (RunOptionsSheet(sheet))
        ApplyOptionPages(pages);
}
