/*
 * Exercises the Tcp transport against plain loopback sockets from net_peers, with Tcp as client
 * and as server. The tests cover binary sends and receives, open failures and the error code
 * written back into the settings, and serving one peer at a time. They also cover pausing, large
 * transfers bounded by receive_limit, and aborts and Close ending blocking work. A message-only
 * window records the notifications a server Tcp sends to the window given to Open, so their order
 * can be checked. Each test uses its own port in the 47101 to 47111 range.
 */
#include "net/tcp.h"
#include "net_peers.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace net_test;
using tarno::net::Tcp;
using tarno::net::tcp_settings;

namespace {

tcp_settings client_of(int port, const std::string& host = "127.0.0.1")
{
    tcp_settings s;
    s.host = host;
    s.port = port;
    s.timeout = 50;
    return s;
}

tcp_settings server_at(int port)
{
    tcp_settings s;
    s.port = port;
    s.timeout = 50;
    s.server = true;
    return s;
}

// Byte i is (7i + i/251) mod 256. For example, i = 251 gives (1757 + 1) mod 256 = 222. Without the
// i/251 term the sequence would repeat every 256 bytes, and a chunk lost or repeated at a multiple
// of 256 would go unnoticed.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

// A window that records what the TCP receiver tells it.
struct recorded {
    UINT message;
    std::string bytes;
};
// Global because recorder_proc is a plain window procedure. The one test that uses it clears it
// first.
std::vector<recorded> g_recorded;

LRESULT CALLBACK recorder_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Assumes the transport's messages form one contiguous range from WM_TRNS_RECEIVED to
    // WM_TRNS_ACCEPTED. Everything else goes to DefWindowProcA.
    if (m >= tarno::net::WM_TRNS_RECEIVED && m <= tarno::net::WM_TRNS_ACCEPTED) {
        recorded r{m, std::string()};
        if (m == tarno::net::WM_TRNS_RECEIVED)
            r.bytes.assign(reinterpret_cast<const char*>(lp), wp);
        g_recorded.push_back(r);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

HWND recorder_window()
{
    // A function-local static runs the registration once per process. Later windows reuse the
    // already registered class.
    static ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = recorder_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "net_test_recorder";
        return RegisterClassA(&wc);
    }();
    (void)atom;
    // HWND_MESSAGE makes a message-only window: it is never shown but still gets messages on the
    // creating thread.
    return CreateWindowA("net_test_recorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Pumps messages until the recorder holds n entries or ms passed.
void wait_recorded(size_t n, DWORD ms = 30000)
{
    DWORD began = GetTickCount();
    // recorder_proc runs only when this thread dispatches messages, hence the pumping inside the
    // wait.
    while (g_recorded.size() < n && GetTickCount() - began < ms) {
        testing_support::pump_messages();
        Sleep(2);
    }
}

} // namespace

TEST(Tcp, ClientSendsAndReceivesAndSeesThePeerLeave)
{
    SOCKET listener = tcp_listener(47101);
    ASSERT_NE(listener, INVALID_SOCKET);
    Tcp tcp;
    tcp_settings s = client_of(47101);
    ASSERT_TRUE(tcp.Open(nullptr, s));
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    // Open has already connected, so the connection waits in the listener's backlog and accept
    // returns at once.
    SOCKET peer = accept(listener, nullptr, nullptr);
    ASSERT_NE(peer, INVALID_SOCKET);

    // The embedded NUL and 0xFF bytes show that data is passed as raw bytes, not as a C string.
    std::string binary("a\0b\xff", 4);
    EXPECT_EQ(tcp.Write(binary.data(), binary.size()), 1);
    EXPECT_EQ(tcp_read(peer, 4), binary);
    ASSERT_TRUE(tcp_send_all(peer, std::string("x\0y", 3)));
    EXPECT_EQ(take_at_least(tcp, 3), std::string("x\0y", 3));

    // Nothing to send is no write.
    EXPECT_EQ(tcp.Write("z", 0), 0);
    // A null pointer with a nonzero length also sends nothing and returns 0.
    EXPECT_EQ(tcp.Write(nullptr, 1), 0);

    closesocket(peer);
    DWORD began = GetTickCount();
    // The peer's close is noticed asynchronously, so Connected is polled for up to 30 s.
    while (tcp.Connected() && GetTickCount() - began < 30000)
        Sleep(5);
    EXPECT_FALSE(tcp.Connected());
    EXPECT_EQ(tcp.Write("z", 1), 0) << "no peer, nothing sent";
    EXPECT_EQ(tcp.Close(), 1);
    // Close on an already closed link still returns 1.
    EXPECT_EQ(tcp.Close(), 1);
    closesocket(listener);
}

TEST(Tcp, OpenFailuresLeaveTheLinkClosed)
{
    struct {
        const char* name;
        tcp_settings settings;
        int error;
    } cases[] = {
        {"nobody listens", client_of(47102), 4},
        {"unknown host", client_of(47102, "no.such.host.invalid"), 9},
        {"empty host", client_of(47102, ""), 9},
    };
    Tcp tcp;
    for (auto& c : cases) {
        EXPECT_FALSE(tcp.Open(nullptr, c.settings)) << c.name;
        // Open writes its error code back into the settings object it is passed, so each case
        // checks its own copy.
        EXPECT_EQ(c.settings.error, c.error) << c.name;
        EXPECT_FALSE(tcp.IsOpen()) << c.name;
        EXPECT_EQ(tcp.Write("a", 1), 0) << c.name;
    }

    // A port another socket holds.
    SOCKET holder = tcp_listener(47103);
    ASSERT_NE(holder, INVALID_SOCKET);
    tcp_settings held = server_at(47103);
    // A server Open on a port that another socket already listens on fails with error 3.
    EXPECT_FALSE(tcp.Open(nullptr, held));
    EXPECT_EQ(held.error, 3);
    EXPECT_FALSE(tcp.IsOpen());
    closesocket(holder);
}

TEST(Tcp, ServerTakesOnePeerAtATimeAndTellsItsWindow)
{
    g_recorded.clear();
    HWND window = recorder_window();
    Tcp tcp;
    tcp_settings s = server_at(47104);
    ASSERT_TRUE(tcp.Open(window, s));
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);

    // Open listens before it returns: connecting at once works.
    SOCKET first = tcp_connect(47104);
    ASSERT_NE(first, INVALID_SOCKET);
    ASSERT_TRUE(tcp_send_all(first, "one"));
    // Waits for the first two notifications the first peer causes.
    wait_recorded(2);
    // The second peer waits in the backlog; its bytes come only after the first left.
    SOCKET second = tcp_connect(47104);
    ASSERT_NE(second, INVALID_SOCKET);
    ASSERT_TRUE(tcp_send_all(second, "two"));
    // The 200 ms gives the transport a chance to take the second peer. The count staying at 2
    // shows it did not.
    Sleep(200);
    testing_support::pump_messages();
    EXPECT_EQ(g_recorded.size(), 2u);
    EXPECT_EQ(tcp.Write("hi", 2), 1);
    EXPECT_EQ(tcp_read(first, 2), "hi");

    closesocket(first);
    wait_recorded(5);
    ASSERT_EQ(g_recorded.size(), 5u);
    // Five notifications in this exact order, compared by their numeric message values.
    const UINT expected[] = {0x512, 0x510, 0x511, 0x512, 0x510};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(g_recorded[i].message, expected[i]) << i;
    EXPECT_EQ(g_recorded[1].bytes, "one");
    // The second peer's bytes come in the fifth notification, after the first peer's departure was
    // reported.
    EXPECT_EQ(g_recorded[4].bytes, "two");
    EXPECT_EQ(tcp.Write("ok", 2), 1);
    EXPECT_EQ(tcp_read(second, 2), "ok");
    closesocket(second);
    tcp.Close();
    DestroyWindow(window);
}

TEST(Tcp, ServerBufferKeepsTheFirstPeersBytes)
{
    Tcp tcp;
    tcp_settings s = server_at(47105);
    ASSERT_TRUE(tcp.Open(nullptr, s));
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    SOCKET first = tcp_connect(47105);
    SOCKET second = tcp_connect(47105);
    ASSERT_TRUE(tcp_send_all(first, "first,"));
    ASSERT_TRUE(tcp_send_all(second, "second"));
    Sleep(200);
    // Both peers have sent before the first one leaves, and nothing has been taken yet.
    closesocket(first);
    // Nothing taken meanwhile: both peers' bytes are there, in order.
    Sleep(300);
    // The buffer holds the first peer's bytes followed by the second's, with no gap or loss.
    EXPECT_EQ(take_at_least(tcp, 12), "first,second");
    closesocket(second);
}

TEST(Tcp, BytesWaitInTheSocketUntilReceivingStarts)
{
    SOCKET listener = tcp_listener(47106);
    Tcp tcp;
    tcp_settings s = client_of(47106);
    ASSERT_TRUE(tcp.Open(nullptr, s));
    SOCKET peer = accept(listener, nullptr, nullptr);
    tcp_send_all(peer, "early");
    // Before StartReceiving nothing is read. The bytes stay in the socket and are delivered once
    // receiving starts.
    EXPECT_EQ(take_for(tcp, 150), "");
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    EXPECT_EQ(take_at_least(tcp, 5), "early");
    // Paused, the receiver reads nothing; started again, it goes on.
    tcp.Pause();
    Sleep(50);
    tcp_send_all(peer, "later");
    EXPECT_EQ(take_for(tcp, 150), "");
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    EXPECT_EQ(take_at_least(tcp, 5), "later");
    closesocket(peer);
    closesocket(listener);
}

TEST(Tcp, LargeWritesGoOutWholeBothWays)
{
    SOCKET listener = tcp_listener(47107);
    Tcp tcp;
    tcp_settings s = client_of(47107);
    ASSERT_TRUE(tcp.Open(nullptr, s));
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    SOCKET peer = accept(listener, nullptr, nullptr);

    // The peer reads slowly: sends only partly succeed and the write goes on.
    const std::string out = pattern(6u << 20);
    std::string arrived;
    std::thread reader([&] {
        Sleep(300);
        arrived = tcp_read(peer, out.size(), 20000);
    });
    EXPECT_EQ(tcp.Write(out.data(), out.size()), 1);
    reader.join();
    EXPECT_TRUE(arrived == out) << arrived.size();

    // 24 MiB towards the transport: the buffer holds at most its limit and the peer
    // waits; taken in turns, every byte arrives in order.
    const std::string in = pattern(24u << 20);
    std::thread writer([&] { tcp_send_all(peer, in); });
    // 1500 ms with nothing taken lets the buffer reach its cap. The first take then shows the cap
    // holds and that it is not empty.
    Sleep(1500);
    std::vector<unsigned char> part;
    tcp.TakeReceived(part);
    EXPECT_LE(part.size(), Tcp::receive_limit);
    EXPECT_GT(part.size(), 0u);
    std::string got(part.begin(), part.end());
    // The rest is counted from what the first take already returned.
    got += take_at_least(tcp, in.size() - got.size(), 20000);
    writer.join();
    EXPECT_TRUE(got == in) << got.size();
    closesocket(peer);
    closesocket(listener);
}

TEST(Tcp, WritesToAStalledPeerEndWhenAborted)
{
    SOCKET listener = tcp_listener(47108);
    Tcp tcp;
    tcp_settings s = client_of(47108);
    ASSERT_TRUE(tcp.Open(nullptr, s));
    SOCKET peer = accept(listener, nullptr, nullptr); // never reads
    // The peer never reads, so the 64 MiB Write cannot finish. It can only end through the abort
    // check, returning 0.
    abort_after stop(tcp, 300);
    const std::string big = pattern(64u << 20);
    DWORD began = GetTickCount();
    EXPECT_EQ(tcp.Write(big.data(), big.size()), 0);
    EXPECT_LT(GetTickCount() - began, 15000u); // not stalled for good
    closesocket(peer);
    closesocket(listener);
}

TEST(Tcp, AHangingConnectEndsWhenAborted)
{
    // A listener with backlog 0 and one queued connection makes the next connect hang.
    tarno::net::winsock_start();
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = tarno::net::make_address(loopback, 47109);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Backlog 0 with one connection already queued leaves no room, so the next connect to this
    // port does not complete on its own.
    ASSERT_EQ(listen(listener, 0), 0);
    SOCKET queued = tcp_connect(47109);
    Tcp tcp;
    abort_after stop(tcp, 500);
    tcp_settings s = client_of(47109);
    DWORD began = GetTickCount();
    bool opened = tcp.Open(nullptr, s);
    DWORD took = GetTickCount() - began;
    // The connect may still succeed on some systems, so only the failure path is checked. The
    // lower bound shows Open waited for the 500 ms abort instead of failing at once.
    if (!opened) {
        EXPECT_EQ(s.error, 4);
        EXPECT_GE(took, 400u);
        EXPECT_LT(took, 10000u); // ended by the abort, not by the system's connect timeout
    }
    tcp.Close();
    closesocket(queued);
    closesocket(listener);
}

TEST(Tcp, CloseEndsTheReceiverAtOnceInEveryState)
{
    SOCKET listener = tcp_listener(47110);
    // started = 0 closes with the receiver never started, started = 1 closes while it is
    // receiving.
    for (int started = 0; started < 2; ++started) {
        Tcp tcp;
        tcp_settings s = client_of(47110);
        // With a 30 s timeout, a Close that waited for the receiver's timeout would go over the 10
        // s bound below.
        s.timeout = 30000; // Close must not wait for it
        ASSERT_TRUE(tcp.Open(nullptr, s));
        SOCKET peer = accept(listener, nullptr, nullptr);
        if (started)
            tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
        Sleep(50);
        DWORD began = GetTickCount();
        tcp.Close();
        EXPECT_LT(GetTickCount() - began, 10000u) << started;
        closesocket(peer);
    }
    {
        // Destroyed while open and receiving: the receiver is stopped first.
        Tcp tcp;
        // The Tcp leaves this scope open and receiving, so its destructor has to stop the receiver
        // itself.
        tcp_settings s = server_at(47111);
        ASSERT_TRUE(tcp.Open(nullptr, s));
        tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    }
    closesocket(listener);
}
