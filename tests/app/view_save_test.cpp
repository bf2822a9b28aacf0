// Save As and failed saves of the real frame's view: the dialog opens on the
// document's kind, and a failure says why in the system's words.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/message_box_prompt.h"
#include "classlib/resource.h"
#include "misc/mot_hex.h"
#include "misc/win32_util.h"
#include "xdata/xdt_mem.h"

#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::read_file;
using testing_support::write_file;

namespace {

const char srecord_image[] = "S107000001020304EE\r\nS9030000FC\r\n";
const char intel_hex_image[] = ":0400000001020304F2\r\n:00000001FF\r\n";

// An S-record image of 48 bytes at address 0 whose second line is all zeros, with
// every line in the file.
std::string zero_line_image(const std::string& path, const char* title)
{
    unsigned char bytes[48];
    for (int i = 0; i < 48; ++i)
        bytes[i] = i >= 16 && i < 32 ? 0 : static_cast<unsigned char>(i + 1);
    tarno::xdata::XDtMem m(0x100);
    m.Assign(bytes, sizeof bytes);
    EXPECT_TRUE(tarno::misc::CMotHex().Write(path.c_str(), title, nullptr, m, 0, true, 0));
    return path;
}

// What a fresh window's Save writes for the data: no lines of zeros, offset 0.
std::string fresh_save_text(const tarno::xdata::XDtBase& data, const char* title, const std::string& path)
{
    EXPECT_TRUE(tarno::misc::CMotHex().Write(path.c_str(), title, nullptr, data, 0, false, 0));
    return read_file(path);
}

std::string system_text(DWORD code)
{
    SetLastError(code);
    return tarno::misc::last_error_text();
}

} // namespace

TEST_F(MainFrameTest, SaveAsOpensOnTheDocumentsKind)
{
    struct Case {
        const char* name;
        const char* contents;
        int kind; // the filter index the dialog must open on
    } cases[] = {
        {"raw.bin", "\x01\x02", dovra::file_kind_raw},
        {"image.mot", srecord_image, dovra::file_kind_srecord},
        {"image.hex", intel_hex_image, dovra::file_kind_intel_hex},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(c.name);
        write_file(path, c.contents);
        answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges? */};
        open({path});
        ASSERT_EQ(view().File().kind, c.kind) << c.name;
        int selected = -1;
        dialog_script::queue([&](HWND dialog) {
            // The file-type box of the common dialog.
            selected = static_cast<int>(SendDlgItemMessageA(dialog, 0x470, CB_GETCURSEL, 0, 0));
            dialog_script::press(dialog, IDCANCEL);
        });
        std::string chosen;
        int kind = 0;
        EXPECT_FALSE(view().AskSaveAs(chosen, kind)) << c.name;
        EXPECT_EQ(dialog_script::pending_and_clear(), 0u) << c.name;
        EXPECT_EQ(selected + 1, c.kind) << c.name;
        close_frame();
    }
}

TEST_F(MainFrameTest, AFailedSaveShowsTheSystemsReason)
{
    std::string path = dir.file("locked.bin");
    write_file(path, "AB");
    answers = {dovra::answer_no /* read-only? */};
    open({path});
    view().SendMessage(WM_CHAR, '7');
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_FALSE(view().File().partial); // a raw file found by detection saves in place
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(prompt->shown, (std::vector<unsigned>{IDS_SAVE_FAILED}));
    EXPECT_EQ(prompt->reasons.back(), system_text(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read_file(path), "AB");
    EXPECT_TRUE(view().IsModified());

    // Every write to this device fails as on a full disk; it is written in place,
    // never replaced by a file.
    for (int kind : {dovra::file_kind_raw, dovra::file_kind_srecord, dovra::file_kind_intel_hex}) {
        prompt->answers = {dovra::answer_no /* only the marked ranges? */};
        EXPECT_FALSE(view().SaveByKind("Z:\\dev\\full", kind)) << kind;
        EXPECT_EQ(prompt->shown.back(), unsigned(IDS_SAVE_FAILED)) << kind;
        EXPECT_EQ(prompt->reasons.back(), system_text(ERROR_DISK_FULL)) << kind;
    }
    HANDLE device = CreateFileA("Z:\\dev\\full", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    EXPECT_EQ(GetFileType(device), static_cast<DWORD>(FILE_TYPE_CHAR));
    CloseHandle(device);
    EXPECT_TRUE(view().IsModified());
    EXPECT_EQ(view().File().path, path);
}

// The options one document's Save As chose (write-fill, offset, header) never reach
// the next document, however it comes: its Save writes what a fresh window writes,
// and its Save As offers its own name as the header.
TEST_F(MainFrameTest, SaveOptionsStartFreshWithEachDocument)
{
    for (const char* way : {"open", "drop", "new"}) {
        SCOPED_TRACE(way);
        testing_support::temp_dir files;
        std::string first = zero_line_image(files.file("first.mot"), "AAA");
        std::string second = zero_line_image(files.file("second.mot"), "BBB");
        answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges? */};
        open({first});
        ASSERT_EQ(view().File().kind, dovra::file_kind_srecord);

        // Save As with the lines of zeros written, at offset 0x100.
        std::string copy = files.file("copy.mot");
        dialog_script::queue([&](HWND dialog) { dialog_script::choose_file(dialog, copy); });
        dialog_script::queue([](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_ROM_WRITE_FILL, BM_CLICK, 0, 0);
            SetDlgItemTextA(dialog, IDC_ROM_OFFSET, "100");
            dialog_script::press(dialog, IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        ASSERT_NE(read_file(copy).find("S21400011000000000000000000000000000000000DA"), std::string::npos)
            << read_file(copy);

        if (std::string(way) == "new") {
            dialog_script::queue([](HWND dialog) { dialog_script::press(dialog, IDOK); }); // 1 MiB
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
            ASSERT_EQ(view().m_data->GetSize(), 0u);
            view().SendMessage(WM_CHAR, '7');
            std::string offered;
            dialog_script::queue([&](HWND dialog) { dialog_script::choose_file(dialog, files.file("new.mot")); });
            dialog_script::queue([&](HWND dialog) {
                char text[300] = {};
                GetDlgItemTextA(dialog, IDC_ROM_HEADER, text, sizeof text);
                offered = text;
                dialog_script::press(dialog, IDCANCEL);
            });
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
            EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
            EXPECT_EQ(offered, "new.mot");
            close_frame();
            continue;
        }
        if (std::string(way) == "open") {
            prompt->answers = {dovra::answer_no /* mark the ranges? */};
            dialog_script::queue([&](HWND dialog) {
                dialog_script::choose_type(dialog, dovra::file_kind_srecord);
                dialog_script::choose_file(dialog, second);
            });
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        } else {
            prompt->answers = {dovra::answer_no /* a new window? */, dovra::answer_no /* read-only? */,
                               dovra::answer_no /* mark the ranges? */};
            view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({second})));
        }
        ASSERT_EQ(view().File().path, second);
        view().SendMessage(WM_CHAR, '7');
        ASSERT_TRUE(view().IsModified());
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        EXPECT_FALSE(view().IsModified());
        EXPECT_EQ(read_file(second), fresh_save_text(*view().m_data, "BBB", files.file("fresh.mot")));
        close_frame();
    }
}

// A save of the marked ranges alone leaves an edit outside them in no file: the
// document stays modified and closing asks to save; a whole save does not.
TEST_F(MainFrameTest, AMarkedRangesSaveKeepsTheDocumentModified)
{
    struct Case {
        dovra::prompt_answer only_marks;
        bool still_modified;
    } cases[] = {{dovra::answer_yes, true}, {dovra::answer_no, false}};
    for (const Case& c : cases) {
        std::string path = dir.file("two-ranges.mot");
        write_file(path, "S107000001020304EE\r\nS107002001020304CE\r\nS9030000FC\r\n");
        answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the ranges? */};
        open({path});
        ASSERT_EQ(view().File().kind, dovra::file_kind_srecord);
        view().SetCursorPos(0x10, false); // between the two marks
        view().SendMessage(WM_CHAR, '7');
        ASSERT_TRUE(view().IsModified());
        prompt->answers = {c.only_marks};
        prompt->asked.clear();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        ASSERT_EQ(prompt->asked, std::vector<unsigned>{IDS_ASK_SAVE_MARKED});
        EXPECT_EQ(view().IsModified(), c.still_modified);
        EXPECT_EQ(title().size() > 2 && title().compare(title().size() - 2, 2, " *") == 0, c.still_modified)
            << title();

        prompt->answers = {dovra::answer_no /* save changes? */};
        prompt->asked.clear();
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(prompt->asked, c.still_modified ? std::vector<unsigned>{IDS_ASK_SAVE_CHANGES}
                                                  : std::vector<unsigned>{});
        EXPECT_FALSE(IsWindow(frame->m_hWnd));
        close_frame();
    }
}

TEST(MessageBoxPrompt, FailuresShowTheReasonAndQuestionsTheProgramsName)
{
    dovra::message_box_prompt prompt(nullptr);
    std::string text, caption;
    dialog_script::queue([&](HWND box) {
        text = dialog_script::box_text(box);
        caption = dialog_script::window_text(box);
        dialog_script::press(box, IDOK);
    });
    prompt.show_failure(IDS_SAVE_FAILED, "the reason");
    std::string failed;
    load_resource_string(IDS_SAVE_FAILED, failed);
    EXPECT_NE(text.find(failed), std::string::npos) << text;
    EXPECT_GT(text.find("the reason"), text.find(failed)) << text;

    for (unsigned question : {IDS_ASK_SAVE_CHANGES, IDS_ASK_RELOAD, IDS_ASK_MARK_LOADED, IDS_ASK_SAVE_MARKED}) {
        caption.clear();
        dialog_script::queue([&](HWND box) {
            caption = dialog_script::window_text(box);
            dialog_script::press(box, IDNO);
        });
        if (question == IDS_ASK_SAVE_CHANGES)
            prompt.ask_yes_no_cancel(question);
        else
            prompt.ask_yes_no(question);
        EXPECT_EQ(caption, "dovra2") << question;
    }
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
}

namespace {

// An S-record image of `size` bytes counting from 1 at address 0, titled "T".
std::string counting_image(const std::string& path, unsigned size)
{
    std::vector<unsigned char> bytes(size);
    for (unsigned i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    tarno::xdata::XDtMem m(0x100);
    m.Assign(bytes.data(), size);
    EXPECT_TRUE(tarno::misc::CMotHex().Write(path.c_str(), "T", nullptr, m, 0, true, 0));
    return path;
}

} // namespace

// Ctrl+M at the append position puts a mark past the data's end; merged with the
// loaded range it still writes every loaded byte. Marks that hold no byte of the
// data fail the save (59395): the file stays and the document stays modified.
TEST_F(MainFrameTest, MarksPastTheDataNeverWriteAnEmptyImage)
{
    std::string path = counting_image(dir.file("short.mot"), 0x20);
    answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the ranges? */};
    open({path});
    view().SetCursorPos(0x20, false); // where typing appends
    frame->SendMessage(WM_COMMAND, ID_MARK_QUICK);
    ASSERT_EQ(view().CountHighlights(tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK), 2u);
    view().SetCursorPos(0, false);
    view().SendMessage(WM_CHAR, 'A');
    view().SendMessage(WM_CHAR, '5');
    prompt->answers = {dovra::answer_yes /* only the marked ranges? */};
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_TRUE(prompt->shown.empty());
    // The whole data, every byte: what the marks cover once cut to the data.
    std::string whole = dir.file("whole.mot");
    ASSERT_TRUE(tarno::misc::CMotHex().Write(whole.c_str(), "T", nullptr, *view().m_data, 0, true, 0));
    EXPECT_EQ(read_file(path), read_file(whole));
    EXPECT_NE(read_file(path).find("S214000000A502"), std::string::npos) << read_file(path);
    close_frame();

    // Marks only past the end (as the marks dialog or a script can put them) over
    // loaded ranges that are highlighted, not marked.
    answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges? */};
    open({path});
    const std::string before = read_file(path);
    view().AppendMark(0x30, 0x40, 0, 0xFFFFFF);
    view().SendMessage(WM_CHAR, '7');
    prompt->answers = {dovra::answer_yes /* only the marked ranges? */};
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(prompt->shown, std::vector<unsigned>{IDS_SAVE_FAILED});
    EXPECT_EQ(read_file(path), before);
    EXPECT_TRUE(view().IsModified());
    EXPECT_EQ(dir.temporary_file(), "");
}

// The frame on an image of two ranges (4 bytes at 0 and at 0x20) with the ranges
// marked, and 0x77 typed over the byte at 0x10, between them.
class MarkedSaveTest : public MainFrameTest {
protected:
    void open_typed_between_marks()
    {
        write_file(path, "S107000001020304EE\r\nS107002001020304CE\r\nS9030000FC\r\n");
        answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the ranges? */};
        open({path});
        view().SetCursorPos(0x10, false);
        view().SendMessage(WM_CHAR, '7');
        view().SendMessage(WM_CHAR, '7');
        prompt->asked.clear();
    }

    const std::string path = dir.file("two-ranges.mot");
};

// After a save of the marked ranges alone, the question to save changes comes back
// on every road that asks it, so a typed byte outside the marks can still be saved
// whole, discarded or kept by cancelling.
TEST_F(MarkedSaveTest, ASaveOfTheMarksAloneAsksAgainBeforeTheDocumentGoes)
{
    const std::vector<unsigned> marks_then_ask_again = {IDS_ASK_SAVE_CHANGES, IDS_ASK_SAVE_MARKED,
                                                        IDS_ASK_SAVE_CHANGES};
    std::string other = dir.file("other.bin");
    write_file(other, "other");
    struct Road {
        const char* name;
        std::function<void()> go;
    };
    std::vector<Road> roads = {
        {"close", [&] { frame->SendMessage(WM_CLOSE); }},
        {"new",
         [&] {
             dialog_script::queue([](HWND dialog) { dialog_script::press(dialog, IDOK); }); // 1 MiB
             frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
         }},
        {"open",
         [&] {
             dialog_script::queue([&](HWND dialog) { dialog_script::choose_file(dialog, other); });
             frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
         }},
        {"drop",
         [&] {
             prompt->answers.push_front(dovra::answer_no /* a new window? */);
             view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({other})));
         }},
    };
    for (const Road& road : roads) {
        for (dovra::prompt_answer last : {dovra::answer_cancel, dovra::answer_no}) {
            SCOPED_TRACE(std::string(road.name) + (last == dovra::answer_cancel ? ", then Cancel" : ", then No"));
            open_typed_between_marks();
            prompt->answers = {dovra::answer_yes /* save changes? */, dovra::answer_yes /* only the marks? */, last,
                               dovra::answer_no /* read-only? (open and drop) */};
            road.go();
            // New and Open stop before their dialogs on Cancel.
            const bool dialog_left = last == dovra::answer_cancel && (road.name == std::string("new") ||
                                                                       road.name == std::string("open"));
            EXPECT_EQ(dialog_script::pending_and_clear(), dialog_left ? 1u : 0u);
            std::vector<unsigned> saving;
            for (unsigned id : prompt->asked)
                if (id == IDS_ASK_SAVE_CHANGES || id == IDS_ASK_SAVE_MARKED)
                    saving.push_back(id);
            EXPECT_EQ(saving, marks_then_ask_again);
            EXPECT_NE(read_file(path).find("S208000020"), std::string::npos) << "the marks were written";
            EXPECT_EQ(read_file(path).find("S214000010"), std::string::npos) << "the typed byte is in no file";
            if (last == dovra::answer_cancel) {
                // Nothing happened: the document and its edit are still there.
                ASSERT_TRUE(IsWindow(frame->m_hWnd));
                EXPECT_EQ(view().File().path, path);
                EXPECT_TRUE(view().IsModified());
                EXPECT_EQ(view().m_data->GetAt(0x10), 0x77);
            } else if (road.name == std::string("close")) {
                EXPECT_FALSE(IsWindow(frame->m_hWnd));
            } else {
                EXPECT_NE(view().File().path, path);
            }
            close_frame();
        }
    }

    // Yes again, and No to the marks: the whole data is written with the typed byte.
    open_typed_between_marks();
    prompt->answers = {dovra::answer_yes, dovra::answer_yes, dovra::answer_yes, dovra::answer_no};
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(prompt->asked, (std::vector<unsigned>{IDS_ASK_SAVE_CHANGES, IDS_ASK_SAVE_MARKED, IDS_ASK_SAVE_CHANGES,
                                                    IDS_ASK_SAVE_MARKED}));
    EXPECT_FALSE(IsWindow(frame->m_hWnd));
    EXPECT_NE(read_file(path).find("S21400001077"), std::string::npos) << read_file(path);
}

// A close, New, Open or save arriving while a save question or dialog is on screen (a
// close posted by another program, the taskbar's) is refused: the question first
// asked is answered first and the view it belongs to is still there when it returns.
TEST_F(MarkedSaveTest, NothingRunsOverAViewThatIsSaving)
{
    struct Start {
        const char* name;
        unsigned command; // 0: closing
        std::vector<unsigned> asked;
    } starts[] = {
        {"save", ID_FILE_SAVE, {IDS_ASK_SAVE_MARKED}},
        {"close", 0, {IDS_ASK_SAVE_CHANGES, IDS_ASK_SAVE_MARKED, IDS_ASK_SAVE_CHANGES}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        open_typed_between_marks();
        prompt->answers = {dovra::answer_yes, dovra::answer_yes, dovra::answer_no};
        bool arrived = false;
        prompt->while_asking = [&](unsigned id) {
            if (id != IDS_ASK_SAVE_MARKED || arrived)
                return;
            arrived = true;
            frame->SendMessage(WM_CLOSE);
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            EXPECT_TRUE(IsWindow(frame->m_hWnd));
        };
        if (start.command)
            frame->SendMessage(WM_COMMAND, start.command);
        else
            frame->SendMessage(WM_CLOSE);
        EXPECT_TRUE(arrived);
        prompt->while_asking = nullptr;
        EXPECT_EQ(prompt->asked, start.asked);
        EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
        EXPECT_NE(read_file(path).find("S208000020"), std::string::npos) << read_file(path);
        EXPECT_EQ(read_file(path).find("S214000010"), std::string::npos) << read_file(path);
        if (start.command) {
            // The save went through; the document is still the file's, modified.
            ASSERT_TRUE(IsWindow(frame->m_hWnd));
            EXPECT_EQ(view().File().path, path);
            EXPECT_TRUE(view().IsModified());
        } else {
            EXPECT_FALSE(IsWindow(frame->m_hWnd));
        }
        close_frame();
    }
    EXPECT_EQ(dir.temporary_file(), "");

    // Save Selection's file dialog is a save question too.
    open_typed_between_marks();
    prompt->answers = {dovra::answer_cancel};
    bool still_there = false;
    dialog_script::queue([&](HWND dialog) {
        frame->SendMessage(WM_CLOSE);
        still_there = IsWindow(frame->m_hWnd) != FALSE;
        dialog_script::press(dialog, IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    frame->SendMessage(WM_COMMAND, ID_SAVE_SELECTION);
    EXPECT_EQ(dialog_script::pending_and_clear(), 0u);
    EXPECT_TRUE(still_there);
    EXPECT_TRUE(prompt->asked.empty());
}
