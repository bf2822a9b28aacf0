// The view's tools driven through the real frame: each command by its id (and
// keys through the accelerator tables in the routing test), its modal dialog
// answered inside its loop, and the data, selection, cursor, marks, clipboard,
// reports and settings read back.
#include "app/child_view.h"
#include "app/tools/dlg_dovra_info.h"
#include "app/tools/report_text.h"
#include "misc/crc_presets.h"

#include "app_test_util.h"
#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::read_file;
using testing_support::write_file;
using namespace tarno::mfc::dovra_wnd;

namespace {

// Sizes the buffer from the reported length plus the terminator, then trims it to what
// GetWindowTextA actually copied. This drops the terminator and any extra length that was
// reported.
std::string item_text(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    std::string text(GetWindowTextLengthA(item) + 1, '\0');
    text.resize(GetWindowTextA(item, &text[0], static_cast<int>(text.size())));
    return text;
}

// The same read as item_text, but for a window's own caption.
std::string window_text(HWND window)
{
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], static_cast<int>(text.size())));
    return text;
}

// Synchronous presses, so a step can look at the dialog afterwards.
void push(HWND dialog, int id)
{
    // Sends the click notification straight to the dialog, so the dialog's handler runs even if
    // the button is disabled or hidden.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
// BM_CLICK lets the button handle the click itself, so a radio button or check box changes its
// state before the dialog is notified.
void click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
void set_text(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
// The set-selection messages do not notify the parent, so the notification (change or
// double-click) is sent by hand after the index is set. The class name decides between combo-box
// and list-box messages.
void choose(HWND dialog, int id, int index, UINT code)
{
    HWND control = GetDlgItem(dialog, id);
    char cls[16] = {};
    GetClassNameA(control, cls, sizeof cls);
    SendMessageA(control, lstrcmpiA(cls, "ComboBox") == 0 ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

class ToolTest : public MainFrameTest {
protected:
    // Steps left over from a failed test are dropped here, so they cannot answer a dialog opened
    // by the next test.
    void TearDown() override
    {
        dialog_script::pending_and_clear();
        MainFrameTest::TearDown();
    }
    // The only queued answer is for the read-only question; answering no opens the file editable.
    void open_bytes(const std::string& bytes)
    {
        path = dir.file("data.bin");
        write_file(path, bytes);
        answers = {dovra::answer_no /* read-only? */};
        open({"-noauto", path});
    }
    // Byte i holds i modulo 256, so every offset in the buffer can be told from its byte value.
    static std::string counting(size_t n)
    {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += static_cast<char>(i);
        return s;
    }
    // Runs the command; every queued dialog step must have run.
    void run(UINT id)
    {
        // SendMessage returns only after any modal dialog the command opened has closed, so the
        // queued steps have all run inside this call. A leftover step means its dialog never
        // opened.
        frame->SendMessage(WM_COMMAND, id);
        EXPECT_EQ(dialog_script::pending_and_clear(), 0u) << "a dialog did not open for " << id;
    }
    // The message takes the first offset and a length, not an end.
    void select(unsigned first, unsigned length) { view().SendMessage(WM_VIEW_SELECT, first, length); }
    void no_selection()
    {
        // Clears only the shown flag; the selection's start and end keep their old values.
        view().m_selection.shown = false;
    }
    std::string data() const
    {
        // Reads the view's data as it is now, after any edits, not the file on disk.
        const tarno::xdata::XDtBase& d = *frame->m_wndView.m_data;
        return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize());
    }
    int setting(const char* key) { return tarno::registory::settings_lookup(key).GetInt(); }
    // An address as the dialogs show it: "0x" and the view's address digits.
    std::string shown_address(unsigned value)
    {
        char text[16];
        // Pads in lower-case hex to the view's address width, so the expected text follows
        // whatever width the view chose for this data.
        std::snprintf(text, sizeof text, "0x%0*x", view().m_address_digits, value);
        return text;
    }
    std::string path;
};

} // namespace

// ---------------------------------------------------------------- fill and select

TEST_F(ToolTest, FillInsertsWithoutASelectionAndReplacesTheSelectedBytes)
{
    // Without a selection the default range 0..FF inserts 0x100 bytes at offset 0, pushing the
    // 0x40 original bytes up to 0x100.
    const std::string original = counting(0x40);
    open_bytes(original);
    // Defaults: 0..FF, fixed zero: 256 zero bytes at 0, the data moves up.
    dialog_script::queue([this](HWND d) {
        EXPECT_EQ(item_text(d, IDC_FILL_START), shown_address(0));
        EXPECT_EQ(item_text(d, IDC_FILL_END), shown_address(0xFF));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_FILL_BYTE)));
        push(d, IDOK);
    });
    run(ID_TOOL_FILL);
    EXPECT_EQ(data(), std::string(256, '\0') + original);
    EXPECT_EQ(view().GetCursorPos(), 0u);

    // Bytes 0x110..0x11F selected, counting up from FE: replaced in place.
    select(0x110, 0x10);
    // The dialog's range is taken from the selection. Counting up from FE wraps after FF, so the
    // bytes are FE, FF, 00, 01 and so on, as the char cast in the expected data shows.
    dialog_script::queue([this](HWND d) {
        EXPECT_EQ(item_text(d, IDC_FILL_START), shown_address(0x110));
        EXPECT_EQ(item_text(d, IDC_FILL_END), shown_address(0x11F));
        click(d, IDC_FILL_INCREMENT);
        set_text(d, IDC_FILL_BYTE, "FE");
        push(d, IDOK);
    });
    run(ID_TOOL_FILL);
    std::string want = std::string(256, '\0') + original;
    for (int i = 0; i < 16; ++i)
        want[0x110 + i] = static_cast<char>(0xFE + i);
    EXPECT_EQ(data(), want);
    EXPECT_FALSE(view().m_selection.shown);
    EXPECT_EQ(view().GetCursorPos(), 0x110u);
    // These four settings are the dialog's stored choices; FillType reads 2 after the increment
    // button was picked.
    EXPECT_EQ(setting("FillStartAddress"), 0x110);
    EXPECT_EQ(setting("FillEndAddress"), 0x11F);
    EXPECT_EQ(setting("FillData"), 0xFE);
    EXPECT_EQ(setting("FillType"), 2);

    // The user moves the range away from the selection: the range's own bytes
    // are replaced, nothing between moves.
    select(0x120, 0x10);
    // The typed numbers are read as hex. The range 4..7 counting down from 01 gives 01, 00, FF,
    // FE. No message is shown, even though the selection at 0x120 was not used.
    dialog_script::queue([](HWND d) {
        set_text(d, IDC_FILL_START, "4");
        set_text(d, IDC_FILL_END, "7");
        click(d, IDC_FILL_DECREMENT);
        set_text(d, IDC_FILL_BYTE, "01");
        push(d, IDOK);
    });
    run(ID_TOOL_FILL);
    std::string before_last_fill = want;
    want.replace(4, 4, "\x01\x00\xFF\xFE", 4);
    EXPECT_EQ(data(), want);
    // An empty list means the fill raised no message box.
    EXPECT_TRUE(prompt->shown.empty());

    // One Undo takes back one fill (its delete and insert together), one Redo
    // brings it back.
    run(ID_EDIT_UNDO);
    // A single Undo restores the data as it was before this last fill, so the fill's delete and
    // insert count as one step.
    EXPECT_EQ(data(), before_last_fill);
    run(ID_EDIT_REDO);
    EXPECT_EQ(data(), want);
}

TEST_F(ToolTest, FillRefusesBackwardsAndOversizedRangesWithoutChangingAnything)
{
    open_bytes(counting(0x20));
    const std::string original = data();
    // Backwards: the message, and the dialog stays open until cancelled.
    dialog_script::queue([this](HWND d) {
        set_text(d, IDC_FILL_START, "10");
        set_text(d, IDC_FILL_END, "f");
        push(d, IDOK);
        // The refusal keeps the dialog open, so this step can go on working in it.
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_BAD_RANGE});
        // Random bytes: the byte field is off, its value stays.
        click(d, IDC_FILL_RANDOM);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_FILL_BYTE)));
        click(d, IDC_FILL_FIXED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_FILL_BYTE)));
        push(d, IDCANCEL);
    });
    run(ID_TOOL_FILL);
    EXPECT_EQ(data(), original);
    // Still the first-start default of 255, so the refused OK and the Cancel stored nothing.
    EXPECT_EQ(setting("FillEndAddress"), 255); // Cancel stores nothing

    // 0..FFFFFFFF is 2^32 bytes, not none; a selected range that cannot be
    // replaced within the capacity is refused before its bytes are deleted.
    struct {
        unsigned select_first, select_length;
        const char* start;
        const char* end;
    } cases[] = {
        {0, 0, "0", "FFFFFFFF"},
        {0x10, 4, "0x10", "0x10+100000"},
    };
    for (const auto& c : cases) {
        prompt->shown.clear();
        if (c.select_length)
            select(c.select_first, c.select_length);
        else
            no_selection();
        const char* start = c.start;
        const char* end = c.end;
        // Copies the two pointers into the step, which runs later inside run().
        dialog_script::queue([start, end](HWND d) {
            set_text(d, IDC_FILL_START, start);
            set_text(d, IDC_FILL_END, end);
            push(d, IDOK);
        });
        run(ID_TOOL_FILL);
        EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_BAD_RANGE}) << c.end;
        EXPECT_EQ(data(), original) << c.end;
        // Nothing was deleted, so the view is not marked modified; the second case also keeps its
        // selection, as checked next.
        EXPECT_FALSE(view().IsModified()) << c.end;
        EXPECT_EQ(view().m_selection.shown, c.select_length != 0) << c.end;
    }
}

TEST_F(ToolTest, SelectRangeClampsTheEndAndRefusesAStartPastTheData)
{
    open_bytes(counting(0x100));
    // The dialog starts from the cursor, which is 0 after opening.
    dialog_script::queue([this](HWND d) {
        EXPECT_EQ(item_text(d, IDC_SELECT_START), shown_address(0));
        set_text(d, IDC_SELECT_START, "0x10");
        // An end past the data is cut to the last byte, 0xFF, and the cursor goes to that end.
        set_text(d, IDC_SELECT_END, "0xFFFFFFFF");
        push(d, IDOK);
    });
    run(ID_SELECT_RANGE);
    ASSERT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 0x10u);
    EXPECT_EQ(view().m_selection.Last(), 0xFFu);
    EXPECT_EQ(view().GetCursorPos(), 0xFFu);

    dialog_script::queue([this](HWND d) {
        // The dialog opens with the current selection's ends.
        EXPECT_EQ(item_text(d, IDC_SELECT_START), shown_address(0x10));
        EXPECT_EQ(item_text(d, IDC_SELECT_END), shown_address(0xFF));
        // A start of 0x100 equals the data size, so it lies past the data and is refused, leaving
        // the old selection as it was.
        set_text(d, IDC_SELECT_START, "100");
        set_text(d, IDC_SELECT_END, "100");
        push(d, IDOK);
    });
    run(ID_SELECT_RANGE);
    EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_BAD_RANGE});
    EXPECT_EQ(view().m_selection.First(), 0x10u);
    EXPECT_EQ(view().m_selection.Last(), 0xFFu);
}

// ---------------------------------------------------------------- reports

TEST_F(ToolTest, ReportsShowTheirTextAndReadOnlyBytesInsideTheData)
{
    open_bytes(std::string("\x01\x02\x03\x04\x41\x42\x00\x43", 8));
    std::string shown, caption;
    // Keeps the body text and caption of whichever report opens, then closes it with OK.
    auto read_report = [&](HWND d) {
        shown = item_text(d, IDC_INFO_TEXT);
        caption = window_text(d);
        push(d, IDOK);
    };
    select(0, 4);
    dialog_script::queue(read_report);
    run(ID_TOOL_SUM_HASH);
    std::vector<std::string> templates;
    for (unsigned id = IDS_SUM_RANGE; id <= IDS_SUM_LAST; ++id)
        templates.push_back(load_string(id));
    dovra::report_place place;
    place.last = 3;
    place.address_digits = view().m_address_digits;
    const unsigned char four[] = {1, 2, 3, 4};
    // The shown text must equal EditText applied to a report built from the same bytes, range and
    // templates, so the dialog adds nothing of its own.
    EXPECT_EQ(shown, dovra::CDlgDovraInfo::EditText(dovra::sum_hash_report(four, 4, place, templates)));
    // 0x604 equals the sum of the little-endian 16-bit words 0x0201 and 0x0403.
    EXPECT_NE(shown.find("\tSUM(L): 00000604(H)"), std::string::npos);
    EXPECT_NE(shown.find("\r\n"), std::string::npos);
    EXPECT_EQ(caption, sjis("サム/ハッシュ値の計算"));

    // A selection record reaching past the data (Ctrl+End on a shorter page) is
    // read only up to the data's end.
    view().m_selection.start = 4;
    view().m_selection.end = 0x30;
    view().m_selection.shown = true;
    dialog_script::queue(read_report);
    run(ID_TOOL_SUM_HASH);
    // The record runs from 4 to 0x30 on 8 bytes of data, so only bytes 4..7 are used: size 4,
    // shown from 4 to 7.
    EXPECT_NE(shown.find("[" + shown_address(4).substr(2) + " - " + shown_address(7).substr(2) + "](+0), " +
                         sjis("サイズ: 4(H), 4(D)")),
              std::string::npos)
        << shown;
    run(ID_CHAR_COPY);
    // Bytes 4..7 are 41 42 00 43, and the copied text stops at the zero byte, giving "AB".
    EXPECT_EQ(clipboard_text(view().m_hWnd), "AB");

    // Numeric analysis on the last byte without a selection: 8-bit lines only.
    no_selection();
    view().SetCursorPos(7, false);
    dialog_script::queue(read_report);
    run(ID_TOOL_NUMERIC);
    // The last byte is 0x43, which is 67 both signed and unsigned, and a single byte only fills
    // the 8-bit lines.
    EXPECT_EQ(shown, sjis("アドレス: 0:") + shown_address(7).substr(2) + "(+0)\r\n\r\n\t8bit: 43(H)\r\n\t8bit: 67(D)\r\n\t8bit: 67(UD)\r\n\r\n");
    EXPECT_EQ(caption, sjis("数値解析"));
    // With the cursor past the data the command is disabled and does nothing.
    view().SetCursorPos(9, false);
    frame->SendMessage(WM_COMMAND, ID_TOOL_NUMERIC);
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_F(ToolTest, AboutShowsTheKindOfTheLastLoad)
{
    std::string text_path = dir.file("numbers.txt");
    write_file(text_path, "0x41, 0x42\r\n");
    open({});
    // The two numbers in the text load as two bytes, so the report shows size 2 and the
    // numeric-text kind.
    ASSERT_TRUE(view().OpenDataFile(text_path.c_str(), false, false, dovra::file_kind_numeric_text));
    std::string shown;
    dialog_script::queue([&](HWND d) {
        shown = item_text(d, IDC_ABOUT_FILE);
        push(d, IDOK);
    });
    run(ID_APP_ABOUT);
    EXPECT_EQ(shown, sjis(("タイトル : " + text_path + "\r\nサイズ : 2(H) 2(D)\r\n種類 : 数値テキストのファイル\r\n").c_str()));
}

// ---------------------------------------------------------------- CRC

TEST_F(ToolTest, CrcToolPrintsEachPresetsCheckValueAndKeepsThePresetForTheProcess)
{
    open_bytes("123456789");
    // Selected from the top down, and the record reaching past the data: the
    // nine bytes inside it are the ones computed.
    view().m_selection.start = 0x30;
    view().m_selection.end = 0;
    view().m_selection.shown = true;
    std::string output;
    dialog_script::queue([&](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_CRC_TYPE, CB_GETCOUNT, 0, 0), 9);
        // Each preset is chosen and computed in turn; the expected values below are the standard
        // check values of those presets for "123456789".
        for (int i = 0; i < 9; ++i) {
            choose(d, IDC_CRC_TYPE, i, CBN_SELCHANGE);
            push(d, IDC_CRC_CALC);
        }
        choose(d, IDC_CRC_TYPE, 0, CBN_SELCHANGE);
        EXPECT_EQ(item_text(d, IDC_CRC_POLYNOMIAL), "0x07");
        // A custom 12-bit width with polynomial 0x80F computes. Width 0 and a 9-bit polynomial for
        // 8 bits each add an error text instead of a result.
        set_text(d, IDC_CRC_BITS, "12");
        set_text(d, IDC_CRC_POLYNOMIAL, "80F");
        push(d, IDC_CRC_CALC);
        set_text(d, IDC_CRC_BITS, "0");
        push(d, IDC_CRC_CALC);
        set_text(d, IDC_CRC_BITS, "8");
        set_text(d, IDC_CRC_POLYNOMIAL, "1FF");
        push(d, IDC_CRC_CALC);
        output = testing_support::terminal_text(d, IDC_CRC_OUTPUT);
        char class_name[64] = {};
        GetClassNameA(GetDlgItem(d, IDC_CRC_OUTPUT), class_name, sizeof class_name);
        EXPECT_STREQ(class_name, "term#Control");
        EXPECT_EQ(window_text(GetDlgItem(d, IDC_CRC_OUTPUT)), "Term");
        // Picks preset 7 just before closing, so the next opening shows whether the choice is
        // kept.
        choose(d, IDC_CRC_TYPE, 7, CBN_SELCHANGE);
        push(d, IDCANCEL); // Escape: no OK button
    });
    run(ID_TOOL_CRC);
    const char* crcs[] = {"0xf4",   "0xbb3d", "0x6f91",     "0x29b1",    "0x0c73",
                          "0xb4c8", "0x4b37", "0xcbf43926", "0xe3069283"};
    size_t at = 0;
    for (const char* crc : crcs) {
        at = output.find(std::string("CRC = ") + crc + "\r\n\r\n", at);
        ASSERT_NE(at, std::string::npos) << crc << "\n" << output;
    }
    EXPECT_NE(output.find("Bits = 12\r\nTruncated Polynomial = 0x80f\r\nInitial Remainder = 0x000\r\n"
                          "Final Xor Value = 0x000\r\nReflect Input = No\r\nReflect Remainder = No\r\n"
                          "Direct = Yes\r\nCRC = 0x"),
              std::string::npos)
        << output;
    // A copy ends at the last character shown.
    std::string errors = "Invalid Bits, It must be between 1 to 32.\r\n\r\nInvalid Truncated Polynominal.";
    // The min keeps substr in range when the output is shorter than the expected error text.
    EXPECT_EQ(output.substr(output.size() - std::min(output.size(), errors.size())), errors) << output;

    int preset = -1;
    dialog_script::queue([&](HWND d) {
        // The reopened dialog shows preset 7, with its polynomial and an empty output.
        preset = static_cast<int>(SendDlgItemMessageA(d, IDC_CRC_TYPE, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(item_text(d, IDC_CRC_POLYNOMIAL), "0x04c11db7") ;
        EXPECT_EQ(testing_support::terminal_text(d, IDC_CRC_OUTPUT), "");
        SendMessageA(d, WM_CLOSE, 0, 0);
    });
    run(ID_TOOL_CRC);
    EXPECT_EQ(preset, 7);
}

// ---------------------------------------------------------------- marks

TEST_F(ToolTest, MarksDialogReplacesMarksOnOkSavesOpensAndKeepsThemOnCancel)
{
    open_bytes(counting(0x80));
    select(0x10, 0x10);
    // Running the quick mark twice on the same range still leaves one mark.
    run(ID_MARK_QUICK);
    EXPECT_FALSE(view().m_selection.shown); // marking removes the selection
    select(0x10, 0x10);
    run(ID_MARK_QUICK); // the same range again: still one mark
    EXPECT_EQ(view().CountHighlights(HIGHLIGHT_USER_MARK), 1u);

    std::string marks_path = dir.file("marks.csv");
    std::string next_path;
    // Stands in for the path prompt, returning whatever path the step last set, so Save and Open
    // use no file dialog.
    view().m_ask_marks_path = [&](bool, std::string& p) {
        p = next_path;
        return true;
    };
    // Save writes the rows; a full disk reports the failure.
    dialog_script::queue([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_MARK_LIST);
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
        // Add puts a new row in the list only; the view's marks stay at one because of the Cancel
        // below.
        push(d, IDC_MARK_ADD);
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
        next_path = marks_path;
        push(d, IDC_MARK_SAVE);
        // A path the save cannot write to; the test expects one save-failed message.
        next_path = "Z:\\dev\\full";
        push(d, IDC_MARK_SAVE);
        push(d, IDCANCEL);
    });
    run(ID_MARK_DIALOG);
    EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_SAVE_FAILED});
    COLORREF back = static_cast<COLORREF>(setting("MarkBack"));
    char back_text[16];
    std::snprintf(back_text, sizeof back_text, "0x%lx", static_cast<unsigned long>(back));
    // One row per list entry: start, end, 0xff and the MarkBack colour in hex. The added row has 0
    // as both ends.
    EXPECT_EQ(read_file(marks_path), std::string("0x10,0x1f,0xff,") + back_text + "\r\n0x0,0x0,0xff," + back_text + "\r\n");
    EXPECT_EQ(view().CountHighlights(HIGHLIGHT_USER_MARK), 1u); // Cancel kept the marks

    // Open appends the well-formed rows; OK replaces every mark, ends swapped.
    write_file(marks_path, "0x40,0x4F,0xff,0xffffff\r\n10,zz,1,2\r\n0x70,0x60,0x1,0x2\r\n");
    prompt->shown.clear();
    dialog_script::queue([&](HWND d) {
        next_path = marks_path;
        push(d, IDC_MARK_OPEN);
        next_path = dir.file("missing.csv");
        // A file that does not exist is reported as a load failure and adds nothing.
        push(d, IDC_MARK_OPEN);
        HWND list = GetDlgItem(d, IDC_MARK_LIST);
        // Three rows: the quick mark plus the two good rows from the file.
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
        // Delete the first row (the quick mark).
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED;
        item.state = 0;
        // Item -1 applies the cleared state to every row, so only row 0 is selected when Delete
        // runs.
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        item.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        push(d, IDC_MARK_DELETE);
        // OK replaces all of the view's marks with the list, so the deleted quick mark is gone.
        push(d, IDOK);
    });
    run(ID_MARK_DIALOG);
    EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_LOAD_FAILED});
    std::vector<std::pair<unsigned, unsigned>> marks;
    for (const highlight_range* h : view().m_highlights)
        if (h->kind == HIGHLIGHT_USER_MARK)
            marks.push_back({h->start, h->end});
    EXPECT_EQ(marks, (std::vector<std::pair<unsigned, unsigned>>{{0x40, 0x4F}, {0x60, 0x70}}));
}

TEST_F(ToolTest, NextAndPreviousMarkVisitRangesAndCtrlF2SelectsTheOneUnderTheCursor)
{
    open_bytes(counting(0x80));
    view().AddMark(0x10, 0x1F, 0xFF, 0xFFFFFF, false);
    view().AddMark(0x40, 0x4F, 0xFF, 0xFFFFFF, false);
    no_selection();
    view().SetCursorPos(0x20, false);
    run(ID_MARK_NEXT);
    EXPECT_EQ(view().GetCursorPos(), 0x40u);
    // The jump saves the cursor it left, 0x20, in the history.
    EXPECT_EQ(view().m_jump_history, std::vector<unsigned>{0x20});
    run(ID_MARK_NEXT);
    // No mark starts past 0x40, so the search reports not found and the cursor stays.
    EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_NOT_FOUND});
    EXPECT_EQ(view().GetCursorPos(), 0x40u);
    view().SetCursorPos(0x20, false);
    run(ID_MARK_PREVIOUS);
    // Moving back from 0x20 lands on 0x10, the start of the earlier mark.
    EXPECT_EQ(view().GetCursorPos(), 0x10u);

    // Ctrl+F2 inside the mark: the mark becomes the selection, cursor on its end.
    view().SetCursorPos(0x45, false);
    run(ID_MARK_SELECT_AT_CURSOR);
    ASSERT_TRUE(view().m_selection.shown);
    EXPECT_EQ(view().m_selection.First(), 0x40u);
    EXPECT_EQ(view().m_selection.Last(), 0x4Fu);
    EXPECT_EQ(view().GetCursorPos(), 0x4Fu);
    // Loaded ranges (and compare differences) are visited too.
    auto* loaded = new highlight_range;
    // The range is built by hand as 0x60..0x67, a loaded range rather than a user mark.
    loaded->start = loaded->end = loaded->previous_end = 0x60;
    loaded->end = 0x67;
    loaded->owned = loaded->shown = true;
    loaded->kind = HIGHLIGHT_LOADED_RANGE;
    view().m_highlights.push_back(loaded);
    no_selection();
    view().SetCursorPos(0x50, false);
    run(ID_MARK_NEXT);
    // The next-mark search also stops at loaded ranges.
    EXPECT_EQ(view().GetCursorPos(), 0x60u);
    view().SetCursorPos(0x63, false);
    run(ID_MARK_SELECT_AT_CURSOR);
    EXPECT_EQ(view().m_selection.First(), 0x60u);
    EXPECT_EQ(view().m_selection.Last(), 0x67u);

    // With a selection none of the three moves anything.
    for (UINT id : {ID_MARK_NEXT, ID_MARK_PREVIOUS, ID_MARK_SELECT_AT_CURSOR}) {
        view().SetCursorPos(0x30, false);
        // A shown selection makes all three commands do nothing, so the cursor and the selection
        // both stay at 0x30.
        view().m_selection.start = 0x30;
        view().m_selection.end = 0x31;
        view().m_selection.shown = true;
        run(id);
        EXPECT_EQ(view().GetCursorPos(), 0x30u) << id;
        EXPECT_EQ(view().m_selection.First(), 0x30u) << id;
    }
}

// ---------------------------------------------------------------- sort

TEST_F(ToolTest, SortRearrangesWholeUnitsAsOneChange)
{
    open_bytes(std::string("\x11\x22\x33\x01\x02\x03\x04\x05\x06\x07\x08\x09", 12));
    select(0, 3);
    dialog_script::queue([](HWND d) {
        // Three selected bytes offer one unit size. The corrected range keeps only bytes 0..1, so
        // 0x33 lies outside it.
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SORT_UNIT, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(item_text(d, IDC_SORT_RANGE), sjis("選択範囲 : 000000-000002"));
        EXPECT_EQ(item_text(d, IDC_SORT_CORRECTED), sjis("補正範囲 : 000000-000001"));
        // The first entry moved down once: the same as the reverse order.
        choose(d, IDC_SORT_ORDER, 0, LBN_SELCHANGE);
        // With two positions, moving the first one down swaps them: 11 22 becomes 22 11.
        push(d, IDC_SORT_DOWN);
        push(d, IDOK);
    });
    run(ID_TOOL_SORT);
    EXPECT_EQ(data().substr(0, 3), "\x22\x11\x33");
    EXPECT_FALSE(view().m_selection.shown);

    select(3, 9);
    dialog_script::queue([](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SORT_UNIT, CB_GETCOUNT, 0, 0), 3);
        // The second unit size has four order entries. The corrected range 3..0xA holds two units
        // of four bytes, so 0x09 is left out.
        choose(d, IDC_SORT_UNIT, 1, CBN_SELCHANGE);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_SORT_ORDER, LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(item_text(d, IDC_SORT_CORRECTED), sjis("補正範囲 : 000003-00000a"));
        // Reversing the order makes each unit's bytes run backwards: 01 02 03 04 becomes 04 03 02
        // 01 and 05..08 becomes 08..05, while 09 stays.
        push(d, IDC_SORT_REVERSE);
        push(d, IDOK);
    });
    run(ID_TOOL_SORT);
    EXPECT_EQ(data(), std::string("\x22\x11\x33\x04\x03\x02\x01\x08\x07\x06\x05\x09", 12));
    // One Undo takes back the whole sort.
    run(ID_EDIT_UNDO); // one sort, one step
    EXPECT_EQ(data(), std::string("\x22\x11\x33\x01\x02\x03\x04\x05\x06\x07\x08\x09", 12));
    run(ID_EDIT_REDO);
    EXPECT_EQ(data(), std::string("\x22\x11\x33\x04\x03\x02\x01\x08\x07\x06\x05\x09", 12));

    // One byte selected, or a selection starting past the data: no dialog, no change.
    const std::string before = data();
    select(5, 1);
    dialog_script::queue([](HWND d) { push(d, IDOK); });
    // Sent directly because no dialog should open; the one pending step proves that none did.
    frame->SendMessage(WM_COMMAND, ID_TOOL_SORT);
    EXPECT_EQ(dialog_script::pending_and_clear(), 1u);
    // The selection starts at 0x20, past the twelve bytes, so again no dialog opens.
    view().m_selection.start = 0x20;
    view().m_selection.end = 0x40;
    view().m_selection.shown = true;
    dialog_script::queue([](HWND d) { push(d, IDOK); });
    frame->SendMessage(WM_COMMAND, ID_TOOL_SORT);
    EXPECT_EQ(dialog_script::pending_and_clear(), 1u);
    EXPECT_EQ(data(), before);
}

// ---------------------------------------------------------------- jumps

TEST_F(ToolTest, ExtendedJumpReadsTheAddressAtTheCursorAndKeepsItsChoices)
{
    open_bytes(std::string("\x78\x56\x34\x12", 4) + counting(0x100));
    view().SetCursorPos(0, false);
    std::vector<std::string> texts;
    dialog_script::queue([&](HWND d) {
        // The first four bytes are 78 56 34 12. Read little-endian over four bytes they give
        // 0x12345678; the later steps read 0x78563412 big-endian, then 0x7856 and 0x78 with
        // narrower widths.
        texts.push_back(item_text(d, IDC_JUMP_EX_ADDRESS)); // little, four bytes
        click(d, IDC_JUMP_EX_BIG);
        texts.push_back(item_text(d, IDC_JUMP_EX_ADDRESS));
        click(d, IDC_JUMP_EX_WIDTH2);
        texts.push_back(item_text(d, IDC_JUMP_EX_ADDRESS));
        click(d, IDC_JUMP_EX_WIDTH1);
        texts.push_back(item_text(d, IDC_JUMP_EX_ADDRESS));
        push(d, IDOK);
    });
    run(ID_JUMP_EX);
    EXPECT_EQ(texts, (std::vector<std::string>{"0x12345678", "0x78563412", "0x7856", "0x78"}));
    // OK jumps to the shown 0x78 and saves the old cursor, 0, in the history.
    EXPECT_EQ(view().GetCursorPos(), 0x78u);
    EXPECT_EQ(view().m_jump_history, std::vector<unsigned>{0});

    // The next opening starts with big-endian, one byte.
    view().SetCursorPos(2, false);
    dialog_script::queue([&](HWND d) {
        // At cursor 2 the kept one-byte, big-endian choice reads the single byte 0x34.
        texts.assign(1, item_text(d, IDC_JUMP_EX_ADDRESS));
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_JUMP_EX_BIG), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_JUMP_EX_WIDTH1), BST_CHECKED);
        push(d, IDCANCEL);
    });
    run(ID_JUMP_EX);
    EXPECT_EQ(texts, std::vector<std::string>{"0x34"});
    // Cancel leaves the cursor where it was.
    EXPECT_EQ(view().GetCursorPos(), 2u);
}

TEST_F(ToolTest, JumpHistoryJumpsBackWithoutGrowingAndClearDisablesIt)
{
    open_bytes(counting(0x100));
    view().m_jump_history = {0x10, 0x20, 0x30};
    std::vector<std::string> listed;
    unsigned cursor_after_double_click = 0;
    dialog_script::queue([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_JUMP_HISTORY_LIST);
        for (int i = 0, n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
            char text[32] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        // A double-click jumps at once but keeps the dialog open.
        choose(d, IDC_JUMP_HISTORY_LIST, 1, LBN_DBLCLK);
        cursor_after_double_click = view().GetCursorPos();
        EXPECT_TRUE(IsWindowVisible(d));
        choose(d, IDC_JUMP_HISTORY_LIST, 2, LBN_SELCHANGE);
        // OK jumps to the selected entry, 0x30.
        push(d, IDOK);
    });
    run(ID_JUMP_HISTORY);
    EXPECT_EQ(listed, (std::vector<std::string>{"0x10", "0x20", "0x30"}));
    EXPECT_EQ(cursor_after_double_click, 0x20u);
    EXPECT_EQ(view().GetCursorPos(), 0x30u);
    // Jumping from the history does not add to it.
    EXPECT_EQ(view().m_jump_history, (std::vector<unsigned>{0x10, 0x20, 0x30}));

    // Jump without a selected entry: like Cancel.
    view().SetCursorPos(5, false);
    dialog_script::queue([](HWND d) { push(d, IDOK); });
    run(ID_JUMP_HISTORY);
    // OK with no entry selected leaves the cursor at 5.
    EXPECT_EQ(view().GetCursorPos(), 5u);

    dialog_script::queue([](HWND d) { push(d, IDC_JUMP_HISTORY_CLEAR); });
    run(ID_JUMP_HISTORY);
    // Clear empties the history, after which the command is disabled.
    EXPECT_TRUE(view().m_jump_history.empty());
    dialog_script::queue([](HWND d) { push(d, IDCANCEL); });
    frame->SendMessage(WM_COMMAND, ID_JUMP_HISTORY);
    // With no history the command opens nothing, so the one queued step is still pending.
    EXPECT_EQ(dialog_script::pending_and_clear(), 1u); // disabled: no dialog
}
