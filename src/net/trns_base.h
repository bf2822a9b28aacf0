// CTrnsBase: one link to a device (serial port, TCP, UDP or ICMP). While open it
// runs one receiver thread that collects received bytes in a bounded buffer (or
// hands them to an attached window); the owner's thread opens, writes, takes the
// received bytes and closes.
#pragma once
// Winsock 2 has to come before windows.h, which otherwise brings the older
// winsock.h. This header uses no sockets itself; the socket transports' headers
// include it after net/sockets.h, and a file that includes it first (or a header
// built on it) gets Winsock 2 first for any socket header that follows. A file
// that had windows.h already only holds transports and needs no sockets.
#ifndef _INC_WINDOWS
#include <winsock2.h>
#endif
#include <windows.h>

#include "thread/critical_section.h"
#include "thread/easy_thread.h"
#include "thread/event.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace tarno {
namespace net {

// Messages to an attached window: received bytes (wParam count, lParam pointer to
// the bytes, valid during the send), a TCP peer that left, a TCP peer accepted.
const UINT WM_TRNS_RECEIVED = 0x510;
const UINT WM_TRNS_DISCONNECTED = 0x511;
const UINT WM_TRNS_ACCEPTED = 0x512;

// Asked now and then while the owner's thread waits on a device (a connect, a
// write the peer does not take): true ends the wait as a failure.
typedef bool (*abort_check)(void* context);

class CTrnsBase {
public:
    // The receive buffer holds at most this many bytes; when it is full the
    // receiver takes no more (a TCP peer is held back, datagrams are dropped).
    static constexpr size_t receive_limit = 16u << 20;
    // Bytes one receive takes at most.
    static constexpr size_t receive_chunk = 0x10000;

    // --- link
    // settings points to the class's own record (serial_settings, tcp_settings, ...).
    virtual bool Open(HWND target, void* settings) = 0;
    // Ends the receiver, then closes the device. Always 1.
    virtual int Close() = 0;
    // 1 when all n bytes went out, else 0.
    virtual int Write(const void* bytes, size_t n) = 0;

    // --- receiving
    void StartReceiving(UINT message_id);
    void Pause();
    // Replaces out's contents by the received bytes and empties the buffer.
    void TakeReceived(std::vector<unsigned char>& out);
    // Received bytes go to this window from now on (none: to the buffer); the
    // receiver idles until StartReceiving.
    void Attach(HWND target);

    bool IsOpen() const { return open_; }
    bool IsReceiverRunning() const { return receiver_.is_running() && !receiver_.has_finished(); }
    unsigned long Timeout() const { return timeout_; }
    void SetAbortCheck(abort_check check, void* context);

protected:
    CTrnsBase();
    ~CTrnsBase();
    CTrnsBase(const CTrnsBase&) = delete;
    CTrnsBase& operator=(const CTrnsBase&) = delete;

    // --- for the classes' Open and Close
    // Starts the receiver thread running ReceiverMain; false when it cannot start.
    bool StartReceiver();
    // Pauses, signals the receiver to stop and joins it.
    void StopReceiver();
    void SetTimeout(unsigned long ms) { timeout_ = ms; }
    bool Aborted() const { return abort_check_ && abort_check_(abort_context_); }
    bool open_ = false;

    // --- for the receivers
    virtual void ReceiverMain() = 0;
    // Called by StartReceiving before the receiver resumes: bytes that came while
    // it was idle are dropped here (the serial port's input queue).
    virtual void DiscardIdleInput() {}
    // Received and not paused.
    bool Receiving() const;
    bool StopSignalled() const;
    // Waits for a change of state (start, pause, attach) or the stop signal, and
    // also for the handles given (nullptr entries are skipped) up to ms.
    // Answers which: wait_stop, wait_wake, wait_timeout, or the index of the handle.
    enum { wait_stop = -1, wait_wake = -2, wait_timeout = -3 };
    int WaitFor(const HANDLE* handles, int count, DWORD ms);
    // Room left in the receive buffer (unbounded when a window is attached).
    size_t Room();
    // To the attached window, else appended to the buffer (as much as fits).
    void Deliver(const unsigned char* bytes, size_t n);
    // Tells the attached window (if any) of an accepted or a closed TCP peer.
    void Notify(UINT message);
    // Signalled when TakeReceived made room in a full buffer.
    HANDLE RoomEvent() const { return room_.handle(); }

private:
    static int receiver_proc(thread::easy_thread::argument* arg);
    bool EnsureEvents();

    // Set by StartReceiving, cleared by Attach.
    thread::event run_;
    // Set by Pause, cleared by StartReceiving and Attach.
    thread::event pause_;
    // Wakes the receiver after a change of run or pause (auto reset).
    thread::event wake_;
    // Tells the receiver to end (manual reset, set by StopReceiver).
    thread::event stop_;
    // Set when TakeReceived made room in a full buffer (auto reset).
    thread::event room_;
    bool events_ = false;
    // The states of run, pause and stop, read by the receiver between receives
    // without a system call each.
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopping_{false};

    thread::easy_thread receiver_;
    HWND target_ = nullptr;
    unsigned long timeout_ = 500;
    UINT message_id_ = WM_TRNS_RECEIVED;
    std::vector<unsigned char> received_;
    thread::critical_section receive_lock_;
    abort_check abort_check_ = nullptr;
    void* abort_context_ = nullptr;
};

} // namespace net
} // namespace tarno
