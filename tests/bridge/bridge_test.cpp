#include "bridge/bridge_thread.h"
#include "bridge/console_output.h"
#include "bridge/operation_strage.h"
#include "bridge/std_stream_pipes.h"
#include "mfc/term_wnd/operation_strage_ex.h"
#include "stdio_capture.h"
#include "thread/easy_thread.h"
#include "thread/event.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include "test_support.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tarno::bridge;
using tarno::mfc::term_wnd::operation_strage_ex;
using tarno::mfc::term_wnd::WM_TERM_OUTPUT;
using tarno::thread::easy_thread;
using testing_support::stdio_capture;

namespace {

// An endpoint that records what happens to it.
struct recording_endpoint : operation_base {
    bool open_result = true;
    int opens = 0, closes = 0;
    bool open() override { ++opens; return open_result; }
    bool close() override { ++closes; return true; }
    size_t read(void*, size_t) override { return 0; }
    size_t write(const void*, size_t length) override { return length; }
};

std::string pop_all(operation_strage& s, size_t* largest = nullptr, size_t* count = nullptr)
{
    std::string text;
    chunk_queue::chunk c;
    while (s.pop_output(c)) {
        text.append(c.begin(), c.end());
        if (largest && c.size() > *largest)
            *largest = c.size();
        if (count)
            ++*count;
    }
    return text;
}

} // namespace

TEST(OperationStrage, ReadKeepsTheRestOfALongerChunk)
{
    operation_strage s;
    EXPECT_TRUE(s.open());
    char buf[8] = {};
    EXPECT_EQ(0u, s.read(buf, sizeof buf));
    s.push_input("abcdefghij", 10);
    s.push_input("XY", 2);
    EXPECT_EQ(4u, s.read(buf, 4));
    EXPECT_EQ("abcd", std::string(buf, 4));
    EXPECT_EQ(6u, s.read(buf, 8));
    EXPECT_EQ("efghij", std::string(buf, 6));
    EXPECT_EQ(2u, s.read(buf, 8));
    EXPECT_EQ("XY", std::string(buf, 2));

    EXPECT_EQ(0u, s.write("", 0));
    EXPECT_EQ(3u, s.write("abc", 3));
    EXPECT_EQ(1u, s.output_count());
    EXPECT_TRUE(s.open()); // empties both queues
    EXPECT_EQ(0u, s.output_count());
}

TEST(BridgeThread, StartRefusesMissingFailingOrRunningEndpoints)
{
    recording_endpoint a, b, bad;
    bad.open_result = false;
    bridge_thread pump;
    EXPECT_FALSE(pump.start(nullptr, &b));
    EXPECT_FALSE(pump.start(&a, nullptr));
    // An endpoint that does not open leaves nothing open and no pump.
    EXPECT_FALSE(pump.start(&a, &bad));
    EXPECT_FALSE(pump.is_running());
    EXPECT_EQ(a.opens, a.closes);
    EXPECT_FALSE(pump.start(&bad, &b));
    EXPECT_EQ(0, b.opens);

    ASSERT_TRUE(pump.start(&a, &b));
    recording_endpoint c, d;
    EXPECT_FALSE(pump.start(&c, &d));
    EXPECT_EQ(0, c.opens + d.opens);
    // Stopped while it sleeps between passes: both ends are still closed.
    Sleep(25);
    EXPECT_TRUE(pump.stop());
    EXPECT_EQ(a.opens, a.closes);
    EXPECT_EQ(b.opens, b.closes);
}

TEST(Bridge, OutputOfAnyThreadArrivesInOrderInChunksToldOnce)
{
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    operation_strage_ex window_side(window);
    operation_stdio stdio;
    bridge_thread pump;
    ASSERT_TRUE(pump.start(&window_side, &stdio));

    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += "line " + std::to_string(i) + "\n";
    easy_thread writer(
        [](easy_thread::argument* a) {
            const std::string* text = static_cast<const std::string*>(a->user);
            // Written in pieces of odd sizes; the pipe keeps them in order.
            for (size_t at = 0; at < text->size(); at += 1000)
                fwrite(text->data() + at, 1, std::min<size_t>(1000, text->size() - at), stdout);
            fputs("err\n", stderr);
            return 0;
        },
        &expected);
    writer.join();
    printf("ui\n");
    size_t largest = 0, count = 0;
    std::string got;
    DWORD start = GetTickCount();
    while (got.size() < expected.size() + 7 && GetTickCount() - start < 10000) {
        Sleep(20);
        got += pop_all(window_side, &largest, &count);
    }
    pump.stop();
    EXPECT_EQ(expected + "err\nui\n", got);
    EXPECT_LE(largest, 4096u);
    // One message tells of all the chunks: the window's queue is not filled with
    // one per chunk while the window has not yet taken any.
    MSG msg;
    size_t posted = 0;
    while (PeekMessageA(&msg, window, WM_TERM_OUTPUT, WM_TERM_OUTPUT, PM_REMOVE))
        ++posted;
    EXPECT_GT(count, 1u);
    EXPECT_EQ(posted, 1u);
    DestroyWindow(window);
}

TEST(Bridge, ScriptOutputWaitsWhileTheWindowHasNotTakenWhatCameBeforeButDirectWritesNever)
{
    // A script printing faster than the window shows is held back: what the window
    // has not taken stays bounded, and once it takes again every byte comes, in
    // order. A direct write into standard output meanwhile (the window's own
    // thread, which drains the window side, writing a line) returns at once and
    // keeps its place after the text it followed.
    operation_strage window_side;
    operation_stdio stdio;
    bridge_thread pump;
    ASSERT_TRUE(pump.start(&window_side, &stdio));
    console_output& queue = console_output::instance();
    queue.attach(&window_side);
    std::string expected;
    for (int i = 0; expected.size() < (4u << 20); ++i)
        expected += "output line " + std::to_string(i) + "\n";
    std::atomic<bool> written{false};
    output_source source;
    struct job {
        const std::string* text;
        std::atomic<bool>* written;
        output_source* source;
    } j = {&expected, &written, &source};
    easy_thread writer(
        [](easy_thread::argument* a) {
            auto* j = static_cast<job*>(a->user);
            for (size_t at = 0; at < j->text->size(); at += 1000)
                console_output::instance().write(j->source, j->text->data() + at,
                                                 std::min<size_t>(1000, j->text->size() - at));
            *j->written = true;
            return 0;
        },
        &j);
    DWORD start = GetTickCount();
    while (window_side.output_count() < operation_strage::room_chunks && GetTickCount() - start < 20000)
        Sleep(1);
    Sleep(500);
    // Looked at now, checked once all came: a failure's report goes to standard
    // output, which is held back until then.
    const size_t waiting = window_side.output_count();
    const bool written_early = written.load();
    const std::string direct(200000, 'd');
    fwrite(direct.data(), 1, direct.size(), stdout);
    fflush(stdout);
    const bool direct_returned = true;
    std::string got;
    chunk_queue::chunk c;
    start = GetTickCount();
    while (got.size() < expected.size() + direct.size() && GetTickCount() - start < 60000) {
        while (window_side.pop_output(c))
            got.append(c.begin(), c.end());
        Sleep(1);
    }
    writer.join();
    queue.detach(&window_side);
    pump.stop();
    // The room, what the held-back writer had queued and one read's chunks more.
    EXPECT_LE(waiting, size_t(operation_strage::room_chunks + 2 * console_output::hold_bound / 4096 + 16));
    EXPECT_FALSE(written_early);
    EXPECT_TRUE(direct_returned);
    const size_t at = got.find('d');
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(direct, got.substr(at, direct.size()));
    got.erase(at, direct.size());
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " bytes";
}

TEST(Bridge, ClosingRestoresTheFormerStreams)
{
    // Standard output goes to a file first; after a capture it must go there again.
    testing_support::temp_dir dir;
    std::string path = dir.file("out.txt");
    fflush(stdout);
    int keep = _dup(1);
    int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    ASSERT_GE(file, 0);
    ASSERT_EQ(0, _dup2(file, 1));
    printf("before|");
    {
        stdio_capture capture;
        ASSERT_TRUE(capture.started());
        printf("captured");
        EXPECT_EQ("captured", capture.finish());
    }
    printf("after");
    fflush(stdout);
    _dup2(keep, 1);
    _close(keep);
    _close(file);
    EXPECT_EQ("before|after", testing_support::read_file(path));
}

TEST(Bridge, ReopenEndsAWaitingReadAndLaterReadsUseTheNewPipe)
{
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    struct reader_state {
        tarno::thread::event ready, go;
        std::atomic<int> first{-2};
        std::string second;
    } s;
    s.ready.create(true, false);
    s.go.create(true, false);
    easy_thread reader(
        [](easy_thread::argument* a) {
            auto* s = static_cast<reader_state*>(a->user);
            s->ready.set();
            char line[64];
            s->first = fgets(line, sizeof line, stdin) ? 1 : -1;
            s->go.wait(5000);
            if (fgets(line, sizeof line, stdin))
                s->second = line;
            return 0;
        },
        &s);
    ASSERT_TRUE(s.ready.wait(30000));
    Sleep(100); // the reader now waits in the pipe
    EXPECT_EQ(-2, s.first.load());
    ASSERT_TRUE(capture.stdio().reopen());
    DWORD start = GetTickCount();
    while (s.first == -2 && GetTickCount() - start < 30000)
        Sleep(5);
    EXPECT_EQ(-1, s.first.load()); // end of input
    s.go.set();
    Sleep(100);
    EXPECT_TRUE(s.second.empty()); // waits on the new pipe
    EXPECT_EQ(6u, capture.stdio().write("hello\n", 6));
    reader.join();
    EXPECT_EQ("hello\n", s.second);
}

TEST(Bridge, ReopenKeepsInputNobodyReadYet)
{
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    EXPECT_EQ(10u, capture.stdio().write("help\nj 10\n", 10));
    ASSERT_TRUE(capture.stdio().reopen());
    ASSERT_TRUE(capture.stdio().reopen()); // a stop, then a new start
    EXPECT_EQ(4u, capture.stdio().write("abc\n", 4));
    HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(0));
    std::string got;
    char buffer[64];
    DWORD n = 0;
    while (got.size() < 14 && ReadFile(input, buffer, sizeof buffer, &n, nullptr) && n > 0)
        got.append(buffer, n);
    EXPECT_EQ("help\nj 10\nabc\n", got);
}

TEST(Bridge, LinesEndedWithEnterReadWithoutTheirCarriageReturn)
{
    // What the window writes (Enter sends CR LF), in the writes it comes in, and the
    // lines a reader of standard input gets, as from a text stream.
    struct {
        std::vector<std::string> writes;
        std::vector<std::string> lines;
    } cases[] = {
        {{"hello\r\n"}, {"hello\n"}},
        {{"y\r\n", "n\r\n"}, {"y\n", "n\n"}},
        {{"first\r\nsecond\r\n"}, {"first\n", "second\n"}}, // a paste
        {{"split\r", "\n"}, {"split\n"}},
        {{"a\rb\n"}, {"a\rb\n"}}, // a lone CR is no line end
        {{"\r\n"}, {"\n"}},
    };
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    for (const auto& c : cases) {
        for (const std::string& w : c.writes)
            EXPECT_EQ(w.size(), capture.stdio().write(w.data(), w.size()));
        for (const std::string& want : c.lines) {
            char line[64] = {};
            ASSERT_TRUE(fgets(line, sizeof line, stdin)) << want;
            EXPECT_EQ(want, line);
        }
    }
}

namespace {

// Reads standard input through its handle, the way the console does, until want
// bytes came or ms passed; an end of input (a fresh pipe) reads on from the new one.
std::string read_input_handle(size_t want, DWORD ms)
{
    std::string got;
    char buffer[4096];
    DWORD start = GetTickCount();
    while (got.size() < want && GetTickCount() - start < ms) {
        HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(0));
        DWORD waiting = 0, n = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) {
            Sleep(1);
            continue;
        }
        if (ReadFile(input, buffer, std::min<DWORD>(waiting, sizeof buffer), &n, nullptr))
            got.append(buffer, n);
    }
    return got;
}

} // namespace

TEST(Bridge, ReopenHandsOnLinesTheRuntimeStreamTookIn)
{
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    // A script reads one line: the runtime's stream takes in all three.
    EXPECT_EQ(14u, capture.stdio().write("one\ntwo\nthree\n", 14));
    char line[64] = {};
    ASSERT_TRUE(fgets(line, sizeof line, stdin));
    EXPECT_STREQ("one\n", line);
    // Stopped: the two lines it did not read come first, then what is typed next.
    ASSERT_TRUE(capture.stdio().reopen());
    EXPECT_EQ(5u, capture.stdio().write("four\n", 5));
    EXPECT_EQ("two\nthree\nfour\n", read_input_handle(15, 30000));
    // Nothing of them is left in the stream for the next script.
    EXPECT_EQ(5u, capture.stdio().write("five\n", 5));
    ASSERT_TRUE(fgets(line, sizeof line, stdin));
    EXPECT_STREQ("five\n", line);

    // A read that stopped inside a line hands on the rest of that line.
    EXPECT_EQ(11u, capture.stdio().write("abcdef\nghi\n", 11));
    ASSERT_EQ(2u, fread(line, 1, 2, stdin));
    ASSERT_TRUE(capture.stdio().reopen());
    ASSERT_TRUE(capture.stdio().reopen()); // a stop, then a new start
    EXPECT_EQ("cdef\nghi\n", read_input_handle(9, 30000));
}

TEST(Bridge, InputBeyondThePipesRoomWaitsInOrderAcrossAReopen)
{
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    // Nobody reads: far more than the pipe holds is taken at once and waits.
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += std::to_string(i) + "\n";
    DWORD t0 = GetTickCount();
    EXPECT_EQ(text.size(), capture.stdio().write(text.data(), text.size()));
    EXPECT_LT(GetTickCount() - t0, 10000u);
    ASSERT_TRUE(capture.stdio().reopen());
    // The reader gets it all, in order, as the pump moves the rest on.
    EXPECT_EQ(6u, capture.stdio().write("after\n", 6));
    std::string got = read_input_handle(text.size() + 6, 30000);
    EXPECT_TRUE(got == text + "after\n") << got.size();
}

TEST(Bridge, InputTypedWhileStandardInputIsReplacedKeepsItsPlace)
{
    // Pieces of three lines reach the pump's queue while stops and starts replace
    // standard input over and over. The reader takes them like the console (from
    // the pipe's handle) or like a script (through the runtime's stream, which
    // reads ahead); either way every line arrives once, in order.
    struct reader_state {
        bool through_stream;
        size_t want;
        std::string got;
        std::atomic<bool> done{false};
    };
    for (bool through_stream : {false, true}) {
        stdio_capture capture;
        ASSERT_TRUE(capture.started());
        // More pieces than the replacings counted below: the reader cannot be done
        // before the last piece was pushed, one per replacing.
        std::string expected;
        for (int i = 0; i < 150; ++i) {
            char lines[32];
            snprintf(lines, sizeof lines, "%05d\n%05d\n%05d\n", 3 * i, 3 * i + 1, 3 * i + 2);
            expected += lines;
        }
        // A few pieces typed ahead, the rest one between each two replacings.
        size_t pushed = 0;
        auto push_piece = [&] {
            if (pushed < expected.size()) {
                capture.window_side().push_input(expected.data() + pushed, 18);
                pushed += 18;
            }
        };
        for (int i = 0; i < 10; ++i)
            push_piece();
        reader_state s;
        s.through_stream = through_stream;
        s.want = expected.size();
        easy_thread reader(
            [](easy_thread::argument* a) {
                auto* s = static_cast<reader_state*>(a->user);
                if (!s->through_stream) {
                    s->got = read_input_handle(s->want, 20000);
                } else {
                    DWORD start = GetTickCount();
                    char line[64];
                    while (s->got.size() < s->want && GetTickCount() - start < 20000) {
                        if (fgets(line, sizeof line, stdin)) {
                            s->got += line;
                        } else {
                            clearerr(stdin); // end of a replaced pipe: read on from the new one
                            Sleep(1);
                        }
                    }
                }
                s->done = true;
                return 0;
            },
            &s);
        DWORD start = GetTickCount();
        int reopens = 0;
        while (!s.done && GetTickCount() - start < 20000) {
            push_piece();
            EXPECT_TRUE(capture.stdio().reopen());
            ++reopens;
        }
        reader.join();
        EXPECT_GT(reopens, 100) << through_stream;
        EXPECT_EQ(expected, s.got) << through_stream;
    }
}

TEST(Bridge, StreamsReplacedWhileReadKeepInputAndOutputApart)
{
    // Standard output's pipe is read without pause (besides the pump, a reader
    // that never sleeps) while this thread closes and opens the streams over and
    // over, typing a line into each fresh standard input. A read through a handle
    // closed meanwhile, whose value the system hands out again for the new pipes,
    // would take the typed line for output.
    stdio_capture capture;
    ASSERT_TRUE(capture.started());
    struct reader_state {
        operation_stdio* stdio;
        std::atomic<bool> done{false};
        std::string got;
    } s;
    s.stdio = &capture.stdio();
    easy_thread reader(
        [](easy_thread::argument* a) {
            auto* s = static_cast<reader_state*>(a->user);
            char buffer[4096];
            while (!s->done)
                s->got.append(buffer, s->stdio->read(buffer, sizeof buffer));
            return 0;
        },
        &s);
    DWORD start = GetTickCount();
    int cycles = 0;
    for (; cycles < 500 && GetTickCount() - start < 20000; ++cycles) {
        capture.stdio().close();
        ASSERT_TRUE(capture.stdio().open());
        EXPECT_EQ(6u, capture.stdio().write("typed\n", 6));
        printf("%d\n", cycles);
    }
    s.done = true;
    reader.join();
    // The streams still work after it: the last line arrives.
    printf("end\n");
    std::string shown;
    for (int i = 0; i < 3000 && shown.find("end\n") == std::string::npos; ++i) {
        Sleep(10);
        shown += pop_all(capture.window_side());
    }
    shown += capture.finish();
    EXPECT_NE(shown.find("end\n"), std::string::npos) << cycles;
    EXPECT_EQ(shown.find("typed"), std::string::npos);
    EXPECT_EQ(s.got.find("typed"), std::string::npos) << cycles;
}
