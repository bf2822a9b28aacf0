// Small loopback peers for the transport tests: plain Winsock sockets driven from
// the test thread (or a helper thread), and a poll of a transport's buffer.
#pragma once
#include "net/sockets.h"
#include "net/trns_base.h"

#include <string>
#include <vector>

namespace net_test {

const unsigned long loopback = 0x0100007F; // 127.0.0.1 in network order

// Takes received bytes until at least n arrived or ms passed (pumping messages).
std::string take_at_least(tarno::net::CTrnsBase& t, size_t n, DWORD ms = 30000);
// Whatever arrives within ms.
std::string take_for(tarno::net::CTrnsBase& t, DWORD ms);

// A bound TCP listener at the port (backlog 4), or INVALID_SOCKET.
SOCKET tcp_listener(int port);
SOCKET tcp_connect(int port);
// A UDP socket bound at the port (0: any), broadcast allowed.
SOCKET udp_socket(int port);
// Receives one datagram within ms; empty when none came.
std::string udp_receive(SOCKET s, DWORD ms, int* from_port = nullptr);
void udp_send(SOCKET s, int port, const std::string& bytes);
// Reads from a stream socket until n bytes or ms passed.
std::string tcp_read(SOCKET s, size_t n, DWORD ms = 30000);
bool tcp_send_all(SOCKET s, const std::string& bytes);
// Blocks until the socket is readable or ms passed.
bool readable(SOCKET s, DWORD ms);

// Makes the transport's waits give up ms from now (as a script's stop would), and
// forgets that again when it goes away.
class abort_after {
public:
    abort_after(tarno::net::CTrnsBase& t, DWORD ms);
    ~abort_after();

private:
    static bool due(void* self);
    tarno::net::CTrnsBase& t_;
    DWORD at_;
};

} // namespace net_test
