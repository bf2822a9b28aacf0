#include "thread/oneshot_timeout.h"

#include <mmsystem.h>
#include <map>
#include <mutex>

namespace tarno {
namespace thread {

namespace {
// Timer callbacks run on the multimedia timer thread and may arrive after their
// object re-armed or went away; they reach objects only through this table,
// under its lock, by the token the timer was started with.
std::mutex& table_lock()
{
    static std::mutex m;
    return m;
}
std::map<uint32_t, oneshot_timeout*>& pending()
{
    static std::map<uint32_t, oneshot_timeout*> t;
    return t;
}
uint32_t g_next_token = 0;
} // namespace

void CALLBACK oneshot_timeout::on_timer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    std::lock_guard<std::mutex> lock(table_lock());
    auto it = pending().find(static_cast<uint32_t>(user));
    if (it == pending().end())
        return;
    oneshot_timeout* self = it->second;
    pending().erase(it);
    self->token_ = 0;
    // A one-shot timer is gone once it fired: its id is not killed, since it could
    // already name another timer.
    self->timer_id_ = 0;
    self->expired_ = 1;
}

UINT oneshot_timeout::detach()
{
    UINT id = timer_id_;
    if (token_)
        pending().erase(token_);
    token_ = 0;
    timer_id_ = 0;
    return id;
}

oneshot_timeout::~oneshot_timeout()
{
    UINT id;
    {
        std::lock_guard<std::mutex> lock(table_lock());
        id = detach();
    }
    if (id)
        timeKillEvent(id);
}

void oneshot_timeout::arm(UINT milliseconds)
{
    UINT old_id;
    {
        std::lock_guard<std::mutex> lock(table_lock());
        old_id = detach();
        if (milliseconds == 0) {
            expired_ = 1;
        } else {
            expired_ = 0;
            uint32_t token = ++g_next_token;
            if (token == 0)
                token = ++g_next_token;
            pending()[token] = this;
            token_ = token;
            // The callback waits for this lock, so it sees the id recorded here.
            timer_id_ = timeSetEvent(milliseconds, 0, &oneshot_timeout::on_timer, token,
                                     TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
            if (!timer_id_) {
                detach();
                expired_ = 1;
            }
        }
    }
    if (old_id)
        timeKillEvent(old_id);
}

} // namespace thread
} // namespace tarno
