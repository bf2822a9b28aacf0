/*
 * Drives one COM port for the transport base: Open sets up the port, its two overlapped records
 * and the receiver, Write sends from the caller's thread, and ReceiverMain reads on the receiver
 * thread and hands bytes to Deliver. Write uses write_ and the receiver uses read_, each with its
 * own manual-reset event, so the two directions never share an OVERLAPPED record. Every operation
 * ends in Finish, which waits for completion before the record or buffer is reused. Close undoes
 * whatever part of Open succeeded and also runs from the destructor.
 */
#include "net/serial.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarno {
namespace net {

namespace {
// Driver queue size for both input and output (64 KiB), passed to SetupComm.
const DWORD queue_size = 0x10000;
// Longest single wait in Write, so the deadline and Aborted are checked at least this often.
const DWORD poll_ms = 20;

// The two events are named after the port and the direction (and the process,
// so that two programs never share them).
HANDLE make_port_event(int port, const char* direction)
{
    char name[80];
    // Example: port 3 in process 1234 gives "tarno.net.COM3.write.1234". The event is manual-reset
    // and starts unsignalled.
    std::snprintf(name, sizeof name, "tarno.net.COM%d.%s.%lu", port, direction, GetCurrentProcessId());
    return CreateEventA(nullptr, TRUE, FALSE, name);
}
} // namespace

Serial::Serial() {}

bool Serial::Fail(serial_settings& s, int error)
{
    // Releases whatever Open had built so far before the error is recorded. Close does not touch
    // the settings, so the code stays.
    Close();
    s.error = error;
    return false;
}

bool Serial::Open(HWND target, void* settings)
{
    serial_settings& s = *static_cast<serial_settings*>(settings);
    // Reopening first releases any earlier port, events and receiver. A failed CreateFile needs no
    // Fail, because nothing new is held yet.
    Close();
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", s.port);
    port_ = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port_ == INVALID_HANDLE_VALUE) {
        s.error = error_open;
        return false;
    }
    if (!SetupComm(port_, queue_size, queue_size))
        return Fail(s, error_queue);

    // A read of n bytes may wait timeout + 5·n ms, and a write waits the timeout alone. A failed
    // SetCommTimeouts is not treated as an error.
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 5;
    timeouts.ReadTotalTimeoutConstant = s.timeout;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = s.timeout;
    SetCommTimeouts(port_, &timeouts);
    SetTimeout(s.timeout);
    baud_ = s.baud;

    DCB dcb;
    std::memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    GetCommState(port_, &dcb);
    dcb.BaudRate = s.baud;
    dcb.ByteSize = static_cast<BYTE>(s.byte_size);
    dcb.Parity = static_cast<BYTE>(s.parity);
    dcb.StopBits = static_cast<BYTE>(s.stop_bits);
    dcb.fBinary = TRUE;
    dcb.fParity = s.parity != parity_none;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (s.flow == flow_xon_xoff) {
        dcb.fOutX = TRUE;
        dcb.fInX = TRUE;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.XonLim = 0xFFFF;
        dcb.XoffLim = 0xFFFF;
    } else if (s.flow == flow_rts_cts) {
        dcb.fOutxCtsFlow = TRUE;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    // Values the device-control block cannot carry are refused here, before the
    // driver sees them truncated.
    bool valid = s.byte_size >= 5 && s.byte_size <= 8 && s.parity >= parity_none && s.parity <= parity_space &&
                 s.stop_bits >= stop_one && s.stop_bits <= stop_two && s.baud > 0;
    if (!valid || !SetCommState(port_, &dcb))
        return Fail(s, error_params);

    write_.hEvent = make_port_event(s.port, "write");
    if (!write_.hEvent)
        return Fail(s, error_write_event);
    read_.hEvent = make_port_event(s.port, "read");
    if (!read_.hEvent)
        return Fail(s, error_read_event);

    Attach(target);
    open_ = true;
    // The port is marked open before the receiver starts. A failed start goes through Fail, which
    // stops the receiver and closes everything.
    if (!StartReceiver())
        return Fail(s, error_thread);
    CancelIo(port_);
    return true;
}

int Serial::Close()
{
    StopReceiver();
    if (port_ != INVALID_HANDLE_VALUE) {
        SetCommMask(port_, 0);
        CloseHandle(port_);
        port_ = INVALID_HANDLE_VALUE;
    }
    // Both records are zeroed, events included, so a second Close or the next Open never closes or
    // reuses a stale event handle.
    for (OVERLAPPED* ov : {&write_, &read_}) {
        if (ov->hEvent)
            CloseHandle(ov->hEvent);
        std::memset(ov, 0, sizeof *ov);
    }
    open_ = false;
    return 1;
}

void Serial::ClearErrors()
{
    DWORD errors = 0;
    COMSTAT status;
    ClearCommError(port_, &errors, &status);
}

DWORD Serial::Finish(OVERLAPPED& ov, bool cancel)
{
    if (cancel)
        CancelIoEx(port_, &ov);
    DWORD moved = 0;
    // Waits for the end: the buffer and the record may be reused only then. A
    // cancelled or timed-out operation still reports the bytes it moved.
    if (!GetOverlappedResult(port_, &ov, &moved, TRUE))
        ClearErrors();
    return moved;
}

void Serial::DiscardIdleInput()
{
    // Only the input: bytes in the output queue were already reported sent.
    if (port_ != INVALID_HANDLE_VALUE)
        PurgeComm(port_, PURGE_RXCLEAR);
}

int Serial::Write(const void* bytes, size_t n)
{
    if (port_ == INVALID_HANDLE_VALUE || !bytes || !n)
        return 0;
    // About 11 bit times a byte (start, 8 data, parity, stop) at the baud rate.
    unsigned long long budget = Timeout() + (static_cast<unsigned long long>(n) * 11000 + baud_ - 1) / baud_;
    unsigned long long deadline = GetTickCount64() + budget;
    const char* p = static_cast<const char*>(bytes);
    size_t left = n;
    while (left) {
        // Each WriteFile gets at most 1 MiB; larger buffers go out in several pieces under the one
        // deadline.
        DWORD piece = static_cast<DWORD>(std::min<size_t>(left, 1u << 20));
        ResetEvent(write_.hEvent);
        DWORD done = 0;
        if (!WriteFile(port_, p, piece, nullptr, &write_)) {
            if (GetLastError() != ERROR_IO_PENDING) {
                ClearErrors();
                return 0;
            }
            bool completed = false;
            // Waits in slices of at most poll_ms, cut to the time left, so a deadline or an abort
            // is noticed within 20 ms. Leaving the loop without completion makes Finish cancel the
            // write.
            while (!completed) {
                unsigned long long now = GetTickCount64();
                if (now >= deadline || Aborted())
                    break;
                DWORD slice = static_cast<DWORD>(std::min<unsigned long long>(poll_ms, deadline - now));
                completed = WaitForSingleObject(write_.hEvent, slice) == WAIT_OBJECT_0;
            }
            done = Finish(write_, !completed);
        } else {
            done = Finish(write_, false);
        }
        p += done;
        // The min keeps left from wrapping if the driver reports more bytes than the piece held.
        left -= std::min<size_t>(done, left);
        if (!left)
            break;
        // A deadline or abort between pieces fails the whole write with 0, even after some bytes
        // went out.
        if (GetTickCount64() >= deadline || Aborted()) {
            ClearErrors();
            return 0;
        }
        if (!done)
            Sleep(5); // a stalled peer: no spinning while the time runs
    }
    return 1;
}

void Serial::ReceiverMain()
{
    std::vector<unsigned char> buffer(receive_chunk);
    HANDLE room = RoomEvent();
    HANDLE read_done = read_.hEvent;
    while (!StopSignalled()) {
        if (!Receiving()) {
            if (WaitFor(nullptr, 0, INFINITE) == wait_stop)
                break;
            continue;
        }
        size_t space = Room();
        if (!space) {
            if (WaitFor(&room, 1, INFINITE) == wait_stop)
                break;
            continue;
        }
        // Read what is queued at once; with nothing queued, one byte waits for the
        // next to come (up to the read's own time-out), so an idle port sleeps.
        DWORD errors = 0;
        COMSTAT status = {};
        // A failed status query counts as an empty queue, so the read falls back to one byte.
        if (!ClearCommError(port_, &errors, &status))
            status.cbInQue = 0;
        // Example: 300 bytes queued with room for 100 reads 100; nothing queued reads 1.
        DWORD want = status.cbInQue ? static_cast<DWORD>(std::min<size_t>({status.cbInQue, space, buffer.size()})) : 1;
        ResetEvent(read_done);
        DWORD got = 0;
        if (ReadFile(port_, buffer.data(), want, nullptr, &read_)) {
            got = Finish(read_, false);
        } else if (GetLastError() == ERROR_IO_PENDING) {
            // Allows the driver's own time-out for want bytes (Timeout() plus 5 ms a byte) and one
            // second more. Any answer but 0 cancels the read, whose bytes still count.
            int woke = WaitFor(&read_done, 1, Timeout() + 5 * want + 1000);
            got = Finish(read_, woke != 0);
        } else {
            // A read that cannot start clears the port's errors and pauses Timeout() before the
            // next try instead of spinning.
            ClearErrors();
            if (WaitFor(nullptr, 0, Timeout()) == wait_stop)
                break;
        }
        // got is 0 when the read timed out or was cancelled; it is delivered as it is.
        Deliver(buffer.data(), got);
    }
}

} // namespace net
} // namespace tarno
