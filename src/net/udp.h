// Udp: datagrams to one remote address (unicast, a multicast group or the
// broadcast address) and from anyone at the local port.
#pragma once
#include "net/settings.h"
#include "net/sockets.h"
#include "net/trns_base.h"

namespace tarno {
namespace net {

class Udp : public CTrnsBase {
public:
    Udp() = default;
    ~Udp() { Close(); }

    bool Open(HWND target, void* settings) override;
    int Close() override;
    // One datagram of the n bytes to the remote address.
    int Write(const void* bytes, size_t n) override;

    bool Open(HWND target, udp_settings& settings) { return Open(target, static_cast<void*>(&settings)); }
    const sockaddr_in& RemoteAddress() const { return remote_; }

protected:
    // Receives whole datagrams; one that does not fit the buffer is dropped.
    void ReceiverMain() override;
    bool Fail(int& error_field, int error);

    sockaddr_in remote_ = {};
    sockaddr_in local_ = {};
    std::string host_;
    SOCKET socket_ = INVALID_SOCKET;
};

// Icmp: a raw ICMP socket; written bytes go out as they are, so the caller
// supplies the whole ICMP message. Received packets include the IP header.
class Icmp : public Udp {
public:
    ~Icmp() { Close(); }
    bool Open(HWND target, void* settings) override;
    bool Open(HWND target, icmp_settings& settings) { return Open(target, static_cast<void*>(&settings)); }
};

} // namespace net
} // namespace tarno
