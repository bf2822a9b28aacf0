/*
 * Small Windows Sockets helpers: starting the library once, turning a name or dotted address into
 * an IPv4 address, waiting for a socket to become writable, and building and closing socket
 * values. They keep no state beyond the one-time start result.
 */
#include "net/sockets.h"

#include <cstring>

namespace tarno {
namespace net {

bool winsock_start()
{
    // One start for the process, never cleaned up: transports reopen freely and
    // the process's end releases everything.
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

bool resolve_host(const std::string& name, unsigned long& address)
{
    if (name.empty())
        return false;
    unsigned long dotted = inet_addr(name.c_str());
    // inet_addr answers INADDR_NONE both for bad text and for the broadcast address, so that one
    // address is accepted by its text.
    if (dotted != INADDR_NONE || name == "255.255.255.255") {
        address = dotted;
        return true;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // Only IPv4 results are asked for; the first one with an address is taken.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

unsigned long local_interface_address()
{
    char name[256];
    unsigned long address;
    if (gethostname(name, sizeof name) == 0 && resolve_host(name, address))
        return address;
    // INADDR_ANY is 0, the same in either byte order.
    return htonl(INADDR_ANY);
}

void close_socket(SOCKET& s)
{
    if (s != INVALID_SOCKET) {
        closesocket(s);
        s = INVALID_SOCKET;
    }
}

bool wait_writable(SOCKET s, DWORD ms)
{
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval tv;
    // Example: 1500 ms becomes 1 s and 500,000 µs.
    tv.tv_sec = static_cast<long>(ms / 1000);
    tv.tv_usec = static_cast<long>(ms % 1000) * 1000;
    // Windows ignores select's first argument. The exception set reports a failed non-blocking
    // connect.
    int r = select(0, nullptr, &writable, &failed, &tv);
    return r > 0 && FD_ISSET(s, &writable) && !FD_ISSET(s, &failed);
}

sockaddr_in make_address(unsigned long address, int port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(static_cast<u_short>(port));
    return a;
}

} // namespace net
} // namespace tarno
