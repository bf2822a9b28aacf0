// A time-out flag driven by a one-shot multimedia timer: arm it, then poll expired().
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>

namespace tarno {
namespace thread {

class oneshot_timeout {
public:
    oneshot_timeout() = default;
    // Cancels a pending timer; its callback never touches the object afterwards.
    ~oneshot_timeout();
    oneshot_timeout(const oneshot_timeout&) = delete;
    oneshot_timeout& operator=(const oneshot_timeout&) = delete;

    // 0 sets the flag at once. Otherwise clears it and starts a one-shot timer that
    // sets it after the delay; when no timer can be started the flag is set at once.
    // A timer armed earlier is cancelled first and can no longer set the flag.
    void arm(UINT milliseconds);
    bool expired() const { return expired_.load() != 0; }

private:
    static void CALLBACK on_timer(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    // Forgets the pending timer; answers its id for killing outside the lock.
    UINT detach();

    UINT timer_id_ = 0;
    // Names this object's pending timer in the process-wide table the callback
    // looks in, so that a late callback of an older timer finds nothing.
    uint32_t token_ = 0;
    std::atomic<uint8_t> expired_{1};
};

} // namespace thread
} // namespace tarno
