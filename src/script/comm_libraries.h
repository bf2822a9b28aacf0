// The script libraries for external processes and devices: eui (run a command,
// set an environment variable) and sci, tcp, udp, icmp, each driving one of the
// process's transports with start, stop, read, read_table, read_line and write.
#pragma once
#include "net/trns_base.h"
#include "script/script_request.h"
#include "thread/oneshot_timeout.h"

#include <vector>

namespace tarno {
namespace script {

// One per transport library, process-wide. A link started in one script run stays
// open for the next until stop or the process's end.
struct comm_slot {
    net::CTrnsBase* transport;
    bool started;
    // Received bytes not yet returned (read_line keeps what follows its line).
    std::vector<unsigned char> pending;
    thread::oneshot_timeout timeout;
};

extern comm_slot sci_slot;
extern comm_slot tcp_slot;
extern comm_slot udp_slot;
extern comm_slot icmp_slot;

extern const script_module eui_module;
extern const script_module icmp_module;
extern const script_module sci_module;
extern const script_module tcp_module;
extern const script_module udp_module;

// Appends eui, icmp, sci, tcp and udp, in that order.
void append_comm_modules(std::vector<script_module>& modules);

// Closes every transport and clears the started flags: at the program's end, after
// the scripts stopped and before static destruction.
void comm_stop_all();

} // namespace script
} // namespace tarno
