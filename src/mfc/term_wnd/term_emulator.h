// A terminal screen fed with a byte stream in code page 932 and a small set of
// ANSI control sequences: character cells with colours, up to 100 lines of
// screen and scroll-back, a caret, and a mouse selection that can be copied.
//
// The emulator itself is portable; the window side (font, caret, painting)
// reaches it through term_host and the two window calls attach and paint,
// which live in term_emulator_win.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mfc/term_wnd/term_codepage.h"

struct HWND__;
struct HDC__;
struct HFONT__;

namespace tarno {
namespace mfc {
namespace term_wnd {

// ---- Cells and lines ----
constexpr std::uint32_t term_default_attribute = 0x20500; // text 256, background 258
constexpr std::uint32_t term_attr_text_mask = 0x1FF;
constexpr unsigned term_attr_background_shift = 9;
constexpr std::uint32_t term_attr_bold = 1u << 18;      // SGR 1
constexpr std::uint32_t term_attr_italic = 1u << 19;    // SGR 3
constexpr std::uint32_t term_attr_underline = 1u << 20; // SGR 4
constexpr std::uint32_t term_attr_blink = 1u << 21;     // SGR 6
constexpr std::uint32_t term_attr_reverse = 1u << 22;   // SGR 7
constexpr std::uint32_t term_attr_hidden = 1u << 23;    // SGR 8
constexpr std::uint32_t term_attr_selected = 1u << 28;

inline unsigned term_text_colour(std::uint32_t attr) { return attr & term_attr_text_mask; }
inline unsigned term_background_colour(std::uint32_t attr) { return (attr >> term_attr_background_shift) & 0x1FF; }

struct term_cell {
    char16_t character = 0; // 0: empty, and the second cell of a double-width character
    std::uint32_t attribute = term_default_attribute;
};

struct term_line {
    std::vector<term_cell> cells;
    bool wrapped = false; // the text goes on in the next line
    bool used = false;    // some character was stored here
};

constexpr std::size_t term_max_lines = 100;

// ---- What the emulator asks of its window ----
class term_host {
public:
    virtual ~term_host() = default;
    virtual bool has_focus() const = 0;
    virtual void create_caret(int width, int height) = 0; // created and shown
    virtual void destroy_caret() = 0;
    virtual void move_caret(int x, int y) = 0;
    virtual void invalidate() = 0; // repaint without erasing
};

class term_emulator {
public:
    explicit term_emulator(const term_codepage& code_page = code_page_932());
    ~term_emulator();
    term_emulator(const term_emulator&) = delete;
    term_emulator& operator=(const term_emulator&) = delete;

    // ---- Window side (term_emulator_win.cpp) ----
    // Sizes the screen for the window; 0 columns or rows: as many as fit.
    void attach(HWND__* window, int columns, int rows);
    // Draws the screen into a device context of the window's client size.
    void paint(HDC__* dc);

    // ---- Sizing (portable) ----
    void set_host(term_host* host) { host_ = host; }
    // Lays out a screen of cells of the given pixel size in a client area;
    // 0 columns or rows: as many as fit.
    void layout(int client_width, int client_height, int cell_width, int cell_height, int columns, int rows);
    bool ready() const { return ready_; }

    // ---- Output ----
    // False, doing nothing, before the first sizing.
    bool write(const char* bytes, std::size_t length);
    // Empties the screen and the scroll-back; the cursor goes home.
    void clear();

    // ---- Viewing ----
    void scroll_view(int lines);
    void scroll_to(int top);
    int max_top() const;
    void on_focus();
    void on_kill_focus();

    // ---- Selection and copying ----
    void select(bool start, int x, int y);
    void select_all();
    void clear_selection();
    std::string selected_text() const;

    // ---- State ----
    const std::deque<term_line>& lines() const { return lines_; }
    int top() const { return top_; }
    int cursor_column() const { return cursor_col_; }
    int cursor_row() const { return cursor_row_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int origin_x() const { return origin_x_; }
    int origin_y() const { return origin_y_; }
    int cell_pixel_width() const { return cell_w_; }
    int cell_pixel_height() const { return cell_h_; }
    std::uint32_t attribute() const { return attr_; }
    bool caret_hidden() const { return caret_hidden_; }
    bool caret_created() const { return caret_created_; }
    // The screen row's text, empty cells as blanks, trailing blanks dropped (UTF-16).
    std::u16string row_text(int row) const;

private:
    // Decoding and parsing
    void put_byte(unsigned char b);
    void handle_char(char16_t c, unsigned char byte);
    bool control(char16_t c);
    void sequence(char16_t final_byte);
    void graphic_rendition();
    void store(char16_t c, int width);
    void line_feed();
    void scroll_up(std::uint32_t n);
    void scroll_down(std::uint32_t n);
    void erase_display(std::uint32_t mode);
    void erase_line(std::uint32_t mode);
    term_line& cursor_line() { return lines_[static_cast<std::size_t>(top_ + cursor_row_)]; }
    term_line blank_line() const;
    void blank_cells(term_line& line, int from, int to);
    static void clear_line(term_line& line);
    std::uint32_t param(std::size_t i) const { return i < params_.size() ? params_[i] : 0; }
    int clamp_column(long long c) const;
    int clamp_row(long long r) const;

    // Sizing
    void fit_buffer();

    // Caret
    void show_caret();
    void hide_caret();
    void place_caret();
    bool bottom_in_view() const;
    void after_view_change(int old_top);
    void invalidate();

    // Selection
    void cell_at(int x, int y, int& column, int& line) const;
    void mark(int first_line, int first_col, int last_line, int last_col);

    const term_codepage& cp_;
    term_host* host_ = nullptr;
    std::unique_ptr<term_host> window_host_;
    HFONT__* font_ = nullptr;
    void (*delete_font_)(HFONT__*) = nullptr; // set with the font by attach

    std::deque<term_line> lines_;
    int top_ = 0;
    int cursor_col_ = 0, cursor_row_ = 0;
    int origin_x_ = 0, origin_y_ = 0;
    int columns_ = 0, rows_ = 0;
    int cell_w_ = 0, cell_h_ = 0;
    bool caret_hidden_ = false, caret_created_ = false;
    int saved_col_ = 0, saved_row_ = 0;
    std::uint32_t attr_ = term_default_attribute;

    int state_ = 0; // 0 text, 1 after ESC, 2 control sequence
    std::vector<std::uint32_t> params_;
    std::vector<bool> tabs_;

    unsigned char pending_[8] = {};
    std::size_t pending_size_ = 0;
    std::size_t max_char_size_;
    char16_t default_char_;
    std::string default_char_bytes_;

    int anchor_col_ = 0, anchor_line_ = 0;
    bool ready_ = false;
    bool snap_to_bottom_ = false;
    mutable std::mutex lock_;
};

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
