// Tcp: a TCP client, or a server for one peer at a time.
#pragma once
#include "net/settings.h"
#include "net/sockets.h"
#include "net/trns_base.h"

namespace tarno {
namespace net {

class Tcp : public CTrnsBase {
public:
    Tcp() { data_lock_.init(); }
    ~Tcp() { Close(); }

    bool Open(HWND target, void* settings) override;
    int Close() override;
    int Write(const void* bytes, size_t n) override;

    bool Open(HWND target, tcp_settings& settings) { return Open(target, static_cast<void*>(&settings)); }
    // A peer is connected (client: the connection still stands).
    bool Connected();

protected:
    void ReceiverMain() override;

private:
    bool Fail(tcp_settings& s, int error, SOCKET& socket);
    bool Connect(SOCKET s);

    sockaddr_in remote_ = {};
    sockaddr_in local_ = {};
    std::string host_;
    bool server_ = false;
    // Swapped by the receiver (accept, peer gone), used by Write, closed by Close:
    // all under data_lock_.
    SOCKET data_ = INVALID_SOCKET;
    SOCKET listen_ = INVALID_SOCKET;
    thread::critical_section data_lock_;
};

} // namespace net
} // namespace tarno
