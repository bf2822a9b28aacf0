/*
 * Counts the live wait cursors of each thread in g_depth; each one shows the hourglass on
 * construction and puts back the cursor it replaced on destruction.
 */
#include "classlib/wait_cursor.h"

namespace {

thread_local int g_depth = 0;

} // namespace

CWaitCursor::CWaitCursor()
{
    ++g_depth;
    previous_ = ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

CWaitCursor::~CWaitCursor()
{
    --g_depth;
    ::SetCursor(previous_);
}

void CWaitCursor::Restore()
{
    ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

bool CWaitCursor::IsWaiting()
{
    return g_depth > 0;
}
