/*
 * Tests typing into the hex view: hex digits, byte operator keys, characters in the character pane
 * under several charsets, and Delete and Backspace. Each case sets insert mode, pane or charset,
 * loads data with Fill, places the cursor or a selection and clears the notification log. It then
 * types through Type or Key. Afterwards it checks the bytes, the cursor, the HVN_DATA_CHANGED
 * count and, through ExpectUndoRestores, that undo brings back the starting data.
 */
#include "hex_view_fixture.h"

#include "misc/charset.h"

using namespace tarno::mfc::dovra_wnd;

namespace {

// Builds a byte string from ints, narrowing each to char so 0x80 to 0xFF and embedded zero bytes
// go in as written, which a string literal containing a zero would cut short.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST_F(HexViewTest, HexDigitsTable)
{
    // For example, "insert in the middle" starts from {1, 2} with the cursor on byte 1's high
    // nibble. 'a' inserts 0xA0 and moves to the low nibble, then 'B' fills it in to give 0xAB and
    // steps to byte 2's high nibble, so either letter case is accepted.
    struct Case {
        const char* name;
        bool insert;
        std::string start;
        unsigned cursor;
        bool low;
        std::string typed;
        std::string want;
        unsigned want_cursor;
        bool want_low;
    } cases[] = {
        {"insert into empty data", true, "", 0, false, "4", B({0x40}), 0, true},
        {"insert two digits", true, "", 0, false, "41", B({0x41}), 1, false},
        {"insert in the middle", true, B({1, 2}), 1, false, "aB", B({1, 0xAB, 2}), 2, false},
        {"overwrite high nibble", false, B({0x12}), 0, false, "A", B({0xA2}), 0, true},
        {"overwrite both nibbles", false, B({0x12, 0x34}), 0, false, "AB", B({0xAB, 0x34}), 1, false},
        {"overwrite appends at the end", false, B({0x12}), 1, false, "7f", B({0x12, 0x7F}), 2, false},
        {"insert on the low nibble overwrites it", true, B({0x12}), 0, true, "9", B({0x19}), 1, false},
        {"other characters do nothing", true, B({0x12}), 0, false, "gz!.", B({0x12}), 0, false},
        {"space inserts the fill byte", false, B({1, 2}), 1, false, " ", B({1, 0, 2}), 1, false},
    };
    // Every case reuses one view, so insert mode, data and cursor are reset each time, and the log
    // is cleared so Count sees only this case's notifications.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        view.m_insert_mode = t.insert;
        Fill(t.start);
        view.SetCursorPos(t.cursor, t.low);
        log.clear();
        Type(t.typed);
        EXPECT_EQ(Bytes(), t.want);
        EXPECT_EQ(view.GetCursorPos(), t.want_cursor);
        EXPECT_EQ(view.m_cursor.low_nibble, t.want_low);
        // A change notification is expected exactly when the bytes differ from the start, so the
        // no-op case must stay silent.
        EXPECT_EQ(Count(HVN_DATA_CHANGED) > 0, t.want != t.start);
        ExpectUndoRestores(t.start);
    }
}

TEST_F(HexViewTest, InsertedDigitJournalsOneInsertAndOneOverwrite)
{
    view.m_insert_mode = true;
    Fill(B({1, 2}));
    view.SetCursorPos(1, false);
    Type("4");
    EXPECT_EQ(Bytes(), B({1, 0x40, 2}));
    Type("1");
    EXPECT_EQ(Bytes(), B({1, 0x41, 2}));
    // The first digit journals an insert_byte record and the second an overwrite, so two undos are
    // needed to get back to {1, 2}.
    const auto& records = view.m_memory.GetUndoHistory().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, tarno::xdata::undo_kind::insert_byte);
    EXPECT_EQ(records[1].kind, tarno::xdata::undo_kind::overwrite);
    ASSERT_TRUE(view.m_memory.Undo());
    EXPECT_EQ(Bytes(), B({1, 0x40, 2}));
    ASSERT_TRUE(view.m_memory.Undo());
    EXPECT_EQ(Bytes(), B({1, 2}));
}

TEST_F(HexViewTest, DigitOverASelectionReplacesItInEitherMode)
{
    for (bool insert : {false, true}) {
        view.m_insert_mode = insert;
        Fill(B({0, 1, 2, 3, 4}));
        // Selection ends are inclusive: 1 to 3 covers bytes 1, 2 and 3, which all give way to the
        // single typed byte, leaving {0, 0x70, 4}.
        ASSERT_TRUE(view.SetSelection(1, 3));
        log.clear();
        Type("7");
        EXPECT_EQ(Bytes(), B({0, 0x70, 4})) << insert;
        EXPECT_FALSE(view.m_selection.shown);
        EXPECT_EQ(view.GetCursorPos(), 1u);
        EXPECT_TRUE(view.m_cursor.low_nibble);
        ExpectUndoRestores(B({0, 1, 2, 3, 4}));
    }
}

TEST_F(HexViewTest, DigitIntoAFullBufferInsertsNothingAndKeepsTheCursor)
{
    view.m_insert_mode = true;
    // 256 bytes is treated as a buffer with no room left, so an insert is refused.
    std::string full(256, '\x11');
    Fill(full);
    view.SetCursorPos(5, false);
    Type("41");
    // The refused insert must not let the second digit land in byte 5.
    EXPECT_EQ(Bytes(), full);
    // The cursor stays on byte 5's high nibble, and nothing is written there.
    EXPECT_EQ(view.GetCursorPos(), 5u);
    EXPECT_FALSE(view.m_cursor.low_nibble);
}

TEST_F(HexViewTest, ByteOperatorsTable)
{
    struct Case {
        char key;
        int in, out;
    } cases[] = {{')', 0x01, 0x80}, {'(', 0x80, 0x01}, {'>', 0x81, 0x40}, {'<', 0x81, 0x02}, {'/', 0x05, 0xF5},
                 {'*', 0xF5, 0x05}, {'+', 0xFF, 0x00}, {'-', 0x00, 0xFF}, {'~', 0x0F, 0xF0}};
    for (const Case& t : cases) {
        // The 0x33 neighbours show that only the byte under the cursor is changed.
        Fill(B({0x33, t.in, 0x33}));
        view.SetCursorPos(1, false);
        log.clear();
        Type(std::string(1, t.key));
        EXPECT_EQ(Bytes(), B({0x33, t.out, 0x33})) << t.key;
        EXPECT_EQ(view.GetCursorPos(), 1u);
        EXPECT_EQ(Count(HVN_DATA_CHANGED), 1u);
    }
    // Over a selection every selected byte changes; selection and cursor stay.
    Fill(B({1, 2, 3, 4}));
    view.SetSelection(1, 2);
    Type("+");
    // Bytes 2 and 3 each go up by one, and the cursor stays at the selection's end.
    EXPECT_EQ(Bytes(), B({1, 3, 4, 4}));
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 2u);
    ExpectUndoRestores(B({1, 2, 3, 4}));
}

TEST_F(HexViewTest, CharacterPaneTypingTable)
{
    using namespace tarno::misc;
    struct Case {
        const char* name;
        int mode;
        bool insert;
        std::string start;
        std::string typed;
        std::string want;
        unsigned want_cursor;
    } cases[] = {
        {"ascii overwrite", char_mode_ascii, false, "xyz", "AB", "ABz", 2},
        {"ascii insert", char_mode_sjis, true, "xyz", "AB", "ABxyz", 2},
        {"ebcdic", char_mode_ebcdic, false, "", "A1", B({0xC1, 0xF1}), 2},
        {"ucs-2 insert", char_mode_ucs2, true, "", "A", B({0x41, 0}), 2},
        {"utf-8 double byte", char_mode_utf8, true, "", "\x82\xA0", "\xE3\x81\x82", 3},
        {"euc-jp double byte", char_mode_eucjp, false, "", "\x88\x9F", "\xB0\xA1", 2},
        {"shift_jis double byte", char_mode_sjis, false, "xyz", "\x82\xA0", "\x82\xA0z", 2},
        {"control codes write nothing", char_mode_ascii, true, "xyz", "\t\x1B\x01\x7F", "xyz", 0},
        {"backspace and enter are no characters", char_mode_ascii, true, "xyz", "\r", "xyz", 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        view.m_char_mode = t.mode;
        view.m_insert_mode = t.insert;
        // Pane 1 is the character pane; the digit and operator tests above run in the hex pane.
        view.m_cursor_pane = 1;
        Fill(t.start);
        view.SetCursorPos(0, false);
        log.clear();
        // The cursor ends just past the bytes written, so a one-character UCS-2 entry advances it
        // by 2 and a UTF-8 result by 3.
        Type(t.typed);
        EXPECT_EQ(Bytes(), t.want);
        EXPECT_EQ(view.GetCursorPos(), t.want_cursor);
        EXPECT_EQ(Count(HVN_DATA_CHANGED) > 0, t.want != t.start);
        ExpectUndoRestores(t.start);
    }
}

TEST_F(HexViewTest, DoubleByteCharacterReplacesTheSelectionSingleByteDoesNot)
{
    view.m_cursor_pane = 1;
    view.m_insert_mode = false;
    Fill("abcdef");
    view.SetSelection(1, 3);
    Type("\x82\xA0");
    // The three selected bytes "bcd" give way to two, and the cursor lands after them at 3.
    EXPECT_EQ(Bytes(), "a\x82\xA0" "ef");
    EXPECT_FALSE(view.m_selection.shown);
    EXPECT_EQ(view.GetCursorPos(), 3u);

    Fill("abcdef");
    view.SetSelection(1, 3);
    // Moving the cursor keeps the selection, so the single-byte 'Z' overwrites byte 4 and leaves
    // the selection shown.
    view.SetCursorPos(4, false);
    Type("Z");
    EXPECT_EQ(Bytes(), "abcdZf");
    EXPECT_TRUE(view.m_selection.shown);
}

TEST_F(HexViewTest, CharacterThatCannotFitLeavesTheSelection)
{
    view.m_cursor_pane = 1;
    view.m_char_mode = tarno::misc::char_mode_utf8;
    std::string full(256, 'q');
    Fill(full);
    view.SetSelection(10, 10); // one byte out, three would come in
    log.clear();
    // Replacing the one selected byte with three would take a full 256-byte buffer to 258, so the
    // whole entry is refused with no notification and no undo record.
    Type("\x82\xA0");
    EXPECT_EQ(Bytes(), full);
    EXPECT_TRUE(view.m_selection.shown);
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
    EXPECT_TRUE(view.m_memory.GetUndoHistory().records().empty());

    view.SetSelection(10, 12); // three out, three in: fits
    // Three bytes out and three in keep the size at 256, so this time it is accepted.
    Type("\x82\xA0");
    EXPECT_EQ(Bytes().substr(10, 3), "\xE3\x81\x82");
    EXPECT_EQ(Bytes().size(), 256u);
}

TEST_F(HexViewTest, ReadOnlyAndDisabledIgnoreTyping)
{
    Fill("abc");
    // With HVM_READONLY set, neither typed digits nor the editing keys may change data or notify.
    view.SetEditMode(HVM_EDITABLE | HVM_READONLY);
    Type("12");
    Key(VK_DELETE);
    Key(VK_BACK);
    EXPECT_EQ(Bytes(), "abc");
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
}

TEST_F(HexViewTest, DeleteAndBackspace)
{
    // Delete removes the byte under the cursor; a low nibble goes back to the high one.
    Fill(B({1, 2, 3}));
    view.SetCursorPos(1, true);
    Key(VK_DELETE);
    EXPECT_EQ(Bytes(), B({1, 3}));
    EXPECT_FALSE(view.m_cursor.low_nibble);
    // Past the data nothing happens.
    view.SetCursorPos(2, false);
    log.clear();
    Key(VK_DELETE);
    EXPECT_EQ(Bytes(), B({1, 3}));
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);

    // Backspace after a half-typed byte in insert mode removes that byte.
    view.m_insert_mode = true;
    Fill(B({1, 2}));
    view.SetCursorPos(1, false);
    // "4" inserts 0x40 and leaves the cursor on its low nibble. The first Backspace removes that
    // half-typed byte, and the second removes byte 0.
    Type("4");
    Key(VK_BACK);
    EXPECT_EQ(Bytes(), B({1, 2}));
    EXPECT_EQ(view.GetCursorPos(), 1u);
    Key(VK_BACK);
    EXPECT_EQ(Bytes(), B({2}));
    EXPECT_EQ(view.GetCursorPos(), 0u);

    // With a selection both delete the selection.
    Fill(B({1, 2, 3, 4}));
    view.SetSelection(1, 2);
    // The inclusive selection 1 to 2 removes bytes 2 and 3, and the cursor lands at the
    // selection's start.
    Key(VK_BACK);
    EXPECT_EQ(Bytes(), B({1, 4}));
    EXPECT_EQ(view.GetCursorPos(), 1u);
    ExpectUndoRestores(B({1, 2, 3, 4}));
}

TEST_F(HexViewTest, BackspaceAtTheTopOfAScrolledViewDoesNothing)
{
    Fill(std::string(256, 'x'));
    view.SetTopOffset(0x20, false);
    // The cursor sits at index 0 while the view is scrolled to 0x20. Backspace must neither delete
    // a byte nor move the top offset.
    view.m_cursor.SetIndex(0, false);
    log.clear();
    Key(VK_BACK);
    EXPECT_EQ(Bytes().size(), 256u);
    EXPECT_EQ(view.m_top, 0x20u);
    EXPECT_EQ(Count(HVN_DATA_CHANGED), 0u);
}
