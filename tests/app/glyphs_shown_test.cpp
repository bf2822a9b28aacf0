// What the user reads in the program's own fonts, in the Wine prefix the setup
// makes (FixedSys for the view and the find dialog's byte editors, System for the
// Command pane): every character shows. Each place is painted as its window paints
// it and its cells are compared with cells of blanks.
#include "main_frame_fixture.h"

#include "dialog_script.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/dovra_wnd_search_dialog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using tarno::mfc::dovra_wnd::CDovraWnd;
using tarno::mfc::dovra_wnd::CDovraWndSearch;

namespace {

// What `paint` draws on a bitmap of the window's client size (filled white first).
class painting {
public:
    painting(HWND window, const std::function<void(HDC)>& paint)
    {
        RECT client = {};
        GetClientRect(window, &client);
        width_ = std::max<LONG>(client.right, 1);
        height_ = std::max<LONG>(client.bottom, 1);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width_, height_, WHITENESS);
        paint(dc);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        pixels_.assign(p, p + static_cast<size_t>(width_) * height_);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The pixels of the rectangle, row by row (outside the bitmap: none).
    std::vector<DWORD> cell(int left, int top, int width, int height) const
    {
        std::vector<DWORD> out;
        for (int y = std::max(top, 0); y < std::min(top + height, height_); ++y)
            for (int x = std::max(left, 0); x < std::min(left + width, width_); ++x)
                out.push_back(pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF);
        return out;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

// The character column's cell of a hex view (editor), as PaintView draws it.
std::vector<DWORD> char_cell(CDovraWnd& view, const painting& p, unsigned row, unsigned column)
{
    const auto layout = view.Layout();
    return p.cell(layout.CharX(column), layout.RowTop(row), view.m_char_width, layout.LinePitch());
}

class GlyphsShownTest : public MainFrameTest {
protected:
    tarno::mfc::term_wnd::CLuaWndEx& console() { return frame->m_wndPaneLua.Console(); }
    // The console's row that starts with the text and has the prompt below it (the
    // run that printed it has ended); -1 when none came.
    int console_row(const std::u16string& start)
    {
        auto& term = console().Emulator();
        for (DWORD begun = GetTickCount(); GetTickCount() - begun < 30000; Sleep(5)) {
            app.PumpWaitingMessages();
            for (int r = 0; r + 1 < term.rows(); ++r)
                if (term.row_text(r).rfind(start, 0) == 0 && term.row_text(r + 1) == u">")
                    return r;
        }
        return -1;
    }
    // The Command pane, cleared, after `print('[' .. inner .. ']')`: the cells of
    // the printed inner text.
    std::vector<DWORD> printed_cells(const std::string& inner)
    {
        console().Clear();
        for (char c : "exe print('[" + inner + "]')\r")
            console().SendMessage(WM_CHAR, static_cast<unsigned char>(c));
        const int row = console_row(u"[");
        EXPECT_GE(row, 0) << "the console did not print [" << inner << "]";
        if (row < 0)
            return {};
        auto& term = console().Emulator();
        painting p(console().GetSafeHwnd(), [&](HDC dc) { term.paint(dc); });
        return p.cell(term.origin_x() + term.cell_pixel_width(), term.origin_y() + row * term.cell_pixel_height(),
                      term.cell_pixel_width() * static_cast<int>(inner.size()), term.cell_pixel_height());
    }
};

} // namespace

TEST_F(GlyphsShownTest, EveryAsciiCharacterShowsInTheViewsCharacterColumn)
{
    // Row 0: blanks; then every printable character once, 16 to a row.
    std::string data(16, ' ');
    for (int c = 0x21; c < 0x7F; ++c)
        data += static_cast<char>(c);
    testing_support::write_file(dir.file("ascii.bin"), data);
    open({dir.file("ascii.bin")});
    CDovraWnd& v = view();
    ASSERT_EQ(v.m_top, 0u);
    ASSERT_GE(v.m_rows, 7u) << "the view shows too few rows for the test";
    painting p(v.GetSafeHwnd(), [&](HDC dc) { v.PaintView(dc); });
    std::string blank_looking;
    for (size_t i = 16; i < data.size(); ++i) {
        const unsigned row = static_cast<unsigned>(i / 16), column = static_cast<unsigned>(i % 16);
        if (char_cell(v, p, row, column) == char_cell(v, p, 0, column))
            blank_looking += data[i];
    }
    EXPECT_EQ(blank_looking, "") << "these characters draw as blanks in the character column";

    // The font is fixed-pitch with Japanese characters: every ASCII character is as
    // wide as the view's cells, so that the addresses and the ruler, drawn as text,
    // line up with the cells; a kanji takes two.
    HDC dc = GetDC(v.GetSafeHwnd());
    HGDIOBJ old = SelectObject(dc, v.m_font.GetSafeHandle());
    std::string off_width;
    for (int c = 0x20; c < 0x7F; ++c) {
        const char ch = static_cast<char>(c);
        SIZE size = {};
        GetTextExtentPoint32A(dc, &ch, 1, &size);
        if (size.cx != v.m_char_width)
            off_width += ch;
    }
    SIZE kanji = {};
    GetTextExtentPoint32A(dc, "\x88\x9F", 2, &kanji); // U+4E9C
    WORD glyph = 0;
    GetGlyphIndicesW(dc, L"\x4E9C", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(v.GetSafeHwnd(), dc);
    EXPECT_EQ(off_width, "") << "these characters are not " << v.m_char_width << " pixels wide";
    EXPECT_EQ(kanji.cx, 2 * v.m_char_width);
    EXPECT_NE(glyph, 0xFFFF) << "the view's font has no kanji";
}

TEST_F(GlyphsShownTest, UnderscoresShowInTheFindDialogsByteEditorsAndTheCommandPane)
{
    testing_support::write_file(dir.file("d.bin"), std::string(0x100, '\0'));
    open({dir.file("d.bin")});

    // The find dialog's pattern and replacement editors (the replace mode chosen,
    // which enables both): 16 underscores, then 16 blanks, in the first row.
    struct editor_cells {
        std::vector<DWORD> underscores, blanks;
    } pattern, replacement;
    dialog_script::queue([&](HWND dialog) {
        auto* d = dynamic_cast<CDovraWndSearch*>(CWnd::FromHandlePermanent(dialog));
        if (HWND replace = GetDlgItem(dialog, IDC_HV_MODE_REPLACE))
            SendMessageA(replace, BM_CLICK, 0, 0);
        if (d) {
            for (auto [editor, cells] : {std::pair{&d->m_pattern, &pattern}, std::pair{&d->m_replacement, &replacement}}) {
                if (editor->m_edit_mode & tarno::mfc::dovra_wnd::HVM_DISABLED) continue; // shows no bytes
                for (auto [byte, out] : {std::pair{'_', &cells->underscores}, std::pair{' ', &cells->blanks}}) {
                    const std::string bytes(16, byte);
                    editor->AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), 16);
                    painting p(editor->GetSafeHwnd(), [&](HDC dc) { editor->PaintView(dc); });
                    for (unsigned column = 0; column < 16; ++column) {
                        std::vector<DWORD> c = char_cell(*editor, p, 0, column);
                        out->insert(out->end(), c.begin(), c.end());
                    }
                }
            }
        }
        dialog_script::press(dialog, IDCANCEL);
    });
    view().SendMessage(WM_COMMAND, ID_HV_FIND);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u) << "the find dialog did not open";
    for (auto [name, cells] : {std::pair{"pattern", &pattern}, std::pair{"replacement", &replacement}}) {
        ASSERT_FALSE(cells->underscores.empty()) << name;
        EXPECT_TRUE(cells->underscores != cells->blanks) << "underscores draw as blanks in the " << name << " editor";
    }

    // The Command pane: a line of underscores and a line of blanks, printed.
    ASSERT_TRUE(console().Emulator().ready());
    const std::vector<DWORD> underscores = printed_cells(std::string(16, '_'));
    const std::vector<DWORD> blanks = printed_cells(std::string(16, ' '));
    ASSERT_FALSE(underscores.empty());
    EXPECT_TRUE(underscores != blanks) << "underscores draw as blanks in the Command pane";
}
