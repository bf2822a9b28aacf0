// Files reaching the view from outside the menu: dropped files (here or in a new
// process) and a file rewritten by another program while it is open.
#include "app/child_view.h"

#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::write_file;

namespace {

const char srecord_text[] = "S1070000414243447A\r\nS9030000FC\r\n";

struct held_keys {
    explicit held_keys(bool ctrl)
    {
        GetKeyboardState(saved);
        BYTE state[256] = {};
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~held_keys() { SetKeyboardState(saved); }
    BYTE saved[256];
};

} // namespace

TEST_F(MainFrameTest, DroppedFilesOpenHereOrInANewProcess)
{
    const std::string a = dir.file("a.bin"), b = dir.file("b.bin"), image = dir.file("image.mot");
    write_file(a, "AAAA");
    write_file(b, "BBBBBB");
    write_file(image, srecord_text);
    const std::string ini_option = " -ini \"" + ini + "\"";
    struct {
        const char* name;
        bool busy;       // a.bin open before the drop
        bool ctrl;       // Ctrl held while dropping
        std::vector<std::string> dropped;
        std::deque<dovra::prompt_answer> answers;
        std::vector<unsigned> asked;
        std::string open_here;     // the path open after the drop
        std::string data;          // its bytes
        std::vector<std::string> started;
    } cases[] = {
        {"one file on an empty window opens here", false, false, {b}, {dovra::answer_no},
         {IDS_ASK_READ_ONLY}, b, "BBBBBB", {}},
        {"the second of two goes to one new process", false, false, {b, a}, {dovra::answer_no},
         {IDS_ASK_READ_ONLY}, b, "BBBBBB", {" \"" + a + "\"" + ini_option}},
        {"on a window in use, yes sends it on", true, false, {b}, {dovra::answer_yes},
         {IDS_ASK_NEW_WINDOW}, a, "AAAA", {" \"" + b + "\"" + ini_option}},
        {"on a window in use, no opens it here", true, false, {b}, {dovra::answer_no, dovra::answer_no},
         {IDS_ASK_NEW_WINDOW, IDS_ASK_READ_ONLY}, b, "BBBBBB", {}},
        {"with Ctrl an image loads as raw bytes", false, true, {image}, {dovra::answer_no},
         {IDS_ASK_READ_ONLY}, image, srecord_text, {}},
        {"with Ctrl the sent-on files are not detected either", true, true, {image}, {dovra::answer_yes},
         {IDS_ASK_NEW_WINDOW}, a, "AAAA", {" \"" + image + "\" -noauto" + ini_option}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {dovra::answer_no};
        std::vector<std::string> args = {"-ini", ini, "-noauto"};
        if (c.busy)
            args.push_back(a);
        open(args);
        prompt->asked.clear();
        prompt->answers = c.answers;
        {
            held_keys keys(c.ctrl);
            view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(c.dropped)));
        }
        EXPECT_EQ(prompt->asked, c.asked);
        EXPECT_EQ(view().File().path, c.open_here);
        const tarno::xdata::XDtBase& d = *view().m_data;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize()), c.data);
        EXPECT_EQ(started, c.started);
        EXPECT_TRUE(prompt->shown.empty());
        started.clear();
        close_frame();
    }
}

TEST_F(MainFrameTest, AFileRewrittenOutsideIsReloadedOnlyWhenTheUserSaysYes)
{
    const std::string path = dir.file("watched.bin");
    write_file(path, "1111");
    answers = {dovra::answer_no};
    open({"-noauto", path});
    const tarno::xdata::XDtBase& d = *view().m_data;
    auto bytes = [&] { return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize()); };
    ASSERT_EQ(bytes(), "1111");
    prompt->asked.clear();

    // Another file in the same folder: the folder signals, the question is not asked.
    write_file(dir.file("other.bin"), "x");
    Sleep(300);
    view().SendMessage(WM_SETFOCUS);
    EXPECT_TRUE(prompt->asked.empty());

    // Rewritten with a later time: asked once; No keeps the edit.
    auto rewrite = [&](const char* text, int seconds_later) {
        write_file(path, text);
        HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart += seconds_later * 10000000ULL;
        now = {t.LowPart, t.HighPart};
        SetFileTime(file, nullptr, nullptr, &now);
        CloseHandle(file);
    };
    // The folder notice arrives a little later: offer the focus until it is asked.
    auto focus_until_asked = [&](size_t count) {
        for (int i = 0; i < 40 && prompt->asked.size() < count; ++i) {
            Sleep(50);
            view().SendMessage(WM_SETFOCUS);
        }
    };
    prompt->answers = {dovra::answer_no};
    rewrite("2222", 10);
    focus_until_asked(1);
    EXPECT_EQ(prompt->asked, std::vector<unsigned>{IDS_ASK_RELOAD});
    EXPECT_EQ(bytes(), "1111");
    view().SendMessage(WM_SETFOCUS);
    EXPECT_EQ(prompt->asked.size(), 1u) << "the same change was asked again";

    // Changed again: Yes reloads the file.
    prompt->answers = {dovra::answer_yes};
    rewrite("333333", 20);
    focus_until_asked(2);
    ASSERT_EQ(prompt->asked.size(), 2u);
    EXPECT_EQ(bytes(), "333333");
    EXPECT_EQ(view().File().path, path);
}
