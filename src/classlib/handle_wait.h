// Waiting on a kernel object from a thread that owns windows: messages that other
// threads send to this thread's windows are still served meanwhile, so a thread
// waiting for an answer from this one can finish instead of dead-locking.
#pragma once
#include <windows.h>

// True when the handle was signalled within the time (INFINITE waits for good);
// false on time-out or failure. Posted messages stay queued.
bool WaitServingSentMessages(HANDLE handle, DWORD milliseconds);
