/*
 * Defines the four global transports; close_all_transports closes them serial, TCP, UDP, ICMP.
 */
#include "net/transports.h"

namespace tarno {
namespace net {

Serial g_serial;
Tcp g_tcp;
Udp g_udp;
Icmp g_icmp;

void close_all_transports()
{
    g_serial.Close();
    g_tcp.Close();
    g_udp.Close();
    g_icmp.Close();
}

} // namespace net
} // namespace tarno
