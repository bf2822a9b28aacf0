// Serial: a COM port in overlapped mode.
#pragma once
#include "net/settings.h"
#include "net/trns_base.h"

namespace tarno {
namespace net {

class Serial : public CTrnsBase {
public:
    Serial();
    ~Serial() { Close(); }

    bool Open(HWND target, void* settings) override;
    int Close() override;
    // Goes on after a short completion until every byte went out or the time for
    // n bytes at the baud rate (plus the timeout) is over; then 0.
    int Write(const void* bytes, size_t n) override;

    bool Open(HWND target, serial_settings& settings) { return Open(target, static_cast<void*>(&settings)); }

protected:
    void ReceiverMain() override;
    void DiscardIdleInput() override;

private:
    bool Fail(serial_settings& s, int error);
    void ClearErrors();
    // Waits for an overlapped operation to end, cancelling it first unless it
    // completed; the bytes it moved are answered either way.
    DWORD Finish(OVERLAPPED& ov, bool cancel);

    HANDLE port_ = INVALID_HANDLE_VALUE;
    OVERLAPPED write_ = {};
    OVERLAPPED read_ = {};
    unsigned long baud_ = 9600;
};

} // namespace net
} // namespace tarno
