#include "thread/easy_thread.h"

#include <windows.h>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <stdexcept>

namespace tarno {
namespace thread {

easy_thread::easy_thread() : publish_(new boost::mutex), stop_event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

easy_thread::easy_thread(function fn, void* user)
    : publish_(new boost::mutex), stop_event_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    start(fn, user);
}

easy_thread::~easy_thread()
{
    stop();
    delete publish_;
    if (stop_event_)
        CloseHandle(stop_event_);
}

void easy_thread::run(easy_thread* self, function fn)
{
    {
        boost::mutex::scoped_lock wait_for_publish(*self->publish_);
    }
    try {
        fn(&self->arg_);
    } catch (...) {
        // A worker's failure ends the worker, never the program.
    }
    // The last touch of self: an owner that detached the thread may free it now.
    self->finished_ = true;
}

void easy_thread::start(function fn, void* user)
{
    // A thread whose function has returned is only waiting to be joined; one still
    // running would be lost track of, so it is refused.
    if (thread_ && finished_)
        join();
    if (thread_)
        throw std::runtime_error("thread not started: the previous one still runs");
    boost::mutex::scoped_lock lock(*publish_);
    arg_.owner = this;
    arg_.user = user;
    stop_ = false;
    if (stop_event_)
        ResetEvent(stop_event_);
    finished_ = false;
    try {
        thread_ = new boost::thread(&easy_thread::run, this, fn);
    } catch (const std::exception& e) {
        thread_ = nullptr;
        throw std::runtime_error(std::string("thread not started: ") + e.what());
    }
}

void easy_thread::interrupt()
{
    if (!thread_)
        return;
    stop_ = true;
    if (stop_event_)
        SetEvent(stop_event_);
    thread_->interrupt();
}

void easy_thread::join()
{
    release(true);
}

void easy_thread::detach()
{
    release(false);
}

void easy_thread::release(bool wait)
{
    if (!thread_)
        return;
    if (wait)
        thread_->join();
    else
        thread_->detach();
    delete thread_;
    thread_ = nullptr;
}

bool easy_thread::stop()
{
    if (!thread_)
        return false;
    interrupt();
    join();
    return true;
}

void* easy_thread::native_handle() const
{
    return thread_ ? thread_->native_handle() : nullptr;
}

bool easy_thread::interruption_requested()
{
    if (!thread_ || stop_.load())
        return true;
    try {
        boost::this_thread::interruption_point();
    } catch (const boost::thread_interrupted&) {
        stop_ = true;
        if (stop_event_)
            SetEvent(stop_event_);
        return true;
    }
    return false;
}

} // namespace thread
} // namespace tarno
