#include "mfc/term_wnd/cell_width.h"
#include "mfc/term_wnd/term_emulator.h"
#include "mfc/term_wnd/term_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarno::mfc::term_wnd;

namespace {

// Records what the emulator asks of its window.
struct recording_host : term_host {
    bool focus = true;
    int creates = 0, destroys = 0, invalidations = 0;
    int x = -1, y = -1;
    bool has_focus() const override { return focus; }
    void create_caret(int, int) override { ++creates; }
    void destroy_caret() override { ++destroys; }
    void move_caret(int cx, int cy) override { x = cx, y = cy; }
    void invalidate() override { ++invalidations; }
};

// Cells of 8 x 16 pixels, a screen of the given size laid out at once.
struct screen {
    term_emulator term;
    recording_host host;
    explicit screen(int columns = 20, int rows = 5)
    {
        term.set_host(&host);
        term.layout(columns * 8, rows * 16, 8, 16, 0, 0);
    }
    screen& out(const std::string& bytes)
    {
        EXPECT_TRUE(term.write(bytes.data(), bytes.size()));
        return *this;
    }
    // Screen row as narrow text (ASCII tests); other characters as '?'.
    std::string row(int r) const
    {
        std::string s;
        for (char16_t c : term.row_text(r)) s += c < 0x80 ? static_cast<char>(c) : '?';
        return s;
    }
    std::string rows_text() const
    {
        std::string s;
        for (int r = 0; r < term.rows(); ++r) s += (r ? "|" : "") + row(r);
        return s;
    }
    const term_cell& cell(int row, int col) const
    {
        return term.lines()[static_cast<std::size_t>(term.top() + row)].cells[static_cast<std::size_t>(col)];
    }
    std::pair<int, int> cursor() const { return {term.cursor_column(), term.cursor_row()}; }
};

std::string esc(const std::string& s) { return "\x1B" + s; }

} // namespace

TEST(TermEmulator, RefusesOutputBeforeItIsSized)
{
    term_emulator term;
    EXPECT_FALSE(term.ready());
    EXPECT_FALSE(term.write("a", 1));
    term.layout(0, 100, 8, 16, 0, 0); // no columns fit
    EXPECT_FALSE(term.write("a", 1));
    term.layout(160, 80, 8, 16, 0, 0);
    EXPECT_EQ(term.columns(), 20);
    EXPECT_EQ(term.rows(), 5);
    EXPECT_TRUE(term.write("a", 1));
}

TEST(TermEmulator, LayoutCentresTheScreenAndSetsTabStops)
{
    term_emulator term;
    term.layout(165, 90, 8, 16, 0, 0);
    EXPECT_EQ(term.columns(), 20);
    EXPECT_EQ(term.rows(), 5);
    EXPECT_EQ(term.origin_x(), 2);
    EXPECT_EQ(term.origin_y(), 5);
    term.layout(165, 90, 8, 16, 10, 3); // given counts win
    EXPECT_EQ(term.columns(), 10);
    EXPECT_EQ(term.rows(), 3);
    EXPECT_EQ(term.lines().size(), 3u);
}

TEST(TermEmulator, ControlCharactersMoveTheCursor)
{
    struct Case {
        std::string bytes;
        int col, row;
        std::string text; // rows joined by "|"
    } cases[] = {
        {"ab\x07", 2, 0, "ab||||"},                 // BEL does nothing
        {"ab\x08", 1, 0, "ab||||"},                 // BS one left
        {"\x08", 0, 0, "||||"},                     // BS at the top-left: nothing
        {"a\nb\r\x08\x08", 18, 0, "a|b|||"},       // BS at column 0 goes to the last column above
        {"\t", 8, 0, "||||"},                       // HT to the next stop
        {"abcdefgh\t", 16, 0, "abcdefgh||||"},      // on a stop: at least one right
        {"\t\t\t\t", 19, 0, "||||"},                // never past the last column
        {"ab\ncd", 2, 1, "ab|cd|||"},              // LF: next row, column 0
        {"ab\x0B" "cd", 4, 1, "ab|  cd|||"},       // VT: next row, same column
        {"ab\x0C" "cd", 4, 1, "ab|  cd|||"},       // FF likewise
        {"abc\rX", 1, 0, "Xbc||||"},               // CR
        {"a\x01\x7F" "b", 2, 0, "ab||||"},         // other controls drop out
        {"\n\n\n\n\nx", 1, 4, "||||x"},             // LF at the last row scrolls
    };
    for (const Case& c : cases) {
        screen s;
        s.out(c.bytes);
        EXPECT_EQ(s.cursor(), std::make_pair(c.col, c.row)) << c.bytes;
        EXPECT_EQ(s.rows_text(), c.text) << c.bytes;
    }
}

TEST(TermEmulator, ControlSequencesMoveTheCursor)
{
    // Each case starts at column 5, row 2 of a 20 x 5 screen.
    struct Case {
        std::string seq;
        int col, row;
    } cases[] = {
        {"[A", 5, 1},     {"[3A", 5, 1},   // the count is ignored
        {"[B", 5, 3},     {"[C", 6, 2},     {"[D", 4, 2},
        {"[E", 0, 3},     {"[F", 0, 1},     {"[G", 0, 2},   {"[12G", 11, 2}, {"[99G", 19, 2},
        {"[0G", 0, 2},    {"[5;10H", 9, 4}, {"[5;10f", 9, 4}, {"[H", 5, 2},   {"[3H", 5, 2},
        {"[1;2;3H", 5, 2}, {"[0;0H", 0, 0}, {"[99;99H", 19, 4}, {"[4294967295;4294967296H", 0, 4}, // parameters are 32-bit
        {"[?5;1H", 0, 4}, {"[Z", 5, 2},     {"x", 5, 2},     // unknown final, or ESC x: nothing
        {"[1 2A", 5, 1},  {"( [A", 5, 1},   // blanks skipped, ESC intermediates skipped
    };
    for (const Case& c : cases) {
        screen s;
        s.out(esc("[3;6H") + esc(c.seq));
        EXPECT_EQ(s.cursor(), std::make_pair(c.col, c.row)) << c.seq;
    }
    // Edges: A at the top, B at the bottom, C at the right, D at the left stay.
    screen s;
    s.out(esc("[1;1H") + esc("[A") + esc("[D") + esc("[F"));
    EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
    s.out(esc("[5;20H") + esc("[B") + esc("[C") + esc("[E"));
    EXPECT_EQ(s.cursor(), std::make_pair(0, 4));
    // Save and restore.
    s.out(esc("[2;3H") + esc("[s") + esc("[5;5H") + esc("[u"));
    EXPECT_EQ(s.cursor(), std::make_pair(2, 1));
    // Control characters inside a sequence are executed.
    s.out(esc("[1\n;1H"));
    EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
}

TEST(TermEmulator, GraphicRenditionSetsTheAttribute)
{
    struct Case {
        std::string params;
        std::uint32_t attr; // starting from the default
    } cases[] = {
        {"0", 0x20500},
        {"", 0x20500},
        {"1", 0x20500 | 1u << 18},
        {"3", 0x20500 | 1u << 19},
        {"4", 0x20500 | 1u << 20},
        {"6", 0x20500 | 1u << 21},
        {"7", 0x20500 | 1u << 22},
        {"8", 0x20500 | 1u << 23},
        {"1;3;21", 0x20500 | 1u << 19},
        {"1;3;22", 0x20500},
        {"4;6;7;8;24;25;27;28", 0x20500},
        {"31", 0x20400 | 1},
        {"37", 0x20400 | 7},
        {"31;39", 0x20500},
        {"44", 0x00100 | 4u << 9},
        {"44;49", 0x20500},
        {"90", 0x20400 | 8},
        {"97", 0x20400 | 15},
        {"100", 0x00100 | 8u << 9},
        {"107", 0x00100 | 15u << 9},
        {"31;1;0", 0x20500},
        {"2;5;9;38;48;98;108;29", 0x20500}, // ignored values
        {"31;42", 1u | 2u << 9},
    };
    for (const Case& c : cases) {
        screen s;
        s.out(esc("[" + c.params + "m") + "A");
        EXPECT_EQ(s.term.attribute(), c.attr) << c.params;
        EXPECT_EQ(s.cell(0, 0).attribute, c.attr) << c.params;
    }
    // Red A, then defaults again.
    screen s;
    s.out(esc("[31m") + "A" + esc("[0m") + "B");
    EXPECT_EQ(term_text_colour(s.cell(0, 0).attribute), 1u);
    EXPECT_EQ(term_palette[term_text_colour(s.cell(0, 0).attribute)], 0x0000BFu);
    EXPECT_EQ(s.cell(0, 1).attribute, term_default_attribute);
}

TEST(TermEmulator, EraseModes)
{
    // Five rows of letters; cursor at column 2 of row 2.
    const std::string fill = "abcde\nfghij\nklmno\npqrst\nuvwxy" + esc("[3;3H");
    struct Case {
        std::string seq;
        std::string text;
    } cases[] = {
        {"[J", "abcde|fghij|kl||"},
        {"[0J", "abcde|fghij|kl||"},
        {"[1J", "||  mno|pqrst|uvwxy"},
        {"[2J", "||||"},
        {"[K", "abcde|fghij|kl|pqrst|uvwxy"},
        {"[1K", "abcde|fghij|  mno|pqrst|uvwxy"},
        {"[2K", "abcde|fghij||pqrst|uvwxy"},
        {"[3J", "abcde|fghij|klmno|pqrst|uvwxy"},
        {"[9K", "abcde|fghij|klmno|pqrst|uvwxy"},
    };
    for (const Case& c : cases) {
        screen s;
        s.out(esc("[31m") + fill + esc(c.seq));
        EXPECT_EQ(s.rows_text(), c.text) << c.seq;
        EXPECT_EQ(s.cursor(), std::make_pair(2, 2)) << c.seq;
    }
    // Erased cells take the default attribute whatever the current one, and a
    // cleared line is no longer used.
    screen s;
    s.out(esc("[31m") + fill + esc("[2K"));
    EXPECT_EQ(s.cell(2, 0).attribute, term_default_attribute);
    EXPECT_FALSE(s.term.lines()[2].used);
}

TEST(TermEmulator, EraseDisplayKeepsTheScrollBack)
{
    screen s(20, 3);
    s.out("1\n2\n3\n4\n5");
    ASSERT_EQ(s.term.lines().size(), 5u);
    s.out(esc("[2J"));
    EXPECT_EQ(s.rows_text(), "||");
    EXPECT_EQ(s.term.lines()[0].cells[0].character, u'1');
    EXPECT_EQ(s.term.lines()[1].cells[0].character, u'2');
}

TEST(TermEmulator, ScrollUpAndDown)
{
    struct Case {
        std::string seq;
        std::string text;
        std::size_t lines;
    } cases[] = {
        {"[S", "b|c|", 4},
        {"[0S", "b|c|", 4},
        {"[2S", "c||", 5},
        {"[T", "|a|b", 3},
        {"[2T", "||a", 3},
        {"[9T", "||", 3},
    };
    for (const Case& c : cases) {
        screen s(10, 3);
        s.out("a\nb\nc" + esc(c.seq));
        EXPECT_EQ(s.rows_text(), c.text) << c.seq;
        EXPECT_EQ(s.term.lines().size(), c.lines) << c.seq;
        EXPECT_EQ(s.cursor(), std::make_pair(1, 2)) << c.seq; // the cursor keeps its row
    }
}

TEST(TermEmulator, HugeScrollCountsGiveTheResultOfBoundedOnes)
{
    for (const char* final_byte : {"S", "T"}) {
        screen a(10, 4), b(10, 4);
        std::string text;
        for (int i = 0; i < 30; ++i) text += std::to_string(i) + "\n";
        a.out(text + esc(std::string("[4294967295") + final_byte));
        b.out(text + esc(std::string("[200") + final_byte));
        EXPECT_EQ(a.term.lines().size(), b.term.lines().size());
        EXPECT_EQ(a.term.top(), b.term.top());
        EXPECT_EQ(a.rows_text(), b.rows_text());
    }
}

TEST(TermEmulator, WrapRules)
{
    // 80 characters fill a row of 80 columns once and wrap.
    screen s(80, 4);
    s.out(std::string(80, 'x'));
    EXPECT_EQ(s.cursor(), std::make_pair(0, 1));
    EXPECT_TRUE(s.term.lines()[0].wrapped);
    EXPECT_EQ(s.row(1), "");
    s.term.select_all();
    EXPECT_EQ(s.term.selected_text(), std::string(80, 'x'));
    s.out("y");
    s.term.select_all();
    EXPECT_EQ(s.term.selected_text(), std::string(80, 'x') + "y"); // no CR LF in a wrapped line

    // Double width: stored with an empty second cell; at the last column it moves
    // to the next row; ending on the last column wraps.
    struct Case {
        int start_col;
        int col, row;
        int stored_row, stored_col;
        bool wrapped;
    } cases[] = {
        {0, 2, 0, 0, 0, false},
        {17, 19, 0, 0, 17, false},
        {18, 0, 1, 0, 18, true},
        {19, 2, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        screen w(20, 3);
        w.out(esc("[" + std::to_string(c.start_col + 1) + "G") + "\x82\xA0"); // HIRAGANA A
        EXPECT_EQ(w.cursor(), std::make_pair(c.col, c.row)) << c.start_col;
        EXPECT_EQ(w.cell(c.stored_row, c.stored_col).character, u'\x3042') << c.start_col;
        EXPECT_EQ(w.cell(c.stored_row, c.stored_col + 1).character, 0) << c.start_col;
        EXPECT_EQ(w.term.lines()[0].wrapped, c.wrapped) << c.start_col;
    }
}

TEST(TermEmulator, DoubleWidthOnAOneColumnScreenIsStoredOnce)
{
    screen s(1, 3);
    s.out("\x82\xA0\x82\xA2");
    EXPECT_EQ(s.cell(0, 0).character, u'\x3042');
    EXPECT_EQ(s.cell(1, 0).character, u'\x3044');
    EXPECT_EQ(s.cursor(), std::make_pair(0, 2));
    s.out("z");
    EXPECT_EQ(s.cell(1, 0).character, u'z');
}

TEST(TermEmulator, ScrollBackHoldsAtMostOneHundredLines)
{
    screen s(20, 10);
    for (int i = 0; i < 150; ++i) s.out("line " + std::to_string(i) + "\n");
    EXPECT_EQ(s.term.lines().size(), term_max_lines);
    EXPECT_EQ(s.term.top(), 90);
    EXPECT_EQ(s.term.max_top(), 90);
    EXPECT_EQ(s.term.lines()[0].cells[5].character, u'5'); // "line 51"
    EXPECT_EQ(s.term.lines()[0].cells[6].character, u'1');
    EXPECT_EQ(s.row(8), "line 149");
}

TEST(TermEmulator, DecodesShiftJis)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"A\x82\xA0" "B", u"A\x3042" "B"},
        {"\x95\x5C", u"\x8868"},                // trail byte 0x5C is no backslash here
        {"\xB1\xDF", u"\xFF71\xFF9F"},          // half-width katakana, one cell each
        {"\x83\xBF", u"\x03B1"},                // ambiguous: two cells
        {"\x81\x45", u"\x30FB"},                // the code page's own default character
        {"\x82" "A", u"A"},                     // a lead byte before a non-trail: dropped
        {"\x82\x0A" "b", u""},                  // ... and the LF still works
        {"\x80" "C", u"C"},                     // no character to show
        {"\x82", u""},                          // waits for its trail
    };
    for (const Case& c : cases) {
        screen s;
        s.out(c.bytes);
        EXPECT_EQ(s.term.row_text(0), c.text) << c.bytes;
    }
    // A character split across writes.
    screen s;
    s.out("\x82").out("\xA0");
    EXPECT_EQ(s.term.row_text(0), u"\x3042");
    EXPECT_EQ(s.cursor(), std::make_pair(2, 0));
    screen lf;
    lf.out("\x82\x0A" "b");
    EXPECT_EQ(lf.term.row_text(1), u"b");
}

TEST(TermEmulator, SizingKeepsTheCursorOnItsLine)
{
    // Output on three lines of a 20 x 10 screen, cursor moved up onto the first.
    screen s(20, 10);
    s.out("one\ntwo\nthree" + esc("[2A"));
    s.term.layout(20 * 8, 2 * 16, 8, 16, 0, 0); // two rows
    EXPECT_EQ(s.term.rows(), 2);
    EXPECT_EQ(s.term.top(), 1);
    EXPECT_EQ(s.cursor().second, 0); // clamped onto the screen
    s.out("X");
    EXPECT_EQ(s.rows_text(), "two  X|three");

    // The cursor on an empty line below the output counts as used: later output
    // never overwrites the last line.
    screen t(20, 10);
    t.out("a\nb\nc\n\n");
    EXPECT_EQ(t.cursor(), std::make_pair(0, 4));
    t.term.layout(20 * 8, 3 * 16, 8, 16, 0, 0);
    t.out("d");
    EXPECT_EQ(t.rows_text(), "c||d");
    EXPECT_EQ(t.term.lines()[2].cells[0].character, u'c');

    // Shrinking the columns clamps the cursor inside; growing keeps the lines.
    screen u(20, 3);
    u.out(std::string(19, 'x'));
    u.term.layout(10 * 8, 3 * 16, 8, 16, 0, 0);
    EXPECT_EQ(u.cursor(), std::make_pair(9, 0));
    u.term.layout(40 * 8, 5 * 16, 8, 16, 0, 0);
    EXPECT_EQ(u.term.lines().size(), 5u);
    for (const auto& line : u.term.lines()) EXPECT_GE(line.cells.size(), 40u);
}

TEST(TermEmulator, ClearLeavesAWorkingScreen)
{
    screen s(20, 4);
    for (int i = 0; i < 10; ++i) s.out("row\n");
    s.term.clear();
    EXPECT_EQ(s.term.lines().size(), 4u);
    EXPECT_EQ(s.term.top(), 0);
    EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
    s.out("after\nnext");
    EXPECT_EQ(s.rows_text(), "after|next||");
}

TEST(TermEmulator, CaretFollowsFocusAndTheHideAndShowSequences)
{
    screen s;
    EXPECT_TRUE(s.term.caret_created());
    s.out("ab");
    EXPECT_EQ(s.host.x, 16);
    EXPECT_EQ(s.host.y, 0);
    // h hides and l shows, whatever precedes.
    s.out(esc("[?25h"));
    EXPECT_TRUE(s.term.caret_hidden());
    EXPECT_FALSE(s.term.caret_created());
    s.term.on_focus();
    EXPECT_FALSE(s.term.caret_created());
    s.out(esc("[?25l"));
    EXPECT_FALSE(s.term.caret_hidden());
    EXPECT_TRUE(s.term.caret_created());
    s.term.on_kill_focus();
    EXPECT_FALSE(s.term.caret_created());
    s.host.focus = false;
    s.term.on_focus();
    EXPECT_FALSE(s.term.caret_created());
}

TEST(TermEmulator, ViewingTheScrollBack)
{
    screen s(20, 5);
    for (int i = 0; i < 20; ++i) s.out(std::to_string(i) + "\n");
    ASSERT_EQ(s.term.max_top(), 16);
    s.term.scroll_view(3);
    EXPECT_EQ(s.term.top(), 13);
    EXPECT_FALSE(s.term.caret_created()); // away from the bottom
    s.term.scroll_view(100);
    EXPECT_EQ(s.term.top(), 0);
    s.term.scroll_view(-100);
    EXPECT_EQ(s.term.top(), 16);
    EXPECT_TRUE(s.term.caret_created());
    s.term.scroll_to(4);
    EXPECT_EQ(s.term.top(), 4);
    s.term.scroll_to(17); // past the end: ignored
    s.term.scroll_to(-1);
    EXPECT_EQ(s.term.top(), 4);
    // The next output snaps back to the bottom.
    s.out("x");
    EXPECT_EQ(s.term.top(), 16);
    EXPECT_EQ(s.row(4), "x");
}

TEST(TermEmulator, SelectionAndCopy)
{
    // Cells are 8 x 16; the point (x, y) of column c, row r is (8c + 1, 16r + 1).
    auto at = [](int c, int r) { return std::make_pair(8 * c + 1, 16 * r + 1); };
    screen s(20, 6);
    s.out("hello world\nsecond\n\nfourth\ta|b" + esc("[20G") + "z");
    struct Case {
        std::pair<int, int> from, to;
        std::string text;
    } cases[] = {
        {at(0, 0), at(4, 0), "hello"},
        {at(4, 0), at(0, 0), "hello"},                         // either direction
        {at(6, 0), at(2, 1), "world\r\nsec"},
        {at(6, 0), at(3, 3), "world\r\nsecond\r\n\r\nfour"},  // the empty line stays
        {at(0, 3), at(19, 3), "fourth  a|b        z"},       // empty cells between as blanks
        {at(15, 0), at(19, 0), ""},                            // nothing there
        {{-50, -50}, at(2, 0), "hel"},                         // drags outside clamp
        {at(0, 3), {5000, 5000}, "fourth  a|b        z"},
    };
    for (const Case& c : cases) {
        s.term.select(true, c.from.first, c.from.second);
        s.term.select(false, c.to.first, c.to.second);
        EXPECT_EQ(s.term.selected_text(), c.text);
        s.term.clear_selection();
        EXPECT_EQ(s.term.selected_text(), "");
    }
    // Selected cells are marked; a double-width character copies once.
    screen w(20, 3);
    w.out("\x82\xA0\x82\xA2x");
    w.term.select(true, 1, 1);
    w.term.select(false, 8 * 4 + 1, 1);
    EXPECT_TRUE(w.cell(0, 0).attribute & term_attr_selected);
    EXPECT_EQ(w.term.selected_text(), "\x82\xA0\x82\xA2x");
    w.term.select_all();
    EXPECT_EQ(w.term.selected_text(), "\x82\xA0\x82\xA2x");
}

TEST(TermEmulator, WritesRepaintWithoutLosingTheCursor)
{
    screen s;
    int before = s.host.invalidations;
    s.out("abc");
    EXPECT_GT(s.host.invalidations, before);
    EXPECT_EQ(s.host.x, 24);
}

TEST(CellWidth, Table)
{
    struct Case {
        std::uint32_t cp;
        int width;
    } cases[] = {
        {0, 0},        {0x20, 1},     {0x7E, 1},      {0x7F, -1},     {0x1B, -1},     {0x9F, -1},
        {0xA0, 1},     {0xA1, 2},     {0xA2, 1},      {0xA7, 2},      {0x300, 0},     {0x36F, 0},
        {0x370, 1},    {0x391, 2},    {0x410, 2},     {0x1100, 2},    {0x1160, 0},    {0x200B, 0},
        {0x2500, 2},   {0x3000, 2},   {0x303F, 1},    {0x3042, 2},    {0x3099, 0},    {0x8868, 2},
        {0xAC00, 2},   {0xE000, 2},   {0xFEFF, 0},    {0xFF01, 2},    {0xFF61, 1},    {0xFFE0, 2},
        {0xFFFD, 2},   {0x20000, 2},  {0xE0100, 0},   {0x10FFFD, 2},  {0x10FFFE, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_width(c.cp), c.width) << std::hex << c.cp;
}

TEST(TermPalette, Entries)
{
    EXPECT_EQ(term_palette[1], 0x0000BFu); // red in COLORREF order
    EXPECT_EQ(term_palette[4], 0xBF0000u);
    EXPECT_EQ(term_palette[15], 0xFFFFFFu);
    EXPECT_EQ(term_palette[16], 0x000000u);
    EXPECT_EQ(term_palette[16 + 36 * 5], 0x0000FFu);        // r = 5: 255
    EXPECT_EQ(term_palette[16 + 36 * 1 + 6 * 2 + 3], 0xAF875Fu); // 95, 135, 175
    EXPECT_EQ(term_palette[232], 0x080808u);
    EXPECT_EQ(term_palette[255], 0xEEEEEEu);
    EXPECT_EQ(term_palette[256], term_palette[0]);
    EXPECT_EQ(term_palette[258], term_palette[15]);
}
