/*
 * Emulates a small terminal over a scroll-back buffer of lines of cells, each cell a character and
 * an attribute. write passes bytes to put_byte, which gathers multi-byte characters through the
 * code page, and then to handle_char. handle_char runs control codes at once and otherwise feeds a
 * three-state parser (text, after ESC, inside ESC [ parameters) that ends in store or sequence.
 * top_ is both the screen's first line in lines_ and the view position; after the user scrolls,
 * snap_to_bottom_ makes the next write jump back to the bottom. Output is refused until layout
 * gives a non-empty screen, caret and repainting go through host_, and selections are
 * term_attr_selected bits on cells.
 */
#include "mfc/term_wnd/term_emulator.h"

#include <algorithm>

#include "mfc/term_wnd/cell_width.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

// Hostile output may send endless parameter lists; the rest are ignored.
constexpr std::size_t max_parameters = 64;
// Screens wider than this are not laid out (no font is that small).
constexpr int max_columns = 1024;

// Rounds toward negative infinity, unlike /, and b must be positive. For example floor_div(-1, 16)
// = -((1 + 15) / 16) = -1, while -1 / 16 is 0. A point just above the origin therefore maps to the
// line before top_, which lets select scroll the view upward.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

term_emulator::term_emulator(const term_codepage& code_page)
    : cp_(code_page), max_char_size_(std::min<std::size_t>(code_page.max_char_size(), sizeof pending_)),
      default_char_(code_page.default_char()), default_char_bytes_(code_page.default_char_bytes())
{
    // The size is capped at pending_'s capacity so put_byte never collects more bytes than
    // pending_ holds. A code page reporting 0 is treated as single-byte.
    if (max_char_size_ == 0) max_char_size_ = 1;
}

// ---- Sizing ----

void term_emulator::layout(int client_width, int client_height, int cell_width_px, int cell_height_px,
                           int columns, int rows)
{
    std::lock_guard<std::mutex> guard(lock_);
    cell_w_ = std::max(cell_width_px, 0);
    cell_h_ = std::max(cell_height_px, 0);
    // A count of 0 or less means "as many as fit". For example, a client 805 px wide with 8 px
    // cells gives 100 columns, and origin_x_ = (805 - 800) / 2 = 2 centres the grid.
    if (columns <= 0) columns = cell_w_ > 0 ? std::max(client_width, 0) / cell_w_ : 0;
    if (rows <= 0) rows = cell_h_ > 0 ? std::max(client_height, 0) / cell_h_ : 0;
    // The buffer holds the screen, so the screen never has more rows than it.
    int old_rows = rows_;
    columns_ = std::min(columns, max_columns);
    rows_ = std::min(rows, static_cast<int>(term_max_lines));
    origin_x_ = (client_width - columns_ * cell_w_) / 2;
    origin_y_ = (client_height - rows_ * cell_h_) / 2;

    // The line the cursor writes to, before the screen changes.
    int output_top = snap_to_bottom_ ? static_cast<int>(lines_.size()) - std::min<int>(old_rows, lines_.size()) : top_;
    int cursor_line = lines_.empty() ? 0 : std::min(output_top + cursor_row_, static_cast<int>(lines_.size()) - 1);

    if (cursor_col_ >= columns_) cursor_col_ = std::max(columns_ - 1, 0);
    // Destroying the caret lets show_caret create it again at the new cell size. A hide requested
    // by ESC [ h is forgotten here.
    hide_caret();
    caret_hidden_ = false;

    if (rows_ > 0) {
        // u: lines up to the last used one, the cursor's line counted as used.
        int used = lines_.empty() ? 0 : cursor_line + 1;
        // Finds the last used line at or below the cursor's line; lines after it are dropped by
        // the resize below.
        for (int i = static_cast<int>(lines_.size()) - 1; i >= used; --i) {
            if (lines_[static_cast<std::size_t>(i)].used) {
                used = i + 1;
                break;
            }
        }
        while (static_cast<int>(lines_.size()) < rows_) lines_.push_back(blank_line());
        if (used <= rows_) {
            lines_.resize(static_cast<std::size_t>(rows_));
            top_ = 0;
        } else {
            lines_.resize(static_cast<std::size_t>(used));
            top_ = used - rows_;
        }
        cursor_row_ = std::clamp(cursor_line - top_, 0, rows_ - 1);
        // The anchor stays inside the buffer; lines_ holds at least rows_ lines here.
        anchor_line_ = std::min(anchor_line_, static_cast<int>(lines_.size()) - 1);
    } else {
        cursor_row_ = 0;
    }
    // Lines are only widened, never narrowed, so cells past a smaller width stay in the buffer.
    for (auto& line : lines_)
        if (static_cast<int>(line.cells.size()) < columns_) line.cells.resize(static_cast<std::size_t>(columns_));

    // Tab stops are reset to every eighth column from 0; 20 columns give stops at 0, 8 and 16.
    tabs_.assign(static_cast<std::size_t>(columns_), false);
    for (int c = 0; c < columns_; c += 8) tabs_[static_cast<std::size_t>(c)] = true;

    // write returns false until this is set; the caret appears only if the bottom of the output is
    // visible.
    ready_ = columns_ > 0 && rows_ > 0;
    if (ready_ && bottom_in_view()) show_caret();
    invalidate();
}

term_emulator::~term_emulator()
{
    if (font_ && delete_font_) delete_font_(font_);
}

// ---- Output ----

bool term_emulator::write(const char* bytes, std::size_t length)
{
    // Bytes written before a usable layout are dropped, and the false return tells the caller so.
    if (!ready_) return false;
    // The first output after the user scrolled returns the view to the bottom and brings the caret
    // back.
    if (snap_to_bottom_) {
        top_ = max_top();
        show_caret();
        snap_to_bottom_ = false;
    }
    {
        // Parsing runs under lock_, which selected_text and row_text also take; caret placement
        // and repainting follow after it is released.
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t i = 0; i < length; ++i) put_byte(static_cast<unsigned char>(bytes[i]));
    }
    place_caret();
    invalidate();
    return true;
}

// Empties the scroll-back and homes the cursor. Attributes, parser state and pending bytes are
// left as they were.
void term_emulator::clear()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        lines_.clear();
        top_ = 0;
        cursor_col_ = cursor_row_ = 0;
        anchor_col_ = anchor_line_ = 0;
        // The screen's rows exist again at once, so the next output has its lines.
        for (int r = 0; r < rows_; ++r) lines_.push_back(blank_line());
    }
    place_caret();
    invalidate();
}

// Bytes gather in pending_ until the code page turns them into exactly one character. A byte that
// does not yet complete a character may convert to the default character, so that result counts
// only when the pending bytes are the default character's own bytes. Until then the bytes wait, up
// to max_char_size_ of them.
void term_emulator::put_byte(unsigned char b)
{
    // Single bytes below 0x80 are themselves in code page 932.
    if (pending_size_ == 0 && b < 0x80) {
        handle_char(b, b);
        return;
    }
    pending_[pending_size_++] = b;
    char16_t units[4];
    int n = cp_.to_utf16(pending_, pending_size_, units, 4);
    // Example: a lead byte alone gives the default character from bytes that are not its own, so
    // it waits. The next byte completes a pair that gives one real character, and that character
    // is handled.
    if (n == 1 && (units[0] != default_char_ ||
                   default_char_bytes_.compare(0, std::string::npos, reinterpret_cast<const char*>(pending_),
                                               pending_size_) == 0)) {
        pending_size_ = 0;
        // b, the last byte, is only used by glyph_char for control characters, which arrive as
        // single bytes.
        handle_char(units[0], b);
        return;
    }
    if (n >= 2) {
        // The first byte started no character: drop it and start again here.
        bool retry = pending_size_ > 1;
        pending_size_ = 0;
        if (retry) put_byte(b);
        return;
    }
    // A full pending_ without a character drops the gathered bytes and restarts from the current
    // byte, on the same one-byte rule as above.
    if (pending_size_ >= max_char_size_) {
        bool retry = pending_size_ > 1;
        pending_size_ = 0;
        if (retry) put_byte(b);
    }
}

void term_emulator::handle_char(char16_t c, unsigned char byte)
{
    // Control codes act in every parser state: ESC inside a sequence starts a new one, and CR or
    // LF acts at once.
    if (control(c)) return;
    switch (state_) {
    case 0:
        // Printable characters take their cell width. Other control characters show the code
        // page's glyph when it draws one; glyph == c means it does not, and the character is
        // dropped.
        if (c >= 0x20 && c != 0x7F) {
            store(c, cell_width(c));
        } else {
            char16_t glyph = cp_.glyph_char(byte);
            if (glyph != c) store(glyph, 1);
        }
        break;
    case 1:
        // In the after-ESC state, bytes below 0x30 keep waiting. Any final byte other than '['
        // ends the escape unused; for example ESC ( B waits on '(' and ends on 'B'.
        if (c < 0x30) break; // intermediate bytes and other control codes
        if (c == '[') {
            state_ = 2;
            // A single zero parameter to start with means an omitted parameter reads 0 and the
            // first digits have a slot.
            params_.assign(1, 0);
        } else {
            state_ = 0;
        }
        break;
    default:
        if (c == ';') {
            // After 64 parameters, further ';' are ignored and later digits keep adding to the
            // last parameter.
            if (params_.size() < max_parameters) params_.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // Values larger than 32 bits wrap, as unsigned arithmetic does.
            params_.back() = params_.back() * 10u + static_cast<std::uint32_t>(c - '0');
        } else if (c >= 0x40) {
            state_ = 0;
            sequence(c);
        }
        break;
    }
}

// Returns true when c is a control code handled here; handle_char then does nothing more with it.
bool term_emulator::control(char16_t c)
{
    switch (c) {
    case 7:
        return true;
    // At column 0, backspace moves to the last column of the previous row, and at the top-left it
    // stays.
    case 8:
        if (cursor_col_ > 0) {
            --cursor_col_;
        } else if (cursor_row_ > 0) {
            --cursor_row_;
            cursor_col_ = columns_ - 1;
        }
        return true;
    // A tab moves at least one column, then on to the next stop, stopping at the last column: with
    // 20 columns, 3 goes to 8, 8 goes to 16 and 17 goes to 19.
    case 9: {
        int last = columns_ - 1;
        cursor_col_ = std::min(cursor_col_ + 1, last);
        while (cursor_col_ < last && !tabs_[static_cast<std::size_t>(cursor_col_)]) ++cursor_col_;
        return true;
    }
    // LF also returns to column 0; VT and FF only move down.
    case 10:
        line_feed();
        cursor_col_ = 0;
        return true;
    case 11:
    case 12:
        line_feed();
        return true;
    case 13:
        cursor_col_ = 0;
        return true;
    case 27:
        state_ = 1;
        return true;
    default:
        return false;
    }
}

// long long lets parameters derived from 32-bit values and saved positions clamp without overflow.
// With no columns the result is 0.
int term_emulator::clamp_column(long long c) const
{
    return static_cast<int>(std::clamp<long long>(c, 0, std::max(columns_ - 1, 0)));
}

int term_emulator::clamp_row(long long r) const
{
    return static_cast<int>(std::clamp<long long>(r, 0, std::max(rows_ - 1, 0)));
}

void term_emulator::sequence(char16_t final_byte)
{
    // Parameters count from 1, and 0 also means the first: ESC [ 5 G gives column 4.
    auto from_one = [](std::uint32_t p) { return static_cast<long long>(std::max<std::uint32_t>(p, 1)) - 1; };
    switch (final_byte) {
    // Moves A to F go one step whatever the parameter, and none of them scrolls.
    case 'A':
        if (cursor_row_ > 0) --cursor_row_;
        break;
    case 'B':
        if (cursor_row_ < rows_ - 1) ++cursor_row_;
        break;
    case 'C':
        if (cursor_col_ < columns_ - 1) ++cursor_col_;
        break;
    case 'D':
        if (cursor_col_ > 0) --cursor_col_;
        break;
    case 'E':
        if (cursor_row_ < rows_ - 1) ++cursor_row_;
        cursor_col_ = 0;
        break;
    case 'F':
        if (cursor_row_ > 0) --cursor_row_;
        cursor_col_ = 0;
        break;
    case 'G':
        cursor_col_ = clamp_column(from_one(param(0)));
        break;
    case 'H':
    case 'f':
        // Exactly two parameters are needed: ESC [ 3 ; 10 H goes to row 2, column 9, while ESC [ H
        // has one parameter and leaves the cursor as it is.
        if (params_.size() == 2) {
            cursor_row_ = clamp_row(from_one(param(0)));
            cursor_col_ = clamp_column(from_one(param(1)));
        }
        break;
    case 'J':
        erase_display(param(0));
        break;
    case 'K':
        erase_line(param(0));
        break;
    case 'S':
        scroll_up(std::max<std::uint32_t>(param(0), 1));
        break;
    case 'T':
        scroll_down(std::max<std::uint32_t>(param(0), 1));
        break;
    // h hides and l shows the caret whatever the parameters are.
    case 'h':
        caret_hidden_ = true;
        hide_caret();
        break;
    case 'l':
        caret_hidden_ = false;
        show_caret();
        break;
    case 'm':
        graphic_rendition();
        break;
    // The saved position is relative to the screen, not to the buffer.
    case 's':
        saved_col_ = cursor_col_;
        saved_row_ = cursor_row_;
        break;
    case 'u':
        // The screen may have shrunk since the save.
        cursor_col_ = clamp_column(saved_col_);
        cursor_row_ = clamp_row(saved_row_);
        break;
    default:
        break;
    }
}

void term_emulator::graphic_rendition()
{
    // Text colour lives in the bits of term_attr_text_mask, and the background colour in the same
    // mask shifted by term_attr_background_shift.
    auto set_text = [this](std::uint32_t colour) { attr_ = (attr_ & ~term_attr_text_mask) | colour; };
    auto set_back = [this](std::uint32_t colour) {
        attr_ = (attr_ & ~(term_attr_text_mask << term_attr_background_shift)) | (colour << term_attr_background_shift);
    };
    // Parameters apply in order, so ESC [ 0 ; 1 m resets and then sets bold. ESC [ m carries a
    // single 0 and resets. Values not listed are ignored.
    for (std::uint32_t v : params_) {
        switch (v) {
        case 0: attr_ = term_default_attribute; break;
        case 1: attr_ |= term_attr_bold; break;
        case 3: attr_ |= term_attr_italic; break;
        case 4: attr_ |= term_attr_underline; break;
        case 6: attr_ |= term_attr_blink; break;
        case 7: attr_ |= term_attr_reverse; break;
        case 8: attr_ |= term_attr_hidden; break;
        case 21: attr_ &= ~term_attr_bold; break;
        case 22: attr_ &= ~(term_attr_bold | term_attr_italic); break;
        case 24: attr_ &= ~term_attr_underline; break;
        case 25: attr_ &= ~term_attr_blink; break;
        case 27: attr_ &= ~term_attr_reverse; break;
        case 28: attr_ &= ~term_attr_hidden; break;
        case 39: set_text(256); break;
        // The default branch maps 30-37 and 40-47 to colours 0-7, and 90-97 and 100-107 to 8-15;
        // for example ESC [ 91 m calls set_text(9).
        case 49: set_back(258); break;
        default:
            if (v >= 30 && v <= 37) set_text(v - 30);
            else if (v >= 40 && v <= 47) set_back(v - 40);
            else if (v >= 90 && v <= 97) set_text(v - 82);
            else if (v >= 100 && v <= 107) set_back(v - 92);
            break;
        }
    }
}

void term_emulator::store(char16_t c, int width)
{
    // Zero-width characters are not stored.
    if (width <= 0) return;
    term_line& line = cursor_line();
    // A double-width character on a screen of one column takes that column alone.
    if (width == 1 || columns_ < 2) {
        // A single-width character written in the last column marks the line wrapped and moves to
        // the next line at once, so the cursor never rests past the screen.
        if (cursor_col_ < static_cast<int>(line.cells.size())) {
            line.cells[static_cast<std::size_t>(cursor_col_)] = {c, attr_};
            line.used = true;
        }
        if (cursor_col_ < columns_ - 1) {
            ++cursor_col_;
        } else {
            line.wrapped = true;
            cursor_col_ = 0;
            line_feed();
        }
        return;
    }
    // A double-width character takes two cells, the second holding 0, which visit_columns skips.
    // Ending in the last column wraps at once: with 80 columns, column 78 fills 78 and 79 and
    // moves to the next line.
    if (cursor_col_ + 1 < columns_) {
        line.cells[static_cast<std::size_t>(cursor_col_)] = {c, attr_};
        line.cells[static_cast<std::size_t>(cursor_col_) + 1] = {0, attr_};
        line.used = true;
        if (cursor_col_ + 1 >= columns_ - 1) {
            line.wrapped = true;
            cursor_col_ = 0;
            line_feed();
        } else {
            cursor_col_ += 2;
        }
        return;
    }
    // The last column cannot hold a double-width character: that column is left as it was and the
    // character goes to column 0 of the next line.
    line.wrapped = true;
    cursor_col_ = 0;
    line_feed();
    store(c, width); // fits now: the column is 0 and the screen has two or more
}

void term_emulator::line_feed()
{
    // Only the bottom row scrolls; rows above simply move down.
    if (cursor_row_ < rows_ - 1)
        ++cursor_row_;
    else
        scroll_up(1);
}

term_line term_emulator::blank_line() const
{
    term_line line;
    line.cells.resize(static_cast<std::size_t>(columns_));
    return line;
}

void term_emulator::scroll_up(std::uint32_t n)
{
    // After the buffer has filled and every line was replaced once, more
    // scrolling changes nothing.
    n = std::min<std::uint32_t>(n, 2 * term_max_lines);
    // While the buffer is below term_max_lines, each step adds a line and moves top_ down, keeping
    // the old line as scroll-back. Once it is full, the oldest line is reused at the bottom and
    // the selection anchor moves up with the text.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (lines_.size() >= term_max_lines) {
            term_line recycled = std::move(lines_.front());
            lines_.pop_front();
            recycled.cells.assign(static_cast<std::size_t>(columns_), term_cell{});
            recycled.wrapped = recycled.used = false;
            lines_.push_back(std::move(recycled));
            if (anchor_line_ > 0) --anchor_line_;
        } else {
            ++top_;
            lines_.push_back(blank_line());
        }
    }
}

void term_emulator::scroll_down(std::uint32_t n)
{
    // Each step drops the buffer's last line and inserts a blank one at top_, so the screen's
    // lines move down one. n is capped at the buffer's size.
    n = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(lines_.size()));
    for (std::uint32_t i = 0; i < n; ++i) {
        lines_.pop_back();
        lines_.insert(lines_.begin() + top_, blank_line());
    }
}

void term_emulator::blank_cells(term_line& line, int from, int to)
{
    // The range is inclusive and clipped to the line, and a start below 0 counts as 0. If to is
    // below from nothing is blanked: erasing left at column 0 gives to = -1. used is left
    // unchanged.
    to = std::min(to, static_cast<int>(line.cells.size()) - 1);
    for (int c = std::max(from, 0); c <= to; ++c) line.cells[static_cast<std::size_t>(c)] = term_cell{};
}

void term_emulator::clear_line(term_line& line)
{
    // Marking the line unused lets layout drop it when the buffer is trimmed; wrapped is kept.
    std::fill(line.cells.begin(), line.cells.end(), term_cell{});
    line.used = false;
}

void term_emulator::erase_display(std::uint32_t mode)
{
    // Mode 0 erases from the cursor to the end of the screen, mode 1 erases the cells before the
    // cursor column and the rows above it, and mode 2 erases the whole screen. Scroll-back lines
    // are not touched, and other modes are ignored.
    switch (mode) {
    case 0:
        blank_cells(cursor_line(), cursor_col_, columns_ - 1);
        for (int r = cursor_row_ + 1; r < rows_; ++r) clear_line(lines_[static_cast<std::size_t>(top_ + r)]);
        break;
    case 1:
        blank_cells(cursor_line(), 0, cursor_col_ - 1);
        for (int r = 0; r < cursor_row_; ++r) clear_line(lines_[static_cast<std::size_t>(top_ + r)]);
        break;
    case 2:
        for (int r = 0; r < rows_; ++r) clear_line(lines_[static_cast<std::size_t>(top_ + r)]);
        break;
    default:
        break;
    }
}

void term_emulator::erase_line(std::uint32_t mode)
{
    switch (mode) {
    case 0: blank_cells(cursor_line(), cursor_col_, columns_ - 1); break;
    case 1: blank_cells(cursor_line(), 0, cursor_col_ - 1); break;
    case 2: clear_line(cursor_line()); break;
    default: break;
    }
}

// ---- Viewing and the caret ----

int term_emulator::max_top() const
{
    // Index of the first line of the bottom screenful; 0 while the buffer fits on the screen.
    int n = static_cast<int>(lines_.size());
    return n > rows_ ? n - rows_ : 0;
}

bool term_emulator::bottom_in_view() const
{
    if (top_ == max_top()) return true;
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
        if (lines_[static_cast<std::size_t>(i)].used) return i >= top_ && i < top_ + rows_;
    return false;
}

void term_emulator::show_caret()
{
    // The caret is created only once, and only while the window has focus.
    if (!host_ || !ready_ || caret_hidden_ || caret_created_ || !host_->has_focus()) return;
    host_->create_caret(cell_w_, cell_h_);
    caret_created_ = true;
    place_caret();
}

void term_emulator::hide_caret()
{
    if (!caret_created_) return;
    caret_created_ = false;
    if (host_) host_->destroy_caret();
}

void term_emulator::place_caret()
{
    // Pixel position from the cell: origin 2, column 5 and 8 px cells give x = 42.
    if (caret_created_ && host_ && host_->has_focus())
        host_->move_caret(origin_x_ + cursor_col_ * cell_w_, origin_y_ + cursor_row_ * cell_h_);
}

void term_emulator::invalidate()
{
    if (host_) host_->invalidate();
}

void term_emulator::after_view_change(int old_top)
{
    if (top_ == old_top) return;
    // The caret shows only when the view rests at the bottom.
    if (top_ == max_top())
        show_caret();
    else
        hide_caret();
    invalidate();
}

void term_emulator::scroll_view(int n)
{
    // The flag is set even when nothing can scroll, so the next write returns to the bottom. A
    // positive n moves toward older lines: top 30 with n = 3 gives 27, and n = -50 stops at
    // max_top().
    snap_to_bottom_ = true;
    if (static_cast<int>(lines_.size()) <= rows_) return;
    int old_top = top_;
    long long t = static_cast<long long>(top_) - n;
    if (n > 0)
        t = std::max<long long>(t, 0);
    else
        t = std::min<long long>(t, max_top());
    top_ = static_cast<int>(t);
    after_view_change(old_top);
}

void term_emulator::scroll_to(int p)
{
    snap_to_bottom_ = true;
    // Positions outside the buffer's range are ignored.
    if (p < 0 || p > max_top()) return;
    int old_top = top_;
    top_ = p;
    after_view_change(old_top);
}

void term_emulator::on_focus()
{
    if (ready_ && bottom_in_view()) show_caret();
}

void term_emulator::on_kill_focus() { hide_caret(); }

// ---- Selection ----

void term_emulator::cell_at(int x, int y, int& column, int& line) const
{
    // Points outside the window (a drag past its edge) give the nearest cell.
    column = std::clamp(floor_div(x - origin_x_, cell_w_), 0, std::max(columns_ - 1, 0));
    // lines_ must not be empty; select checks this before calling.
    line = std::clamp(top_ + floor_div(y - origin_y_, cell_h_), 0, static_cast<int>(lines_.size()) - 1);
}

void term_emulator::select(bool start, int x, int y)
{
    // Nothing is selected before layout or with zero-sized cells, which floor_div could not divide
    // by.
    if (!ready_ || lines_.empty() || cell_w_ <= 0 || cell_h_ <= 0) return;
    int col, line;
    cell_at(x, y, col, line);
    // A start only records the anchor; nothing is marked until the first move.
    if (start) {
        anchor_col_ = col;
        anchor_line_ = line;
        return;
    }
    // The anchor and the point are ordered so marking always runs forward.
    int fl = anchor_line_, fc = anchor_col_, ll = line, lc = col;
    if (ll < fl || (ll == fl && lc < fc)) {
        std::swap(fl, ll);
        std::swap(fc, lc);
    }
    // A drag past the screen's top or bottom scrolls the view one line per call.
    if (fl < top_)
        scroll_view(1);
    else if (ll >= top_ + rows_)
        scroll_view(-1);
    mark(fl, fc, ll, lc);
}

void term_emulator::mark(int first_line, int first_col, int last_line, int last_col)
{
    // Every cell of the buffer is set or cleared, so the previous selection is replaced. Empty
    // cells, including double-width second halves, are never marked.
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        auto& cells = lines_[static_cast<std::size_t>(i)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            term_cell& cell = cells[static_cast<std::size_t>(c)];
            if (!cell.character) continue;
            bool inside = (i > first_line || (i == first_line && c >= first_col)) &&
                          (i < last_line || (i == last_line && c <= last_col));
            if (inside)
                cell.attribute |= term_attr_selected;
            else
                cell.attribute &= ~term_attr_selected;
        }
    }
    invalidate();
}

void term_emulator::select_all()
{
    // Only cells holding characters are marked, matching mark.
    for (auto& line : lines_)
        for (auto& cell : line.cells)
            if (cell.character) cell.attribute |= term_attr_selected;
    invalidate();
}

void term_emulator::clear_selection()
{
    // Clears the bit on every cell, empty ones included.
    for (auto& line : lines_)
        for (auto& cell : line.cells) cell.attribute &= ~term_attr_selected;
    invalidate();
}

namespace {

// Columns of a line as the screen shows them: each character once, the
// second cell of a double-width character skipped, empty cells as blanks.
template <typename Visit>
void visit_columns(const term_line& line, int from, int to, Visit visit)
{
    // second_half records that the previous cell held a double-width character, so a 0 right after
    // it is that character's second cell. Cells before from are still walked so this stays correct
    // at from.
    bool second_half = false;
    for (int c = 0; c <= to && c < static_cast<int>(line.cells.size()); ++c) {
        const term_cell& cell = line.cells[static_cast<std::size_t>(c)];
        bool skip = second_half && cell.character == 0;
        second_half = cell.character != 0 && cell_width(cell.character) == 2;
        if (skip || c < from) continue;
        visit(cell.character ? cell.character : u' ');
    }
}

} // namespace

std::string term_emulator::selected_text() const
{
    std::lock_guard<std::mutex> guard(lock_);
    // The first pass finds the first and last selected column of each line, and the first and last
    // lines with any selection.
    int first = -1, last = -1;
    std::vector<int> lo(lines_.size(), -1), hi(lines_.size(), -1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& cells = lines_[i].cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].character && (cells[c].attribute & term_attr_selected)) {
                if (lo[i] < 0) lo[i] = static_cast<int>(c);
                hi[i] = static_cast<int>(c);
            }
        }
        if (lo[i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    }
    if (first < 0) return {};
    std::u16string text;
    // Lines between the first and last that have nothing selected add only their line break; empty
    // cells inside a selected span become spaces.
    for (int i = first; i <= last; ++i) {
        const term_line& line = lines_[static_cast<std::size_t>(i)];
        if (hi[static_cast<std::size_t>(i)] >= 0) {
            int from = i == first ? lo[static_cast<std::size_t>(i)] : 0;
            visit_columns(line, from, hi[static_cast<std::size_t>(i)], [&](char16_t ch) { text += ch; });
        }
        // A wrapped line continues on the next with no break, so a long wrapped line copies as one
        // line.
        if (i < last && !line.wrapped) text += u"\r\n";
    }
    // The text is converted back to the code page's bytes.
    return cp_.from_utf16(text);
}

std::u16string term_emulator::row_text(int row) const
{
    std::lock_guard<std::mutex> guard(lock_);
    std::u16string text;
    // row counts from the screen's top. A negative row or one past the buffer gives an empty
    // string, and trailing blanks are trimmed.
    std::size_t index = static_cast<std::size_t>(top_ + row);
    if (row < 0 || index >= lines_.size()) return text;
    const term_line& line = lines_[index];
    visit_columns(line, 0, static_cast<int>(line.cells.size()) - 1, [&](char16_t ch) { text += ch; });
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
