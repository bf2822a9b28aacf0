/*
 * Tests the thread helpers: easy_thread's start, stop, interrupt, join and restart; event before
 * and after create, with manual and automatic reset; critical_section keeping two counters in step
 * across four workers; and oneshot_timeout's arming, re-arming and destruction with a timer
 * pending. Workers are plain functions taking easy_thread::argument: its user pointer carries the
 * test's shared state, and its owner lets the worker ask whether a stop was requested. Waits go
 * through a local tick-count poll with a 30 s limit, so a slow machine makes a test wait longer
 * rather than fail.
 */
#include "thread/critical_section.h"
#include "thread/easy_thread.h"
#include "thread/event.h"
#include "thread/oneshot_timeout.h"

#include <gtest/gtest.h>
#include <boost/thread/thread.hpp>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

using tarno::thread::critical_section;
using tarno::thread::easy_thread;
using tarno::thread::event;
using tarno::thread::oneshot_timeout;

namespace {

// Spins on interruption_requested until asked to stop; counts its polls.
struct spin_state {
    // polls lets the test see that the worker really ran; first_answer stays -1 until a poll finds
    // no stop request and sets it to 0.
    std::atomic<int> polls{0};
    std::atomic<int> first_answer{-1};
};

int spin_until_stopped(easy_thread::argument* a)
{
    auto* s = static_cast<spin_state*>(a->user);
    // Leaves only when the owner's interruption is requested; Sleep(1) keeps the loop from taking
    // a whole core.
    while (!a->owner->interruption_requested()) {
        if (s->first_answer < 0)
            s->first_answer = 0;
        ++s->polls;
        Sleep(1);
    }
    return 0;
}

int return_at_once(easy_thread::argument* a)
{
    // user points at an atomic counter, so after the joins the count equals the number of runs.
    static_cast<std::atomic<int>*>(a->user)->fetch_add(1);
    return 0;
}

bool wait_until(const std::function<bool()>& done, DWORD ms = 30000)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned difference of tick counts, right across wrapping; false once ms have passed
        // without done().
        if (GetTickCount() - start > ms)
            return false;
        Sleep(1);
    }
    return true;
}

} // namespace

TEST(EasyThread, IdleObjectHasNothingToStop)
{
    easy_thread t;
    EXPECT_FALSE(t.is_running());
    // An object never started has nothing to stop; interrupt and join on it are still allowed, and
    // the interrupt request stays visible afterwards.
    EXPECT_FALSE(t.stop());
    t.interrupt();
    t.join();
    EXPECT_TRUE(t.interruption_requested());
}

TEST(EasyThread, StopEndsAWorkerThatPolls)
{
    spin_state s;
    easy_thread t;
    t.start(&spin_until_stopped, &s);
    EXPECT_TRUE(t.is_running());
    // The worker runs and its first poll does not see a stop, however quick it is.
    ASSERT_TRUE(wait_until([&] { return s.polls > 3; }));
    EXPECT_EQ(0, s.first_answer.load());
    EXPECT_TRUE(t.stop());
    EXPECT_FALSE(t.is_running());
    // The first stop already joined the worker, so nothing is left to stop.
    EXPECT_FALSE(t.stop());
}

TEST(EasyThread, FinishedThreadIsHeldUntilJoined)
{
    std::atomic<int> runs{0};
    easy_thread t(&return_at_once, &runs);
    ASSERT_TRUE(wait_until([&] { return t.has_finished(); }));
    // has_finished already holds, yet is_running stays true until the join collects the thread.
    EXPECT_TRUE(t.is_running());
    t.join();
    EXPECT_FALSE(t.is_running());
    EXPECT_EQ(1, runs.load());
    // Restartable after a join, and after an end not yet joined.
    t.start(&return_at_once, &runs);
    ASSERT_TRUE(wait_until([&] { return t.has_finished(); }));
    // Third run, started over an ended but unjoined one; the counter then reads 3.
    t.start(&return_at_once, &runs);
    t.join();
    EXPECT_EQ(3, runs.load());
    // A thread still running is never lost track of.
    spin_state s;
    t.start(&spin_until_stopped, &s);
    // A start over a live worker throws instead of replacing it; the stop that follows still ends
    // the spinning worker.
    EXPECT_THROW(t.start(&return_at_once, &runs), std::runtime_error);
    EXPECT_TRUE(t.stop());
}

TEST(EasyThread, StopRequestStaysAfterItWasSeen)
{
    struct state {
        std::atomic<int> seen{0};
        std::atomic<bool> sticky{false};
        event go;
    } s;
    s.go.create(true, false);
    easy_thread t;
    t.start(
        [](easy_thread::argument* a) {
            auto* s = static_cast<state*>(a->user);
            // The worker waits on go until after interrupt(), so its first check must see the
            // request; the 5000 ms limit stops it hanging if set never comes.
            s->go.wait(5000);
            s->seen = a->owner->interruption_requested() ? 1 : 0;
            // A worker that caught the stop once still sees it.
            s->sticky = a->owner->interruption_requested() && a->owner->stop_requested();
            return 0;
        },
        &s);
    EXPECT_FALSE(t.stop_requested());
    t.interrupt();
    s.go.set();
    t.join();
    EXPECT_EQ(1, s.seen.load());
    EXPECT_TRUE(s.sticky.load());
}

TEST(EasyThread, InterruptBreaksABoostSleep)
{
    easy_thread t;
    t.start(
        [](easy_thread::argument*) {
            try {
                // stop has to end this 30 s sleep well before it runs out, so its interrupt must
                // reach boost's interruption point; the worker swallows thread_interrupted and
                // returns normally.
                boost::this_thread::sleep_for(boost::chrono::seconds(30));
            } catch (const boost::thread_interrupted&) {
            }
            return 0;
        },
        nullptr);
    DWORD start = GetTickCount();
    EXPECT_TRUE(t.stop());
    EXPECT_LT(GetTickCount() - start, 15000u); // not the 30 s sleep
}

TEST(EasyThread, NewStartClearsAnEarlierStop)
{
    spin_state s;
    easy_thread t;
    t.start(&spin_until_stopped, &s);
    t.stop();
    spin_state s2;
    t.start(&spin_until_stopped, &s2);
    ASSERT_TRUE(wait_until([&] { return s2.polls > 0; }));
    // The request from the first stop must not carry over to the new worker.
    EXPECT_FALSE(t.stop_requested());
    t.stop();
}

TEST(Event, WaitSetResetClose)
{
    event e;
    // Before create there is no handle: set, reset and wait throw, while close only returns 0.
    EXPECT_THROW(e.set(), std::runtime_error);
    EXPECT_THROW(e.reset(), std::runtime_error);
    EXPECT_THROW(e.wait(0), std::runtime_error);
    EXPECT_EQ(0, e.close());

    // Manual reset, not signalled at first, as the checks below show; the second event is
    // automatic reset and signalled at first.
    e.create(true, false);
    EXPECT_FALSE(e.wait(0));
    DWORD start = GetTickCount();
    EXPECT_FALSE(e.wait(50));
    // 30 rather than 50 allows for the coarse resolution of GetTickCount.
    EXPECT_GE(GetTickCount() - start, 30u);
    EXPECT_TRUE(e.set());
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait(0)); // manual reset stays signalled
    EXPECT_TRUE(e.reset());
    EXPECT_FALSE(e.wait(0));
    // Closing a live handle returns non-zero and leaves the object with a null handle.
    EXPECT_NE(0, e.close());
    EXPECT_EQ(nullptr, e.handle());

    event a;
    a.create(false, true);
    EXPECT_TRUE(a.wait(0));
    EXPECT_FALSE(a.wait(0)); // auto reset
}

TEST(Event, FailedWaitIsNotSignalled)
{
    // A handle closed behind the object's back makes the wait itself fail.
    event e;
    e.create(true, true);
    HANDLE dup = nullptr;
    // The event is created signalled, so true here could only mean a wait on the closed handle was
    // wrongly taken as a success.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e.handle(), GetCurrentProcess(), &dup, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    CloseHandle(e.handle());
    EXPECT_FALSE(e.wait(0));
    CloseHandle(dup);
}

TEST(CriticalSection, KeepsCountersConsistent)
{
    struct state {
        critical_section cs;
        long long a = 0, b = 0;
    } s;
    // Called twice here and del twice below: repeated calls must be accepted.
    s.cs.init();
    s.cs.init();
    std::vector<std::unique_ptr<easy_thread>> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back(new easy_thread(
            [](easy_thread::argument* a) {
                auto* s = static_cast<state*>(a->user);
                for (int n = 0; n < 20000; ++n) {
                    // One lock per iteration; a and b change together, so any unguarded overlap
                    // would show as lost increments (fewer than 4 × 20000 = 80000) or as b
                    // differing from a.
                    critical_section::lock hold(s->cs);
                    ++s->a;
                    s->b = s->a;
                }
                return 0;
            },
            &s));
    }
    for (auto& w : workers)
        w->join();
    EXPECT_EQ(80000, s.a);
    EXPECT_EQ(s.a, s.b);
    s.cs.del();
    s.cs.del();
}

TEST(OneshotTimeout, ArmSetsTheFlagAfterTheDelay)
{
    oneshot_timeout t;
    // A fresh object, and one armed with 0, reads as expired.
    EXPECT_TRUE(t.expired());
    t.arm(0);
    EXPECT_TRUE(t.expired());
    // Delays long enough that a busy machine cannot pass them between two lines.
    DWORD start = GetTickCount();
    t.arm(400);
    EXPECT_FALSE(t.expired());
    ASSERT_TRUE(wait_until([&] { return t.expired(); }));
    // 380 rather than 400 allows for the coarse resolution of GetTickCount.
    EXPECT_GE(GetTickCount() - start, 380u);
}

TEST(OneshotTimeout, ReArmIsNotEndedByTheOlderTimer)
{
    oneshot_timeout t;
    // The 30 ms timer is due long before the 150 ms sleep ends; expired must still be false
    // because the later 3000 ms arming replaced it.
    t.arm(30);
    t.arm(3000);
    Sleep(150);
    EXPECT_FALSE(t.expired());
    ASSERT_TRUE(wait_until([&] { return t.expired(); }));
    // Arming with 0 cancels a pending timer for good.
    t.arm(30);
    t.arm(0);
    EXPECT_TRUE(t.expired());
}

TEST(OneshotTimeout, DestroyedObjectIsNeverTouched)
{
    // Objects destroyed with timers pending, their memory then reused for others:
    // a late callback of a dead object must not set a new object's flag.
    for (int round = 0; round < 20; ++round) {
        // Placement new in the same storage gives b exactly a's address; a's 1 ms timer is due
        // during the 20 ms sleep, so a late callback reaching the memory would set b's flag well
        // before b's 2000 ms.
        alignas(oneshot_timeout) unsigned char storage[sizeof(oneshot_timeout)];
        auto* a = new (storage) oneshot_timeout;
        a->arm(1);
        a->~oneshot_timeout();
        auto* b = new (storage) oneshot_timeout;
        b->arm(2000);
        Sleep(20);
        EXPECT_FALSE(b->expired()) << round;
        b->~oneshot_timeout();
    }
}
