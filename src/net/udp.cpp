/*
 * Opens, writes and receives for the UDP and raw ICMP transports, both on socket_. Open creates
 * the socket, resolves the host into remote_, binds a local address, attaches the target and
 * starts the receiver. Failures after Winsock starts go through Fail, which closes and records the
 * error in the settings. Write sends one datagram to remote_, retrying while the socket would
 * block. ReceiverMain reads whole datagrams on the receiver thread and sleeps on a socket event
 * between them; Icmp reuses Close, Write and ReceiverMain.
 */
#include "net/udp.h"

#include <algorithm>

namespace tarno {
namespace net {

bool Udp::Fail(int& error_field, int error)
{
    Close();
    error_field = error;
    return false;
}

bool Udp::Open(HWND target, void* settings)
{
    udp_settings& s = *static_cast<udp_settings*>(settings);
    Close();
    if (!winsock_start()) {
        s.error = error_open;
        return false;
    }
    unsigned long local_interface = local_interface_address();
    socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socket_ == INVALID_SOCKET)
        return Fail(s.error, error_socket);
    SetTimeout(s.timeout ? s.timeout : 500);
    host_ = s.mode == udp_broadcast ? std::string("255.255.255.255") : s.host;
    // Set in every mode: Winsock refuses a sendto to a broadcast address unless SO_BROADCAST is
    // on.
    BOOL on = TRUE;
    setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);

    unsigned long address;
    if (!resolve_host(host_, address))
        return Fail(s.error, error_host);
    remote_ = make_address(address, s.remote_port);
    // Multicast only: the TTL bounds the hops, and outgoing packets and the later group join use
    // the local interface read above.
    if (s.mode == udp_multicast) {
        DWORD ttl = static_cast<DWORD>(s.ttl);
        setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);
        in_addr iface;
        iface.s_addr = local_interface;
        setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&iface), sizeof iface);
    }

    local_ = make_address(htonl(INADDR_ANY), s.local_port);
    if (s.reuse)
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local_), sizeof local_) != 0)
        return Fail(s.error, error_bind);

    Attach(target);
    if (s.mode == udp_multicast) {
        ip_mreq group;
        group.imr_multiaddr.s_addr = address;
        group.imr_interface.s_addr = local_interface;
        setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&group), sizeof group);
    }
    open_ = true;
    // open_ is set before the thread starts; if it cannot start, Fail's Close clears open_ again.
    if (!StartReceiver())
        return Fail(s.error, error_thread);
    return true;
}

bool Icmp::Open(HWND target, void* settings)
{
    icmp_settings& s = *static_cast<icmp_settings*>(settings);
    Close();
    if (!winsock_start()) {
        s.error = error_open;
        return false;
    }
    socket_ = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (socket_ == INVALID_SOCKET)
        return Fail(s.error, error_socket);
    SetTimeout(s.timeout ? s.timeout : 500);
    host_ = s.host;
    unsigned long address;
    if (!resolve_host(host_, address))
        return Fail(s.error, error_host);
    remote_ = make_address(address, 0);
    int ttl = s.ttl;
    setsockopt(socket_, IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);
    local_ = make_address(htonl(INADDR_ANY), 0);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local_), sizeof local_) != 0)
        return Fail(s.error, error_bind);
    Attach(target);
    open_ = true;
    if (!StartReceiver())
        return Fail(s.error, error_thread);
    return true;
}

int Udp::Close()
{
    // Receiver first, so its thread no longer reads socket_ when the socket is closed.
    StopReceiver();
    close_socket(socket_);
    open_ = false;
    return 1;
}

int Udp::Write(const void* bytes, size_t n)
{
    if (!bytes || !n || socket_ == INVALID_SOCKET || n > 0xFFFF)
        return 0;
    DWORD began = GetTickCount();
    for (;;) {
        int sent = sendto(socket_, static_cast<const char*>(bytes), static_cast<int>(n), 0,
                          reinterpret_cast<const sockaddr*>(&remote_), sizeof remote_);
        if (sent == static_cast<int>(n))
            return 1;
        // Only a would-block answer is retried, until Timeout ms have passed since began; unsigned
        // tick subtraction stays right across wraparound. Example: timeout 500, began 1000, now
        // 1600 gives 600 > 500, so 0.
        if (sent != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK ||
            GetTickCount() - began > Timeout() || Aborted())
            return 0;
        wait_writable(socket_, 20);
    }
}

void Udp::ReceiverMain()
{
    WSAEVENT ready = WSACreateEvent();
    if (ready == WSA_INVALID_EVENT)
        return;
    // WSAEventSelect also makes the socket non-blocking, so recvfrom answers WSAEWOULDBLOCK
    // instead of holding the thread when nothing waits.
    WSAEventSelect(socket_, ready, FD_READ);
    std::vector<unsigned char> buffer(receive_chunk);
    WSANETWORKEVENTS seen;
    bool reset = false; // the socket's event was reset since its last receive
    while (!StopSignalled()) {
        if (!Receiving()) {
            if (WaitFor(nullptr, 0, INFINITE) == wait_stop)
                break;
            continue;
        }
        sockaddr_in from;
        int len = sizeof from;
        // A datagram larger than the 65536-byte buffer fails with WSAEMSGSIZE and takes the error
        // path, so it is dropped.
        int got = recvfrom(socket_, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                           reinterpret_cast<sockaddr*>(&from), &len);
        // Delivered only whole: with less room than got bytes the datagram is dropped, not split;
        // with a window attached the room is 65536, enough for any datagram received.
        if (got >= 0) {
            // An empty datagram is ignored.
            if (got > 0 && Room() >= static_cast<size_t>(got))
                Deliver(buffer.data(), static_cast<size_t>(got));
            reset = false;
            continue;
        }
        bool nothing = WSAGetLastError() == WSAEWOULDBLOCK;
        // Nothing there: reset the event, then look once more, so that a datagram
        // arriving in between signals it again; only then wait.
        if (nothing && !reset) {
            WSAEnumNetworkEvents(socket_, ready, &seen);
            reset = true;
            continue;
        }
        // WaitFor also returns on wake_, so a Pause or Attach is noticed without waiting out the
        // timeout.
        reset = false;
        // An error is ignored; a repeating one must not spin.
        if (WaitFor(&ready, 1, nothing ? Timeout() : 1) == wait_stop)
            break;
    }
    WSAEventSelect(socket_, nullptr, 0);
    WSACloseEvent(ready);
}

} // namespace net
} // namespace tarno
