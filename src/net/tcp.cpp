#include "net/tcp.h"

#include <algorithm>

namespace tarno {
namespace net {

namespace {
// A write whose peer takes nothing for this long (beyond the timeout) fails.
const DWORD write_stall_ms = 5000;
// Slice of the waits that also ask the abort check.
const DWORD poll_ms = 20;
} // namespace

bool Tcp::Fail(tcp_settings& s, int error, SOCKET& socket)
{
    close_socket(socket);
    Close();
    s.error = error;
    return false;
}

bool Tcp::Open(HWND target, void* settings)
{
    tcp_settings& s = *static_cast<tcp_settings*>(settings);
    Close();
    if (!winsock_start()) {
        s.error = error_open;
        return false;
    }
    server_ = s.server;
    SetTimeout(s.timeout ? s.timeout : 500);

    SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (sock == INVALID_SOCKET) {
        s.error = error_socket;
        return false;
    }
    if (server_) {
        if (s.reuse) {
            BOOL on = TRUE;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        }
        local_ = make_address(htonl(INADDR_ANY), s.port);
        // Listening before Open returns: a peer may connect as soon as it has.
        if (bind(sock, reinterpret_cast<sockaddr*>(&local_), sizeof local_) != 0 || listen(sock, 1) != 0)
            return Fail(s, error_bind, sock);
        listen_ = sock;
    } else {
        host_ = s.host;
        unsigned long address;
        if (!resolve_host(host_, address))
            return Fail(s, error_host, sock);
        remote_ = make_address(address, s.port);
        if (!Connect(sock))
            return Fail(s, error_params, sock);
        thread::critical_section::lock hold(data_lock_);
        data_ = sock;
    }
    Attach(target);
    open_ = true;
    if (!StartReceiver()) {
        SOCKET none = INVALID_SOCKET;
        return Fail(s, error_thread, none);
    }
    return true;
}

bool Tcp::Connect(SOCKET sock)
{
    // Non-blocking, so that a connect that hangs can be given up when asked.
    u_long non_blocking = 1;
    ioctlsocket(sock, FIONBIO, &non_blocking);
    if (connect(sock, reinterpret_cast<sockaddr*>(&remote_), sizeof remote_) == 0)
        return true;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return false;
    for (;;) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(sock, &writable);
        FD_SET(sock, &failed);
        timeval tv = {0, static_cast<long>(poll_ms) * 1000};
        int r = select(0, nullptr, &writable, &failed, &tv);
        if (r < 0 || FD_ISSET(sock, &failed))
            return false;
        if (r > 0 && FD_ISSET(sock, &writable)) {
            int error = 0;
            int len = sizeof error;
            getsockopt(sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len);
            return error == 0;
        }
        if (Aborted())
            return false;
    }
}

int Tcp::Close()
{
    StopReceiver();
    {
        thread::critical_section::lock hold(data_lock_);
        close_socket(data_);
        close_socket(listen_);
    }
    open_ = false;
    return 1;
}

bool Tcp::Connected()
{
    thread::critical_section::lock hold(data_lock_);
    return data_ != INVALID_SOCKET;
}

int Tcp::Write(const void* bytes, size_t n)
{
    if (!bytes || !n)
        return 0;
    thread::critical_section::lock hold(data_lock_);
    if (data_ == INVALID_SOCKET)
        return 0;
    const char* p = static_cast<const char*>(bytes);
    size_t left = n;
    DWORD last_progress = GetTickCount();
    while (left) {
        int piece = static_cast<int>(std::min<size_t>(left, 1u << 20));
        int sent = send(data_, p, piece, 0);
        if (sent > 0) {
            p += sent;
            left -= static_cast<size_t>(sent);
            last_progress = GetTickCount();
            continue;
        }
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (Aborted() || GetTickCount() - last_progress > Timeout() + write_stall_ms)
                return 0;
            wait_writable(data_, poll_ms);
            continue;
        }
        return 0;
    }
    return 1;
}

void Tcp::ReceiverMain()
{
    WSAEVENT ready = WSACreateEvent();
    if (ready == WSA_INVALID_EVENT)
        return;
    std::vector<unsigned char> buffer(receive_chunk);
    bool accepting = server_;
    if (accepting)
        WSAEventSelect(listen_, ready, FD_ACCEPT);
    else
        WSAEventSelect(data_, ready, FD_READ | FD_CLOSE);
    HANDLE room = RoomEvent();
    WSANETWORKEVENTS seen;
    bool reset = false; // the data socket's event was reset since its last receive

    while (!StopSignalled()) {
        if (!Receiving()) {
            if (WaitFor(nullptr, 0, INFINITE) == wait_stop)
                break;
            continue;
        }
        if (accepting) {
            // The event is reset before the try, so a peer arriving after it signals again.
            WSAEnumNetworkEvents(listen_, ready, &seen);
            sockaddr_in peer;
            int len = sizeof peer;
            SOCKET s = accept(listen_, reinterpret_cast<sockaddr*>(&peer), &len);
            if (s == INVALID_SOCKET) {
                if (WaitFor(&ready, 1, Timeout()) == wait_stop)
                    break;
                continue;
            }
            // One peer at a time: further peers wait in the backlog until this one leaves.
            WSAEventSelect(listen_, nullptr, 0);
            WSAEventSelect(s, ready, FD_READ | FD_CLOSE);
            {
                thread::critical_section::lock hold(data_lock_);
                data_ = s;
                remote_ = peer;
            }
            accepting = false;
            Notify(WM_TRNS_ACCEPTED);
            continue;
        }
        size_t space = Room();
        if (!space) {
            // Full: the peer is held back by TCP until the owner takes the bytes.
            if (WaitFor(&room, 1, INFINITE) == wait_stop)
                break;
            continue;
        }
        int got = recv(data_, reinterpret_cast<char*>(buffer.data()),
                       static_cast<int>(std::min(space, buffer.size())), 0);
        if (got > 0) {
            Deliver(buffer.data(), static_cast<size_t>(got));
            reset = false;
            continue;
        }
        if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // Nothing there: reset the event, then look once more, so that bytes
            // arriving in between signal it again; only then wait.
            if (!reset) {
                WSAEnumNetworkEvents(data_, ready, &seen);
                reset = true;
                continue;
            }
            reset = false;
            if (WaitFor(&ready, 1, Timeout()) == wait_stop)
                break;
            continue;
        }
        // The peer left, or the connection failed.
        {
            thread::critical_section::lock hold(data_lock_);
            close_socket(data_);
        }
        Notify(WM_TRNS_DISCONNECTED);
        if (!server_)
            break;
        accepting = true;
        WSAEventSelect(listen_, ready, FD_ACCEPT);
    }
    thread::critical_section::lock hold(data_lock_);
    if (data_ != INVALID_SOCKET)
        WSAEventSelect(data_, nullptr, 0);
    if (listen_ != INVALID_SOCKET)
        WSAEventSelect(listen_, nullptr, 0);
    WSACloseEvent(ready);
}

} // namespace net
} // namespace tarno
