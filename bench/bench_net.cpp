// Transports over loopback: TCP throughput both ways beside plain Winsock, UDP
// round trips, the delay from a peer's send to TakeReceived, and Close.
#include "bench.h"
#include "net/tcp.h"
#include "net/udp.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

using tarno::net::make_address;
const unsigned long loopback = 0x0100007F;
// 256 MiB moved in each throughput figure, in pieces of 64 KiB.
const size_t total = 256u << 20;
const size_t piece = 64u << 10;

double now_s()
{
    // Seconds on the steady clock; only differences are used.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SOCKET listener(int port)
{
    tarno::net::winsock_start();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = make_address(loopback, port);
    BOOL on = TRUE;
    // SO_REUSEADDR lets the fixed port be bound again soon after an earlier run closed it.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(s, 4);
    return s;
}

SOCKET connect_to(int port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = make_address(loopback, port);
    // The listener's backlog completes this connection, so accept can be called later on the same
    // thread.
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return s;
}

void drain(SOCKET s, size_t n)
{
    std::vector<char> buffer(piece);
    while (n) {
        int r = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
        // Stops early on error or when the other side closes, instead of waiting for the rest.
        if (r <= 0)
            return;
        n -= static_cast<size_t>(r);
    }
}

void pour(SOCKET s, size_t n)
{
    std::vector<char> buffer(piece, 'x');
    while (n) {
        // send may take fewer bytes than asked; only what it took is subtracted.
        int r = send(s, buffer.data(), static_cast<int>(std::min(n, buffer.size())), 0);
        if (r <= 0)
            return;
        n -= static_cast<size_t>(r);
    }
}

tarno::net::tcp_settings client_of(int port)
{
    tarno::net::tcp_settings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.timeout = 50;
    return s;
}

} // namespace

BENCHMARK("net tcp")
{
    // One listener serves every connection in this benchmark, including the 20 in the Close
    // figures.
    SOCKET l = listener(47301);
    {
        // Plain Winsock as the reference: one socket pours, the other drains.
        SOCKET a = connect_to(47301);
        SOCKET b = accept(l, nullptr, nullptr);
        double t0 = now_s();
        std::thread reader([&] { drain(b, total); });
        pour(a, total);
        reader.join();
        bench::report("tcp loopback, plain Winsock 64 KiB sends", total / (now_s() - t0) / 1e6, "MB/s");
        closesocket(a);
        closesocket(b);
    }
    tarno::net::Tcp tcp;
    tarno::net::tcp_settings s = client_of(47301);
    tcp.Open(nullptr, s);
    tcp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    // Accepts the connection that Open queued on the listener; peer is the other end of tcp.
    SOCKET peer = accept(l, nullptr, nullptr);
    {
        std::vector<char> buffer(piece, 'y');
        double t0 = now_s();
        std::thread reader([&] { drain(peer, total); });
        // total / piece = 4096 writes of 64 KiB; the time ends when the reader has drained all of
        // it.
        for (size_t done = 0; done < total; done += piece)
            tcp.Write(buffer.data(), piece);
        reader.join();
        bench::report("tcp loopback, Tcp::Write 64 KiB to a peer", total / (now_s() - t0) / 1e6, "MB/s");
    }
    {
        double t0 = now_s();
        std::thread writer([&] { pour(peer, total); });
        size_t got = 0;
        std::vector<unsigned char> part;
        while (got < total) {
            tcp.TakeReceived(part);
            got += part.size();
            if (part.empty())
                Sleep(0);
        }
        writer.join();
        bench::report("tcp loopback, peer to TakeReceived", total / (now_s() - t0) / 1e6, "MB/s");
    }
    {
        // Delay from the peer's send until TakeReceived has the byte.
        const int rounds = 200;
        double sum = 0;
        std::vector<unsigned char> part;
        for (int i = 0; i < rounds; ++i) {
            double t0 = now_s();
            send(peer, "z", 1, 0);
            do
                tcp.TakeReceived(part);
            while (part.empty());
            sum += now_s() - t0;
            // A pause between rounds so each byte travels alone.
            Sleep(1);
        }
        bench::report("tcp delay from a peer's send to TakeReceived (mean of 200)", sum / rounds * 1e3, "ms");
    }
    // The long-lived peer is closed before the Close figures, which open their own links.
    closesocket(peer);
    {
        const int rounds = 20;
        double worst = 0, sum = 0;
        for (int i = 0; i < rounds; ++i) {
            tarno::net::Tcp t;
            tarno::net::tcp_settings c = client_of(47301);
            t.Open(nullptr, c);
            t.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
            SOCKET p = accept(l, nullptr, nullptr);
            // Gives the new link's receiving a moment to start before Close is timed.
            Sleep(5);
            double t0 = now_s();
            t.Close();
            double d = now_s() - t0;
            sum += d;
            worst = std::max(worst, d);
            closesocket(p);
        }
        bench::report("tcp Close of a receiving link (mean of 20)", sum / rounds * 1e3, "ms");
        bench::report("tcp Close of a receiving link (worst of 20)", worst * 1e3, "ms");
    }
    closesocket(l);
}

BENCHMARK("net udp")
{
    tarno::net::winsock_start();
    SOCKET echo = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in a = make_address(loopback, 47302);
    bind(echo, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int count = 10000;
    // Echoes at most count datagrams back to their sender, then ends; an error ends it sooner.
    std::thread echoer([&] {
        char buffer[2048];
        for (int i = 0; i < count; ++i) {
            sockaddr_in from;
            int len = sizeof from;
            int r = recvfrom(echo, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (r <= 0)
                return;
            sendto(echo, buffer, r, 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    });
    tarno::net::Udp udp;
    tarno::net::udp_settings s;
    s.host = "127.0.0.1";
    s.remote_port = 47302;
    // Udp sends from 47303 to the echo socket on 47302.
    s.local_port = 47303;
    s.timeout = 50;
    udp.Open(nullptr, s);
    udp.StartReceiving(tarno::net::WM_TRNS_RECEIVED);
    std::vector<unsigned char> part;
    int echoed = 0;
    // 32 bytes: the text then zeros, all sent and expected back.
    char datagram[32] = "datagram";
    double t0 = now_s();
    for (int i = 0; i < count; ++i) {
        udp.Write(datagram, sizeof datagram);
        double sent = now_s();
        do
            udp.TakeReceived(part);
        while (part.empty() && now_s() - sent < 1.0);
        // Only a reply of the full size counts as echoed.
        if (part.size() == sizeof datagram)
            ++echoed;
    }
    double took = now_s() - t0;
    echoer.join();
    bench::report("udp datagrams echoed one by one (of 10000)", echoed, "echoed");
    // The rate uses the whole loop time, including any 1 s waits for lost replies.
    bench::report("udp round trips", echoed / took, "per s");
    closesocket(echo);
}
