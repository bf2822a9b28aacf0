#include "net/serial.h"
#include "net_peers.h"

#include <gtest/gtest.h>
#include <thread>

using namespace net_test;
using tarno::net::Serial;
using tarno::net::serial_settings;

// COM7 echoes what it gets; COM8 and COM9 are two ends of one line
// (tests/support/isolated_net.sh sets them up).

namespace {

serial_settings port(int n, int byte_size = 8, int parity = 0, int stop_bits = 0)
{
    serial_settings s;
    s.port = n;
    s.baud = 115200;
    s.byte_size = byte_size;
    s.parity = parity;
    s.stop_bits = stop_bits;
    s.flow = 2;
    s.timeout = 50;
    return s;
}

// The far end of COM8, driven directly.
class far_end {
public:
    far_end()
    {
        h_ = CreateFileA("\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h_ == INVALID_HANDLE_VALUE)
            return;
        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        GetCommState(h_, &dcb);
        dcb.BaudRate = 115200;
        dcb.ByteSize = 8;
        dcb.Parity = 0;
        dcb.StopBits = 0;
        dcb.fBinary = TRUE;
        dcb.fOutX = dcb.fInX = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        SetCommState(h_, &dcb);
        COMMTIMEOUTS t = {MAXDWORD, 0, 0, 0, 1000};
        SetCommTimeouts(h_, &t);
    }
    ~far_end()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    void write(const std::string& bytes)
    {
        DWORD done = 0;
        WriteFile(h_, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    }
    std::string read(size_t n, DWORD ms)
    {
        std::string got;
        std::vector<char> buffer(65536);
        DWORD began = GetTickCount();
        while (got.size() < n && GetTickCount() - began < ms) {
            DWORD done = 0;
            if (ReadFile(h_, buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr) && done)
                got.append(buffer.data(), done);
            else
                Sleep(2);
        }
        return got;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 13 + i / 253) & 0xFF);
    return s;
}

} // namespace

TEST(Serial, RejectedOpensLeaveThePortClosed)
{
    struct {
        const char* name;
        serial_settings settings;
        int error;
    } cases[] = {
        {"no such port", port(99), 1},
        {"byte size 9", port(7, 9), 4},
        {"byte size 4", port(7, 4), 4},
        {"parity 5", port(7, 8, 5), 4},
        {"stop bits 3", port(7, 8, 0, 3), 4},
    };
    Serial serial;
    for (auto& c : cases) {
        EXPECT_FALSE(serial.Open(nullptr, c.settings)) << c.name;
        EXPECT_EQ(c.settings.error, c.error) << c.name;
        EXPECT_FALSE(serial.IsOpen()) << c.name;
        EXPECT_EQ(serial.Write("a", 1), 0) << c.name;
    }
    // The port is free for the next open.
    serial_settings good = port(7);
    EXPECT_TRUE(serial.Open(nullptr, good));
}

TEST(Serial, EchoComesBackWithEveryByteValue)
{
    Serial serial;
    for (int flow : {2, 1, 0}) {
        serial_settings s = port(7);
        s.flow = flow;
        ASSERT_TRUE(serial.Open(nullptr, s)) << flow;
        serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
        std::string all;
        for (int i = 0; i < 256; ++i) {
            // With XON/XOFF the line itself takes those two bytes.
            if (flow != 0 || (i != 0x11 && i != 0x13))
                all += static_cast<char>(i);
        }
        EXPECT_EQ(serial.Write(all.data(), all.size()), 1);
        EXPECT_EQ(take_at_least(serial, all.size()), all) << flow;
        EXPECT_EQ(serial.Write("x", 0), 0);
    }
    serial.Close();
    EXPECT_EQ(serial.Close(), 1);
}

TEST(Serial, BytesThatCameWhileIdleAreDropped)
{
    far_end peer;
    ASSERT_TRUE(peer.ok());
    Serial serial;
    serial_settings s = port(8);
    ASSERT_TRUE(serial.Open(nullptr, s));
    peer.write("stale");
    Sleep(2000); // the relay between the two ends has passed them on, also on a busy machine
    serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    peer.write("fresh");
    EXPECT_EQ(take_at_least(serial, 5), "fresh");
    EXPECT_EQ(take_for(serial, 100), "");
    // Paused, then started again: what came meanwhile is dropped too.
    serial.Pause();
    Sleep(100);
    peer.write("gone");
    Sleep(2000);
    serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    peer.write("kept");
    EXPECT_EQ(take_at_least(serial, 4), "kept");
}

TEST(Serial, LargeWritesArriveWholeBothWays)
{
    far_end peer;
    ASSERT_TRUE(peer.ok());
    Serial serial;
    serial_settings s = port(8);
    ASSERT_TRUE(serial.Open(nullptr, s));
    serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);

    // More than the queues hold: the write goes on after short completions while
    // the far end reads, and nothing queued is thrown away.
    const std::string out = pattern(300000);
    std::string arrived;
    std::thread reader([&] { arrived = peer.read(out.size(), 20000); });
    EXPECT_EQ(serial.Write(out.data(), out.size()), 1);
    reader.join();
    EXPECT_TRUE(arrived == out) << arrived.size();

    const std::string in = pattern(200000);
    std::thread writer([&] { peer.write(in); });
    std::string got = take_at_least(serial, in.size(), 20000);
    writer.join();
    EXPECT_TRUE(got == in) << got.size();
}

TEST(Serial, AWriteNobodyTakesFailsAndTheLinkStaysUsable)
{
    Serial serial;
    {
        // COM9 left unread: the line stalls once its buffers are full.
        serial_settings s = port(8);
        ASSERT_TRUE(serial.Open(nullptr, s));
        serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
        const std::string big = pattern(4u << 20);
        DWORD began = GetTickCount();
        {
            abort_after stop(serial, 500);
            EXPECT_EQ(serial.Write(big.data(), big.size()), 0);
        }
        EXPECT_LT(GetTickCount() - began, 15000u); // not stalled for good
        DWORD closing = GetTickCount();
        serial.Close();
        EXPECT_LT(GetTickCount() - closing, 10000u);
    }
    // What the stalled line held is drained by the far end; then the port works again.
    far_end peer;
    ASSERT_TRUE(peer.ok());
    peer.read(8u << 20, 1500);
    serial_settings s = port(8);
    ASSERT_TRUE(serial.Open(nullptr, s));
    serial.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    peer.read(1u << 20, 200);
    EXPECT_EQ(serial.Write("ok", 2), 1);
    EXPECT_EQ(peer.read(2, 2000), "ok");
}
