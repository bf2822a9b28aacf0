/*
 * Helpers that let the transport tests play the remote end over loopback with plain Winsock
 * sockets, and poll a transport's received buffer while pumping the thread's messages. The take
 * functions call TakeReceived on a CTrnsBase again and again and join the pieces. The tcp and udp
 * helpers wrap socket setup, select-based waits and sends, and each one calls winsock_start before
 * it creates a socket. abort_after installs a deadline check on a transport for as long as it
 * lives. Time is measured as unsigned differences of GetTickCount, so the tick counter wrapping
 * around does not break a wait.
 */
#include "net_peers.h"
#include "test_support.h"

#include <cstring>

namespace net_test {

using tarno::net::make_address;

std::string take_at_least(tarno::net::CTrnsBase& t, size_t n, DWORD ms)
{
    std::string got;
    std::vector<unsigned char> part;
    DWORD began = GetTickCount();
    // The result can be longer than n, because each take appends everything that was buffered. It
    // can also be shorter, when ms runs out first.
    while (got.size() < n && GetTickCount() - began < ms) {
        testing_support::pump_messages();
        t.TakeReceived(part);
        got.append(part.begin(), part.end());
        // Sleeps only while more bytes are needed, so a complete result comes back without an
        // extra delay.
        if (got.size() < n)
            Sleep(2);
    }
    return got;
}

std::string take_for(tarno::net::CTrnsBase& t, DWORD ms)
{
    std::string got;
    std::vector<unsigned char> part;
    DWORD began = GetTickCount();
    // The do-while polls at least once, even when ms is 0.
    do {
        testing_support::pump_messages();
        t.TakeReceived(part);
        got.append(part.begin(), part.end());
        Sleep(5);
    } while (GetTickCount() - began < ms);
    // A last take after the loop collects what arrived during the final Sleep.
    t.TakeReceived(part);
    got.append(part.begin(), part.end());
    return got;
}

SOCKET tcp_listener(int port)
{
    tarno::net::winsock_start();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = make_address(loopback, port);
    // Binds to the loopback address only, so only local peers reach it. A backlog of 4 lets a few
    // connections queue before anyone calls accept.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

SOCKET tcp_connect(int port)
{
    tarno::net::winsock_start();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = make_address(loopback, port);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

SOCKET udp_socket(int port)
{
    tarno::net::winsock_start();
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    BOOL on = TRUE;
    // SO_BROADCAST lets the socket send to the broadcast address. Binding to INADDR_ANY lets it
    // receive both loopback and broadcast datagrams at the port.
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in a = make_address(htonl(INADDR_ANY), port);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

bool readable(SOCKET s, DWORD ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Splits ms into seconds and microseconds, for example 2500 ms becomes {2, 500000}. Winsock
    // ignores select's first argument.
    timeval tv = {static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
    // Only a positive count means ready. A timeout (0) and an error (SOCKET_ERROR) both give
    // false.
    return select(0, &set, nullptr, nullptr, &tv) > 0;
}

std::string udp_receive(SOCKET s, DWORD ms, int* from_port)
{
    if (!readable(s, ms))
        return std::string();
    // 65536 bytes is at least the largest UDP datagram, so one recvfrom takes a datagram whole.
    char buffer[65536];
    sockaddr_in from;
    int len = sizeof from;
    int got = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (from_port)
        *from_port = ntohs(from.sin_port);
    // An error and an empty datagram both give an empty string.
    return got > 0 ? std::string(buffer, got) : std::string();
}

void udp_send(SOCKET s, int port, const std::string& bytes)
{
    sockaddr_in a = make_address(loopback, port);
    sendto(s, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

std::string tcp_read(SOCKET s, size_t n, DWORD ms)
{
    std::string got;
    std::vector<char> buffer(65536);
    DWORD began = GetTickCount();
    // Readiness is checked in 20 ms steps, so the deadline is tested at least that often even when
    // nothing arrives.
    while (got.size() < n && GetTickCount() - began < ms) {
        if (!readable(s, 20))
            continue;
        int r = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
        // 0 means the peer closed, a negative value is an error. Either one ends the read with
        // whatever was gathered so far.
        if (r <= 0)
            break;
        got.append(buffer.data(), r);
    }
    return got;
}

bool tcp_send_all(SOCKET s, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the rest, so the offset moves forward by what it accepted.
        int r = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (r <= 0)
            return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

// at_ is an absolute tick count: the moment from which due reports true.
abort_after::abort_after(tarno::net::CTrnsBase& t, DWORD ms) : t_(t), at_(GetTickCount() + ms)
{
    t_.SetAbortCheck(&abort_after::due, this);
}

abort_after::~abort_after()
{
    // Removes the callback, so the transport no longer calls into this object once it is gone.
    t_.SetAbortCheck(nullptr, nullptr);
}

bool abort_after::due(void* self)
{
    // The difference is read as signed, so the test survives the wraparound. With at_ = 0xFFFFFF00
    // and now = 0x00000010 the difference is 0x110, which is positive, so the check is due. Before
    // the deadline the difference is negative.
    return static_cast<LONG>(GetTickCount() - static_cast<abort_after*>(self)->at_) >= 0;
}

} // namespace net_test
