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
