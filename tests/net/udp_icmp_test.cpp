/*
 * Tests the Udp and Icmp transports against loopback UDP sockets. They cover unicast both ways,
 * open failures and their error codes, broadcast and multicast addressing, an echo request to
 * loopback, and dropping whole datagrams once the receive buffer reaches receive_limit. checksum
 * computes the one's-complement checksum that the echo request carries.
 */
#include "net/udp.h"
#include "net_peers.h"

#include <gtest/gtest.h>

using namespace net_test;
using tarno::net::Icmp;
using tarno::net::icmp_settings;
using tarno::net::Udp;
using tarno::net::udp_settings;

namespace {

// mode 0 is plain unicast here. Tests pass 1 with a multicast group and 2 for broadcasting.
udp_settings udp_to(const std::string& host, int remote, int local, int mode = 0)
{
    udp_settings s;
    s.host = host;
    s.remote_port = remote;
    s.local_port = local;
    s.timeout = 50;
    s.mode = mode;
    return s;
}

// Adds big-endian 16-bit words, pads an odd last byte with a zero low byte, folds the carries back
// in and inverts. For example, bytes FF FF 00 02 sum to 0x10001, which folds to 0x0002 and gives
// 0xFFFD.
unsigned short checksum(const std::string& bytes)
{
    unsigned long sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
    if (bytes.size() & 1)
        sum += static_cast<unsigned char>(bytes.back()) << 8;
    // Folding can itself carry, so it repeats until nothing is left above 16 bits.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<unsigned short>(~sum);
}

} // namespace

TEST(Udp, UnicastBothWaysKeepsDatagramsWhole)
{
    SOCKET peer = udp_socket(47201);
    ASSERT_NE(peer, INVALID_SOCKET);
    Udp udp;
    udp_settings s = udp_to("127.0.0.1", 47201, 47202);
    ASSERT_TRUE(udp.Open(nullptr, s));
    udp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);

    std::string binary("p\0ng", 4);
    EXPECT_EQ(udp.Write(binary.data(), binary.size()), 1);
    int from = 0;
    EXPECT_EQ(udp_receive(peer, 2000, &from), binary);
    // The datagram comes from local_port 47202, so Open bound the configured local port.
    EXPECT_EQ(from, 47202);
    EXPECT_EQ(udp.Write("x", 0), 0);
    EXPECT_EQ(udp_receive(peer, 100), "") << "a write of nothing sends no datagram";

    udp_send(peer, 47202, "one");
    udp_send(peer, 47202, std::string("t\0o", 3));
    // Two datagrams end up joined in the buffer, with no boundary between them.
    EXPECT_EQ(take_at_least(udp, 6), std::string("onet\0o", 6));
    udp.Close();
    EXPECT_EQ(udp.Write("x", 1), 0);
    closesocket(peer);
}

TEST(Udp, OpenFailuresLeaveNoSocket)
{
    SOCKET holder = udp_socket(47203);
    ASSERT_NE(holder, INVALID_SOCKET);
    struct {
        const char* name;
        udp_settings settings;
        int error;
    } cases[] = {
        {"local port held", udp_to("127.0.0.1", 47204, 47203), 3},
        {"unknown host", udp_to("no.such.host.invalid", 47204, 47205), 9},
        {"unknown multicast group", udp_to("no.such.host.invalid", 47204, 47205, 1), 9},
    };
    Udp udp;
    for (auto& c : cases) {
        EXPECT_FALSE(udp.Open(nullptr, c.settings)) << c.name;
        EXPECT_EQ(c.settings.error, c.error) << c.name;
        EXPECT_FALSE(udp.IsOpen()) << c.name;
        EXPECT_EQ(udp.Write("a", 1), 0) << c.name;
    }
    // The port is free again afterwards: the failed opens kept nothing bound.
    udp_settings again = udp_to("127.0.0.1", 47204, 47205);
    EXPECT_TRUE(udp.Open(nullptr, again));
    closesocket(holder);
}

TEST(Udp, BroadcastGoesToTheBroadcastAddressWhateverTheHost)
{
    SOCKET peer = udp_socket(47206);
    Udp udp;
    // The host does not even resolve: broadcasting never asks for it.
    udp_settings s = udp_to("no.such.host.invalid", 47206, 47207, 2);
    ASSERT_TRUE(udp.Open(nullptr, s));
    // The remote address is all ones, whatever host was given.
    EXPECT_EQ(udp.RemoteAddress().sin_addr.s_addr, 0xFFFFFFFFu);
    EXPECT_EQ(udp.Write("all", 3), 1);
    EXPECT_EQ(udp_receive(peer, 2000), "all");
    closesocket(peer);
}

TEST(Udp, MulticastReachesTheGroupIncludingItself)
{
    // A member of the group besides the transport.
    SOCKET member = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    BOOL on = TRUE;
    // SO_REUSEADDR here, together with s.reuse on the transport, lets both sockets bind port
    // 47208.
    setsockopt(member, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in any = tarno::net::make_address(htonl(INADDR_ANY), 47208);
    ASSERT_EQ(bind(member, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    ip_mreq group;
    group.imr_multiaddr.s_addr = inet_addr("239.255.42.1");
    // The member joins the group on the address local_interface_address returns.
    group.imr_interface.s_addr = tarno::net::local_interface_address();
    ASSERT_EQ(setsockopt(member, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&group), sizeof group), 0);

    Udp udp;
    udp_settings s = udp_to("239.255.42.1", 47208, 47208, 1);
    s.reuse = true;
    s.ttl = 0; // never beyond this machine
    ASSERT_TRUE(udp.Open(nullptr, s));
    udp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    EXPECT_EQ(udp.Write("group", 5), 1);
    EXPECT_EQ(udp_receive(member, 2000), "group");
    // The transport also receives its own datagram as a member of the group.
    EXPECT_EQ(take_at_least(udp, 5), "group");
    closesocket(member);
}

TEST(Icmp, EchoToLoopbackShowsTheRequestThenTheReply)
{
    Icmp icmp;
    icmp_settings s;
    s.host = "127.0.0.1";
    s.timeout = 50;
    s.ttl = 64;
    ASSERT_TRUE(icmp.Open(nullptr, s)) << s.error;
    icmp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);

    std::string echo("\x08\x00\x00\x00\x12\x34\x00\x01" "dovra", 13);
    // The checksum is computed with its field still zero, then stored high byte first in bytes 2
    // and 3.
    unsigned short sum = checksum(echo);
    echo[2] = static_cast<char>(sum >> 8);
    echo[3] = static_cast<char>(sum & 0xFF);
    ASSERT_EQ(icmp.Write(echo.data(), echo.size()), 1);

    // Each packet arrives with its IP header (20 bytes) before the ICMP message.
    std::string got = take_at_least(icmp, 2 * (20 + echo.size()));
    ASSERT_EQ(got.size(), 2 * (20 + echo.size()));
    EXPECT_EQ(got[20], 8) << "own request first";
    // The second packet starts at 20 + 13 = 33, and its message type sits 20 bytes further, at
    // offset 53.
    EXPECT_EQ(got[20 + 20 + echo.size()], 0) << "then the reply";
    EXPECT_EQ(got.substr(got.size() - 5), "dovra");

    icmp_settings unknown = s;
    unknown.host = "no.such.host.invalid";
    // A failed Open on an open transport leaves it closed.
    EXPECT_FALSE(icmp.Open(nullptr, unknown));
    EXPECT_EQ(unknown.error, 9);
    EXPECT_FALSE(icmp.IsOpen());
}

TEST(Udp, AFullBufferDropsWholeDatagrams)
{
    SOCKET peer = udp_socket(47209);
    int big = 1 << 20;
    // A 1 MiB send buffer lets the peer's 60000-byte datagrams go out without being refused.
    setsockopt(peer, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&big), sizeof big);
    Udp udp;
    udp_settings s = udp_to("127.0.0.1", 47209, 47210);
    ASSERT_TRUE(udp.Open(nullptr, s));
    udp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    // More than the buffer holds, nothing taken meanwhile.
    const std::string datagram(60000, 'd');
    // 600 datagrams of 60000 bytes, 36,000,000 bytes in all.
    for (int i = 0; i < 600; ++i) {
        udp_send(peer, 47210, datagram);
        Sleep(1); // paced, so that the socket itself drops none
    }
    Sleep(300);
    std::vector<unsigned char> got;
    udp.TakeReceived(got);
    EXPECT_GT(got.size(), 0u);
    EXPECT_LE(got.size(), Udp::receive_limit);
    // Only whole datagrams are kept, and the buffer filled to within one datagram of
    // receive_limit, so it accepted datagrams until the next one no longer fit.
    EXPECT_EQ(got.size() % datagram.size(), 0u) << "only whole datagrams";
    EXPECT_GT(got.size(), Udp::receive_limit - datagram.size()) << "filled up";
    // Taken, there is room again.
    udp_send(peer, 47210, "next");
    // Once the buffer has been taken, a new datagram is accepted again.
    EXPECT_EQ(take_at_least(udp, 4), "next");
    closesocket(peer);
}
