// The records a transport is opened with. The caller fills every field but the
// first; Open writes the error code only when it fails.
#pragma once
#include <string>

namespace tarno {
namespace net {

// Error codes Open writes into a settings record.
enum open_error {
    error_none = 0,
    error_open = 1,        // the port cannot be opened, or Windows Sockets cannot start
    error_socket = 2,      // the socket cannot be created
    error_bind = 3,        // bind or listen failed
    error_params = 4,      // serial parameters rejected, or TCP connect failed
    error_thread = 5,      // the receiver thread cannot start
    error_write_event = 6, // the serial write event cannot be created
    error_read_event = 7,  // the serial read event cannot be created
    error_queue = 8,       // the serial queue sizes are rejected
    error_host = 9,        // the host name does not resolve
};

enum serial_parity { parity_none = 0, parity_odd = 1, parity_even = 2, parity_mark = 3, parity_space = 4 };
enum serial_stop_bits { stop_one = 0, stop_one_and_half = 1, stop_two = 2 };
enum serial_flow { flow_xon_xoff = 0, flow_rts_cts = 1 }; // any other value: none

struct serial_settings {
    int error = error_none;
    int port = 0; // COM n
    unsigned long baud = 9600;
    int byte_size = 8;
    int parity = parity_none;
    int stop_bits = stop_one;
    int flow = -1;
    unsigned long timeout = 500; // ms
};

struct tcp_settings {
    int error = error_none;
    std::string host; // name or dotted address
    int port = 0;
    unsigned long timeout = 0; // ms, 0 = 500
    bool server = false;
    bool reuse = false;
};

enum udp_mode { udp_unicast = 0, udp_multicast = 1, udp_broadcast = 2 };

struct udp_settings {
    int error = error_none;
    std::string host;
    int remote_port = 0;
    int local_port = 0;
    unsigned long timeout = 0; // ms, 0 = 500
    int mode = udp_unicast;
    int ttl = 1; // multicast only
    bool reuse = false;
};

struct icmp_settings {
    int error = error_none;
    std::string host;
    unsigned long timeout = 0; // ms, 0 = 500
    int ttl = 64;
};

} // namespace net
} // namespace tarno
