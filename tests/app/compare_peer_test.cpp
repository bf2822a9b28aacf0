// Compare against another process: a fake peer (tests/app/tools/fake_peer.cpp)
// that logs what arrives and refuses, hangs, answers chosen runs or sends chunks.
#include "app/app_resource.h"
#include "app/child_view.h"

#include "app_test_util.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testing_support::read_file;

namespace {

std::string marks_of(const CChildView& view)
{
    // Lists only loaded-range highlights, as inclusive "first-last " pairs in m_highlights order;
    // an empty string when there are none.
    std::string out;
    for (const tarno::mfc::dovra_wnd::highlight_range* h : view.m_highlights)
        if (h->kind == HIGHLIGHT_LOADED_RANGE)
            out += std::to_string(h->First()) + "-" + std::to_string(h->Last()) + " ";
    return out;
}

} // namespace

class ComparePeerTest : public MainFrameTest {
protected:
    void TearDown() override
    {
        // Tests that cleaned up their peer reset process to {}, so hProcess is null and nothing is
        // closed twice.
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 30000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        MainFrameTest::TearDown();
    }
    // Starts the fake peer; a receiving one is waited for until it is ready.
    void start_peer(const std::string& arguments, bool receiver = true)
    {
        log_path = dir.file("peer.log");
        // The program path and log path are quoted in case they contain spaces.
        std::string command = "\"" + testing_support::program_folder() + "\\fake_peer.exe\" \"" + log_path + "\" " +
                              arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // CreateProcessA may write into the command line, so a writable buffer is passed.
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process));
        // Polls the log for "ready" up to 1200 × 25 ms, about 30 s; peers that only send are not
        // waited for.
        for (int i = 0; receiver && i < 1200 && log().find("ready") == std::string::npos; ++i)
            Sleep(25);
    }
    // Handles messages (the peer's sends among them) until the peer has ended.
    void pump_until_peer_ends()
    {
        for (int i = 0; i < 600; ++i) {
            // Waits at most 600 × 50 ms, waking whenever input arrives so the peer's sends are
            // handled; stops once the process handle is signaled.
            if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
                break;
            app.PumpWaitingMessages();
        }
        // One last pass for messages that arrived just before the peer ended.
        app.PumpWaitingMessages();
    }
    std::string log()
    {
        // A log that does not exist yet reads as empty.
        return GetFileAttributesA(log_path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : read_file(log_path);
    }
    void fill(const std::string& bytes)
    {
        view().AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
    PROCESS_INFORMATION process = {};
    std::string log_path;
};

TEST_F(ComparePeerTest, ThePeersRunsAreMarkedAndItsChunksCarryTheData)
{
    open({});
    fill("0123456789abcdef");
    // Zero lengths skipped, a run cut at the data's end.
    start_peer("answer 3+2,7+0,10+1,14+9");
    view().SendMessage(WM_COMMAND, ID_COMPARE);
    EXPECT_EQ(marks_of(view()), "3-4 10-10 14-15 ");
    char expected[256];
    // The result text is formatted with 3 and 5, matching the three kept runs and their 2 + 1 + 2
    // marked bytes.
    std::snprintf(expected, sizeof expected, load_string(IDS_COMPARE_RESULT).c_str(), 3, 5);
    EXPECT_EQ(prompt->texts, (std::vector<std::string>{expected}));
    // All 16 bytes went in one chunk.
    EXPECT_EQ(log(), "ready\nbegin 1048576 1\nchunk 16 from dovra#Control\n");
    // After a successful compare the view keeps its peer.
    EXPECT_NE(view().ComparePeer(), nullptr);
}

TEST_F(ComparePeerTest, APeerThatRefusesOrHangsFailsTheComparison)
{
    struct row {
        const char* mode;
        const char* log;
    } rows[] = {
        {"refuse", "ready\nbegin 1048576 1\n"},
        {"refuse-chunk", "ready\nbegin 1048576 1\nchunk 4 from dovra#Control\n"},
        {"hang", "ready\nbegin 1048576 1\n"},
    };
    open({});
    fill("abcd");
    // A one-second limit, so a hanging peer fails quickly.
    view().m_peer_timeout = 1000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        start_peer(r.mode);
        prompt->shown.clear();
        DWORD started = GetTickCount();
        view().SendMessage(WM_COMMAND, ID_COMPARE);
        EXPECT_LT(GetTickCount() - started, 15000u); // the view's own limit, not the usual 20 s
        EXPECT_EQ(prompt->shown, (std::vector<unsigned>{IDS_COMPARE_FAILED}));
        EXPECT_EQ(view().ComparePeer(), nullptr);
        EXPECT_EQ(log(), r.log);
        // Each row ends its own peer and deletes its log, so the next row starts clean and
        // TearDown has nothing left to close.
        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, 30000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = {};
        DeleteFileA(log_path.c_str());
    }
}

TEST_F(ComparePeerTest, ChunksFromAPeerAreAnsweredWithTheirRuns)
{
    open({});
    fill("0123456789abcdef0123");
    // 16 bytes in chunks of 4, then an empty last chunk: this side's 4 more bytes
    // come back as one run.
    start_peer("send 30313233583536373839585863646566 4", false);
    pump_until_peer_ends();
    EXPECT_EQ(log(), "begin-result 1\n"
                     "runs \nchunk-result 1\n"
                     "runs 4+1,\nchunk-result 1\n"
                     "runs 10+2,\nchunk-result 1\n"
                     "runs \nchunk-result 1\n"
                     "runs 16+4,\nchunk-result 1\n"
                     "done\n");
    // The runs become marks: 4+1 gives 4-4, 10+2 gives 10-11, and 16+4 gives 16-19.
    EXPECT_EQ(marks_of(view()), "4-4 10-11 16-19 ");
}

TEST_F(ComparePeerTest, ChunksOutOfOrderAreRefused)
{
    open({});
    fill("0123456789abcdef");
    start_peer("early", false);
    pump_until_peer_ends();
    // A chunk sent before any begin is refused.
    EXPECT_EQ(log(), "chunk-result 0\ndone\n");
    DeleteFileA(log_path.c_str());
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Reset so the second start_peer and TearDown do not use the closed handles.
    process = {};
    start_peer("oversize", false);
    pump_until_peer_ends();
    // A begin is accepted but the oversized chunk is refused, and nothing is marked.
    EXPECT_EQ(log(), "begin-result 1\nchunk-result 0\ndone\n");
    EXPECT_EQ(marks_of(view()), "");
}
