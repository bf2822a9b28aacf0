// The emulator's window side: font, measuring, caret and drawing.
#include "mfc/term_wnd/term_emulator.h"

#include <windows.h>

#include "mfc/term_wnd/cell_width.h"
#include "mfc/term_wnd/term_palette.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

// The term_host that attach makes: each call goes to the one window it was made for, and the caret
// calls act on the thread's single system caret.
class window_host : public term_host {
public:
    explicit window_host(HWND window) : window_(window) {}
    bool has_focus() const override { return GetFocus() == window_; }
    void create_caret(int width, int height) override
    {
        CreateCaret(window_, nullptr, width, height);
        ShowCaret(window_);
    }
    void destroy_caret() override { DestroyCaret(); }
    void move_caret(int x, int y) override { SetCaretPos(x, y); }
    void invalidate() override { InvalidateRect(window_, nullptr, FALSE); }
    HWND window() const { return window_; }

private:
    HWND window_;
};

} // namespace

void term_emulator::attach(HWND window, int columns, int rows)
{
    // A new host is made only for a different window, so attaching the same window again, as
    // OnSize does, keeps the host and the host_ pointer the emulator holds.
    if (!window_host_ || static_cast<window_host*>(window_host_.get())->window() != window) {
        window_host_ = std::make_unique<window_host>(window);
        host_ = window_host_.get();
    }
    HDC dc = GetDC(window);
    // The negative height asks for a character height in pixels for 14 points: at 96 dpi,
    // MulDiv(14, 96, 72) rounds 18.67 to 19.
    HFONT font = CreateFontA(-MulDiv(14, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0,
                             0, 0, FIXED_PITCH, "System");
    TEXTMETRICA metrics{};
    // The font is selected only long enough to read its metrics, and the old object goes back
    // before the DC is released.
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    {
        // The swap is made under the lock because paint selects font_ while holding it; the
        // previous font is deleted here.
        std::lock_guard<std::mutex> guard(lock_);
        if (font_) DeleteObject(font_);
        font_ = font;
        delete_font_ = [](HFONT f) { DeleteObject(f); };
    }
    RECT client{};
    GetClientRect(window, &client);
    // The average character width and the full height become the cell size, from which layout
    // works out columns and rows.
    layout(client.right, client.bottom, metrics.tmAveCharWidth, metrics.tmHeight, columns, rows);
}

void term_emulator::paint(HDC dc)
{
    RECT client{};
    // Without a host there is no window to measure, so client stays empty and nothing is filled.
    if (window_host_) GetClientRect(static_cast<window_host*>(window_host_.get())->window(), &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::lock_guard<std::mutex> guard(lock_);
    // Before the first layout the cell size is zero and only the white fill is drawn.
    if (cell_w_ <= 0 || cell_h_ <= 0) return;
    HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
    SetBkMode(dc, OPAQUE);
    // Runs of cells with one attribute go out in one call, each character placed
    // at its own cell.
    std::vector<wchar_t> run;
    std::vector<INT> advance;
    for (int r = 0; r < rows_ && static_cast<std::size_t>(top_ + r) < lines_.size(); ++r) {
        const term_line& line = lines_[static_cast<std::size_t>(top_ + r)];
        int y = origin_y_ + r * cell_h_;
        std::size_t c = 0;
        while (c < line.cells.size()) {
            // Empty cells, including the right half of a double-width character, are skipped and
            // start no run.
            if (!line.cells[c].character) {
                ++c;
                continue;
            }
            std::uint32_t attr = line.cells[c].attribute;
            int x = origin_x_ + static_cast<int>(c) * cell_w_;
            run.clear();
            advance.clear();
            while (c < line.cells.size() && line.cells[c].character && line.cells[c].attribute == attr) {
                char16_t ch = line.cells[c].character;
                // A character takes two cells only when cell_width says 2 and the next cell is
                // empty; at the end of a line it gets one.
                int width = cell_width(ch) == 2 && c + 1 < line.cells.size() && !line.cells[c + 1].character ? 2 : 1;
                run.push_back(static_cast<wchar_t>(ch));
                advance.push_back(width * cell_w_);
                c += static_cast<std::size_t>(width);
            }
            // The modulo keeps the 9-bit colour fields, up to 511, inside the 263 palette entries.
            COLORREF text = term_palette[term_text_colour(attr) % term_palette_size];
            COLORREF back = term_palette[term_background_colour(attr) % term_palette_size];
            if (attr & term_attr_selected) std::swap(text, back);
            SetTextColor(dc, text);
            SetBkColor(dc, back);
            // The advance array puts each character at its own cell, whatever width the font gives
            // it.
            ExtTextOutW(dc, x, y, 0, nullptr, run.data(), static_cast<UINT>(run.size()), advance.data());
        }
    }
    if (old_font) SelectObject(dc, old_font);
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
