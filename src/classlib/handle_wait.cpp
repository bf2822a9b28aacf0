/*
 * Loops on MsgWaitForMultipleObjects, serving sent messages between waits and recomputing the time
 * left from the tick count on each pass.
 */
#include "classlib/handle_wait.h"

bool WaitServingSentMessages(HANDLE handle, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD left = INFINITE;
        if (milliseconds != INFINITE) {
            DWORD spent = GetTickCount() - start;
            // The unsigned subtraction stays correct across a tick-count wrap; once spent reaches
            // the limit, a zero wait polls one last time before giving up.
            left = spent >= milliseconds ? 0 : milliseconds - spent;
        }
        DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return true;
        if (r != WAIT_OBJECT_0 + 1)
            return false;
        // Peeking serves the sent messages; nothing posted is taken from the queue.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
