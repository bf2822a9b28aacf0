/*
 * Shared transport machinery: five events, a bounded receive buffer and one receiver thread
 * running the subclass's ReceiverMain. The owner's thread steers the receiver through
 * StartReceiving, Pause and Attach. These update the atomic flags the receiver polls, then set
 * wake_ so a receiver blocked in WaitFor looks again. The receiver asks Room, passes bytes to
 * Deliver and peer changes to Notify. target_ and received_ are shared by both threads under
 * receive_lock_, and the shown Open methods call Attach before StartReceiver.
 */
#include "net/trns_base.h"

#include <algorithm>
#include <new>

namespace tarno {
namespace net {

CTrnsBase::CTrnsBase()
{
    receive_lock_.init();
    EnsureEvents();
}

CTrnsBase::~CTrnsBase()
{
    // The classes close in their own destructors, while their receiver code exists.
}

// A failed creation leaves events_ false, so StartReceiving, Pause, Attach and StartReceiver retry
// here and return early while it still fails.
bool CTrnsBase::EnsureEvents()
{
    if (events_)
        return true;
    try {
        run_.create(true, false);
        pause_.create(true, false);
        wake_.create(false, false);
        stop_.create(true, false);
        room_.create(false, false);
        events_ = true;
    } catch (const std::exception&) {
        events_ = false;
    }
    return events_;
}

void CTrnsBase::SetAbortCheck(abort_check check, void* context)
{
    abort_check_ = check;
    abort_context_ = context;
}

// --- receiving

void CTrnsBase::StartReceiving(UINT message_id)
{
    if (!EnsureEvents())
        return;
    message_id_ = message_id;
    if (open_ && !Receiving())
        DiscardIdleInput();
    // Flags before events: a receiver woken by wake_ rereads the atomics at once, so they must
    // already hold the new state.
    paused_ = false;
    running_ = true;
    pause_.reset();
    run_.set();
    wake_.set();
}

void CTrnsBase::Pause()
{
    if (!EnsureEvents())
        return;
    paused_ = true;
    pause_.set();
    wake_.set();
}

void CTrnsBase::Attach(HWND target)
{
    if (!EnsureEvents())
        return;
    if (IsReceiverRunning()) {
        // Give a delivery in flight to the former window time to end.
        Pause();
        Sleep(timeout_);
    }
    {
        thread::critical_section::lock hold(receive_lock_);
        target_ = target;
    }
    // With both flags clear Receiving is false, so the receiver idles in WaitFor until
    // StartReceiving; wake_ ends a wait already in progress.
    running_ = false;
    paused_ = false;
    run_.reset();
    pause_.reset();
    wake_.set();
}

void CTrnsBase::TakeReceived(std::vector<unsigned char>& out)
{
    bool was_full;
    {
        thread::critical_section::lock hold(receive_lock_);
        // Fullness is judged before the swap, since only a buffer that reached receive_limit (16
        // MiB) can leave a receiver waiting on room_.
        was_full = received_.size() >= receive_limit;
        out.clear();
        out.swap(received_);
    }
    if (was_full && events_)
        room_.set();
}

// --- receiver thread

bool CTrnsBase::StartReceiver()
{
    if (!EnsureEvents())
        return false;
    stopping_ = false;
    stop_.reset();
    try {
        receiver_.start(&CTrnsBase::receiver_proc, this);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void CTrnsBase::StopReceiver()
{
    if (!receiver_.is_running())
        return;
    Pause();
    stopping_ = true;
    stop_.set();
    receiver_.interrupt();
    receiver_.join();
    stopping_ = false;
    stop_.reset();
}

int CTrnsBase::receiver_proc(thread::easy_thread::argument* arg)
{
    static_cast<CTrnsBase*>(arg->user)->ReceiverMain();
    return 0;
}

bool CTrnsBase::Receiving() const
{
    return running_.load() && !paused_.load();
}

bool CTrnsBase::StopSignalled() const
{
    return stopping_.load();
}

// stop_ and wake_ take slots 0 and 1, and WaitForMultipleObjects answers the lowest signalled
// slot, so stop outranks wake and both outrank the caller's handles. index maps each later slot
// back to its position in handles; at most six caller handles fit.
int CTrnsBase::WaitFor(const HANDLE* handles, int count, DWORD ms)
{
    HANDLE all[8];
    int index[8];
    DWORD n = 0;
    all[n] = stop_.handle();
    index[n++] = wait_stop;
    all[n] = wake_.handle();
    index[n++] = wait_wake;
    for (int i = 0; i < count && n < 8; ++i) {
        if (handles[i]) {
            all[n] = handles[i];
            index[n++] = i;
        }
    }
    DWORD r = WaitForMultipleObjects(n, all, FALSE, ms);
    if (r >= WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + n)
        return index[r - WAIT_OBJECT_0];
    if (r == WAIT_TIMEOUT)
        return wait_timeout;
    // A failed wait must not turn into a spin.
    Sleep(ms == INFINITE ? 10 : std::min<DWORD>(ms, 10));
    return wait_timeout;
}

size_t CTrnsBase::Room()
{
    thread::critical_section::lock hold(receive_lock_);
    if (target_)
        return receive_chunk;
    // Example: 16 MiB minus 10 bytes held leaves room 10; at or above the limit, 0.
    return received_.size() >= receive_limit ? 0 : receive_limit - received_.size();
}

void CTrnsBase::Deliver(const unsigned char* bytes, size_t n)
{
    if (!n)
        return;
    HWND target;
    {
        thread::critical_section::lock hold(receive_lock_);
        target = target_;
        if (!target) {
            size_t room = received_.size() >= receive_limit ? 0 : receive_limit - received_.size();
            n = std::min(n, room);
            try {
                received_.insert(received_.end(), bytes, bytes + n);
            } catch (const std::bad_alloc&) {
                // Dropped: the receiver thread must not end on a full memory.
            }
            return;
        }
    }
    // Sent outside the lock so TakeReceived and Attach are not held up; a hung window fails the
    // send at once, a slow one after 1000 ms.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(target, message_id_, static_cast<WPARAM>(n),
                        reinterpret_cast<LPARAM>(bytes), SMTO_ABORTIFHUNG, 1000, &result);
}

void CTrnsBase::Notify(UINT message)
{
    HWND target;
    {
        thread::critical_section::lock hold(receive_lock_);
        target = target_;
    }
    if (target) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(target, message, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    }
}

} // namespace net
} // namespace tarno
