/*
 * Guards setup and teardown of the Win32 critical section with a flag, so repeated init or del
 * calls do nothing.
 */
#include "thread/critical_section.h"

namespace tarno {
namespace thread {

void critical_section::init()
{
    if (initialised_)
        return;
    InitializeCriticalSection(&cs_);
    initialised_ = true;
}

void critical_section::del()
{
    if (!initialised_)
        return;
    DeleteCriticalSection(&cs_);
    initialised_ = false;
}

} // namespace thread
} // namespace tarno
