// Files reaching the view: dropped files (here or in a new process), a file
// rewritten by another program while it is open, where an image load leaves the
// cursor on every road, and how File > Open makes room for a file.
#include "app/buffer_capacity.h"
#include "app/child_view.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "xdata/xdt_mem.h"

#include "dialog_script.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::write_file;

namespace {

const char srecord_text[] = "S107000041424344EE\r\nS9030000FC\r\n";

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

// Writes the file with a last-write time that many seconds ahead, as another
// program saving it later does.
void rewrite_later(const std::string& path, const std::string& text, int seconds_later)
{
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
}

const unsigned image_size = 0x180000; // 1.5 MiB of data, a 4 MiB text

class ViewFilesTest : public MainFrameTest {
protected:
    // image_size bytes at 0 written as an S-record and as an Intel HEX file; the bytes.
    std::string write_big_images(const std::string& srecord, const std::string& intel_hex)
    {
        std::string bytes(image_size, '\0');
        for (unsigned i = 0; i < image_size; ++i)
            bytes[i] = static_cast<char>(i % 251 + 1);
        tarno::xdata::XDtMem image(image_size);
        image.Assign(reinterpret_cast<const unsigned char*>(bytes.data()), image_size);
        EXPECT_TRUE(tarno::misc::CMotHex().Write(srecord.c_str(), "big", nullptr, image, 0, false, 0));
        EXPECT_TRUE(tarno::misc::CIntelHex().Write(intel_hex.c_str(), "", nullptr, image, 0, false, 0));
        return bytes;
    }

    // The folder notice arrives a little later: offer the focus until the view has
    // asked that many questions (up to 20 s).
    void focus_until_asked(size_t count)
    {
        for (int i = 0; i < 400 && prompt->asked.size() < count; ++i) {
            Sleep(50);
            view().SendMessage(WM_SETFOCUS);
        }
    }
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

TEST_F(ViewFilesTest, AFileRewrittenOutsideIsReloadedOnlyWhenTheUserSaysYes)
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
    prompt->answers = {dovra::answer_no};
    rewrite_later(path, "2222", 10);
    focus_until_asked(1);
    EXPECT_EQ(prompt->asked, std::vector<unsigned>{IDS_ASK_RELOAD});
    EXPECT_EQ(bytes(), "1111");
    view().SendMessage(WM_SETFOCUS);
    EXPECT_EQ(prompt->asked.size(), 1u) << "the same change was asked again";

    // Changed again: Yes reloads the file.
    prompt->answers = {dovra::answer_yes};
    rewrite_later(path, "333333", 20);
    focus_until_asked(2);
    ASSERT_EQ(prompt->asked.size(), 2u);
    EXPECT_EQ(bytes(), "333333");
    EXPECT_EQ(view().File().path, path);
}

// After an image load has marked or highlighted what the file filled, the cursor
// (and the view) stand on the first range beyond the start, on every road a file
// comes in by; an image that starts at 0 leaves the cursor there without a word,
// also when more ranges follow (typing then patches the first range).
TEST_F(ViewFilesTest, AnImageLoadPutsTheCursorOnItsFirstRange)
{
    using namespace tarno::mfc::dovra_wnd;
    const std::string two_ranges = "S107010041424344ED\r\nS107020045464748DC\r\nS9030000FC\r\n";
    const std::string from_zero = "S107000041424344EE\r\nS107200045464748BE\r\nS9030000FC\r\n";
    enum road { command_line, file_open, drop, reload };
    struct {
        const char* name;
        road way;
        const char* image;
        dovra::prompt_answer mark;
        unsigned cursor;
    } cases[] = {
        {"command line, marked", command_line, two_ranges.c_str(), dovra::answer_yes, 0x100},
        {"command line, highlighted", command_line, two_ranges.c_str(), dovra::answer_no, 0x100},
        {"File > Open, marked", file_open, two_ranges.c_str(), dovra::answer_yes, 0x100},
        {"File > Open, highlighted", file_open, two_ranges.c_str(), dovra::answer_no, 0x100},
        {"drop, marked", drop, two_ranges.c_str(), dovra::answer_yes, 0x100},
        {"drop, highlighted", drop, two_ranges.c_str(), dovra::answer_no, 0x100},
        {"reload, marked", reload, two_ranges.c_str(), dovra::answer_yes, 0x100},
        {"reload, highlighted", reload, two_ranges.c_str(), dovra::answer_no, 0x100},
        {"one range from 0", command_line, srecord_text, dovra::answer_yes, 0},
        {"from 0 and 0x2000, command line, marked", command_line, from_zero.c_str(), dovra::answer_yes, 0},
        {"from 0 and 0x2000, command line, highlighted", command_line, from_zero.c_str(), dovra::answer_no, 0},
        {"from 0 and 0x2000, File > Open", file_open, from_zero.c_str(), dovra::answer_yes, 0},
        {"from 0 and 0x2000, drop", drop, from_zero.c_str(), dovra::answer_no, 0},
        {"from 0 and 0x2000, reload", reload, from_zero.c_str(), dovra::answer_yes, 0},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own each time, so that no folder notice of an earlier case counts.
        const std::string path = dir.file("image" + std::to_string(++serial) + ".mot");
        write_file(path, c.image);
        const std::vector<std::string> empty = {"-ini", ini};
        if (c.way == file_open) {
            answers = {};
            open(empty);
            prompt->answers = {c.mark};
            dialog_script::queue([&](HWND dialog) {
                dialog_script::choose_type(dialog, dovra::file_kind_srecord);
                dialog_script::choose_file(dialog, path);
            });
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        } else if (c.way == drop) {
            answers = {};
            open(empty);
            prompt->answers = {dovra::answer_no /* read-only? */, c.mark};
            view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({path})));
        } else {
            answers = {dovra::answer_no /* read-only? */, c.mark};
            open({"-ini", ini, path});
        }
        if (c.way == reload) {
            view().SetCursorPos(0x300, false);
            prompt->answers = {dovra::answer_yes /* reload? */, c.mark};
            const size_t asked = prompt->asked.size();
            rewrite_later(path, c.image, 10);
            focus_until_asked(asked + 2);
        }
        ASSERT_EQ(view().File().path, path);
        EXPECT_EQ(prompt->asked.back(), unsigned(IDS_ASK_MARK_LOADED));
        const unsigned kind = c.mark == dovra::answer_yes ? HIGHLIGHT_USER_MARK : HIGHLIGHT_LOADED_RANGE;
        EXPECT_GE(view().CountHighlights(kind), 1u);
        EXPECT_EQ(view().GetCursorPos(), c.cursor);
        // The view shows the cursor's row, and the step is no jump to go back from.
        EXPECT_LE(view().m_top, c.cursor);
        EXPECT_GT(view().m_top + view().GetVisibleByteCount(), c.cursor);
        EXPECT_TRUE(view().m_jump_history.empty());
        EXPECT_TRUE(prompt->shown.empty()) << prompt->shown.front();
        close_frame();
    }
}

// The roads that guess the format grow the buffer for the file as File > Open does:
// an image whose data is larger than the buffer loads whole and says nothing more.
// One that leaves records beyond the buffer out says so.
TEST_F(ViewFilesTest, GuessedImagesGrowTheBufferOrSayWhatWasLeftOut)
{
    const std::string srecord = dir.file("big.mot"), intel_hex = dir.file("big.hex"), spread = dir.file("spread.mot");
    const std::string bytes = write_big_images(srecord, intel_hex);
    // 4 bytes at 0 and 4 at 0x200000, beyond the 1 MiB buffer.
    write_file(spread, "S107000041424344EE\r\nS20820000045464748BD\r\nS9030000FC\r\n");
    struct {
        const char* name;
        bool dropped;
        const std::string& path;
        unsigned capacity, size;
        std::vector<unsigned> shown;
    } cases[] = {
        {"S-record on the command line", false, srecord, dovra::capacity_16m, image_size, {}},
        {"Intel HEX on the command line", false, intel_hex, dovra::capacity_16m, image_size, {}},
        {"S-record dropped", true, srecord, dovra::capacity_16m, image_size, {}},
        {"a record beyond, on the command line", false, spread, dovra::capacity_1m, 4, {IDS_ROM_ADDRESS_OVER}},
        {"a record beyond, dropped", true, spread, dovra::capacity_1m, 4, {IDS_ROM_ADDRESS_OVER}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dropped) {
            answers = {};
            open({"-ini", ini});
            prompt->answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges? */};
            view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({c.path})));
        } else {
            answers = {dovra::answer_no /* read-only? */, dovra::answer_no /* mark the ranges? */};
            open({"-ini", ini, c.path});
        }
        EXPECT_EQ(prompt->shown, c.shown);
        EXPECT_EQ(prompt->asked, (std::vector<unsigned>{IDS_ASK_READ_ONLY, IDS_ASK_MARK_LOADED}));
        EXPECT_EQ(view().File().path, c.path);
        EXPECT_EQ(view().Capacity(), c.capacity);
        const tarno::xdata::XDtBase& d = *view().m_data;
        EXPECT_EQ(d.GetSize(), c.size);
        if (c.size == image_size && d.GetSize() == c.size) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize()), bytes);
        }
        close_frame();
    }
}

// A raw file opened read-only is shown through its mapping, whichever road opens it:
// the memory buffer keeps its 1 MiB however large the file. Opened for editing, the
// bytes go into the buffer, which grows for them. Opened as an image, a file whose
// first line is no record fails to load and leaves the buffer as it was too.
TEST_F(ViewFilesTest, ARawFileOpenedReadOnlyLeavesTheBufferAsItWas)
{
    const unsigned size = 0x200040; // larger than the 1 MiB buffer
    const std::string raw = dir.file("raw.bin");
    write_file(raw, std::string(size, '\xFF'));
    enum road { command_line, read_option, dropped, file_open };
    struct {
        const char* name;
        road way;
        bool read_only; // the answer to the read-only question, or the dialog's check box
        int kind;       // the dialog's file type
        unsigned capacity;
    } cases[] = {
        {"-read on the command line", read_option, true, dovra::file_kind_raw, dovra::capacity_1m},
        {"Yes to read-only on the command line", command_line, true, dovra::file_kind_raw, dovra::capacity_1m},
        {"Yes to read-only for a drop", dropped, true, dovra::file_kind_raw, dovra::capacity_1m},
        {"File > Open, read-only checked", file_open, true, dovra::file_kind_raw, dovra::capacity_1m},
        {"No to read-only on the command line", command_line, false, dovra::file_kind_raw, dovra::capacity_16m},
        {"No to read-only for a drop", dropped, false, dovra::file_kind_raw, dovra::capacity_16m},
        {"File > Open, read-only not checked", file_open, false, dovra::file_kind_raw, dovra::capacity_16m},
        {"File > Open as S-record, read-only checked", file_open, true, dovra::file_kind_srecord,
         dovra::capacity_1m},
        {"File > Open as Intel HEX", file_open, false, dovra::file_kind_intel_hex, dovra::capacity_1m},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const dovra::prompt_answer answer = c.read_only ? dovra::answer_yes : dovra::answer_no;
        if (c.way == dropped) {
            answers = {};
            open({"-ini", ini});
            prompt->answers = {answer};
            view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({raw})));
        } else if (c.way == file_open) {
            answers = {};
            open({"-ini", ini});
            dialog_script::queue([&](HWND dialog) {
                dialog_script::choose_type(dialog, c.kind);
                dialog_script::check_read_only(dialog, c.read_only);
                dialog_script::choose_file(dialog, raw);
            });
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        } else if (c.way == read_option) {
            answers = {}; // nothing is asked
            open({"-ini", ini, "-read", raw});
        } else {
            answers = {answer};
            open({"-ini", ini, raw});
        }
        EXPECT_EQ(view().m_memory.GetCapacity(), c.capacity);
        EXPECT_EQ(view().Capacity(), c.capacity);
        if (c.kind != dovra::file_kind_raw) {
            EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_ROM_BAD_LINE, IDS_LOAD_FAILED}));
            EXPECT_EQ(view().File().path, "");
            close_frame();
            continue;
        }
        EXPECT_TRUE(prompt->shown.empty()) << prompt->shown.front();
        EXPECT_EQ(view().File().path, raw);
        EXPECT_EQ(view().m_data, c.read_only ? static_cast<tarno::xdata::XDtBase*>(&view().m_mapped)
                                             : static_cast<tarno::xdata::XDtBase*>(&view().m_memory));
        EXPECT_EQ(view().m_data->GetSize(), size);
        close_frame();
    }
}

// File > Open grows the buffer for the file before its reader runs, whatever kind
// the dialog names: an image whose text is larger than the buffer loads whole.
TEST_F(ViewFilesTest, FileOpenGrowsTheBufferForAFileOfAnyKind)
{
    const std::string srecord = dir.file("big.mot"), intel_hex = dir.file("big.hex"), digits = dir.file("big.txt");
    const std::string bytes = write_big_images(srecord, intel_hex);
    std::string text;
    for (unsigned i = 0; i < 0x80000; ++i)
        text += "A5 ";
    write_file(digits, text); // 1.5 MiB of text, 0.5 MiB of bytes
    struct {
        const char* name;
        int kind;
        const std::string& path;
        unsigned size;
    } cases[] = {
        {"S-record", dovra::file_kind_srecord, srecord, image_size},
        {"Intel HEX", dovra::file_kind_intel_hex, intel_hex, image_size},
        {"numeric text", dovra::file_kind_numeric_text, digits, 0x80000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {};
        open({"-ini", ini, "-noauto"});
        ASSERT_EQ(view().Capacity(), dovra::capacity_1m);
        prompt->answers = {dovra::answer_no /* mark the ranges? */};
        dialog_script::queue([&](HWND dialog) {
            dialog_script::choose_type(dialog, c.kind);
            dialog_script::choose_file(dialog, c.path);
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        ASSERT_EQ(dialog_script::pending_and_clear(), 0u);
        EXPECT_TRUE(prompt->shown.empty()) << prompt->shown.front();
        EXPECT_EQ(view().File().path, c.path);
        EXPECT_EQ(view().Capacity(), dovra::capacity_16m);
        const tarno::xdata::XDtBase& d = *view().m_data;
        EXPECT_EQ(d.GetSize(), c.size);
        if (c.size == image_size && d.GetSize() == c.size) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize()), bytes);
        }
        close_frame();
    }
}
