// The process's four transports, one of each class, built before the program
// starts and closed at its end (close_all_transports, before static destruction).
#pragma once
#include "net/serial.h"
#include "net/tcp.h"
#include "net/udp.h"

namespace tarno {
namespace net {

extern Serial g_serial;
extern Tcp g_tcp;
extern Udp g_udp;
extern Icmp g_icmp;

void close_all_transports();

} // namespace net
} // namespace tarno
