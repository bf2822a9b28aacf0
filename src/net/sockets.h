// Windows Sockets helpers shared by the TCP, UDP and ICMP transports.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <string>

namespace tarno {
namespace net {

// Starts Windows Sockets (version 2.2) once for the process; false when it cannot.
bool winsock_start();

// IPv4 address (network byte order) of a dotted address or a host name. Unlike
// inet_addr alone, "255.255.255.255" resolves and a failure is told apart.
bool resolve_host(const std::string& name, unsigned long& address);

// The first address of the machine's own host name, else INADDR_ANY.
unsigned long local_interface_address();

void close_socket(SOCKET& s);

// Waits until s can take more bytes: true when writable, false on error or after ms.
bool wait_writable(SOCKET s, DWORD ms);

// sockaddr_in for an address in network order and a port in host order.
sockaddr_in make_address(unsigned long address, int port);

} // namespace net
} // namespace tarno
