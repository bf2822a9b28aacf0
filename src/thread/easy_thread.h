// A worker thread that can be asked to stop and then joined. Base of the script
// worker, the standard-stream pump and the transports' receive threads.
#pragma once
#include <atomic>

namespace boost {
class thread;
class mutex;
}

namespace tarno {
namespace thread {

class easy_thread {
public:
    // What the thread function is handed: the owning object and one user pointer.
    struct argument {
        easy_thread* owner = nullptr;
        void* user = nullptr;
    };
    typedef int (*function)(argument* arg);

    easy_thread();
    // Starts at once (throws as start does).
    easy_thread(function fn, void* user);
    // Stops a thread still held (owners normally stop first).
    virtual ~easy_thread();
    easy_thread(const easy_thread&) = delete;
    easy_thread& operator=(const easy_thread&) = delete;

    // --- owner side
    // Starts fn with the argument block; throws std::runtime_error when no thread
    // can be made. A thread that has finished is joined first; one still running
    // is not stopped (callers stop first) and makes start throw.
    void start(function fn, void* user);
    // Asks the thread to stop; nothing when there is none.
    void interrupt();
    // True while a thread object is held, also after its function returned.
    bool is_running() const { return thread_ != nullptr; }
    // True once the thread function has returned (or when there is no thread).
    bool has_finished() const { return thread_ == nullptr || finished_.load(); }
    // Waits for the thread and forgets it; nothing when there is none.
    void join();
    // interrupt and join; false when there was no thread.
    bool stop();
    // Forgets the thread without waiting for it: it goes on with this object, which
    // must then live until returned() (the thread function's end) answers true.
    void detach();
    // True once the thread function has returned, also after detach.
    bool returned() const { return finished_.load(); }
    void stop_no_result() { stop(); }

    // --- worker side
    // True when a stop was asked or the object holds no thread. Unlike a bare
    // interruption point the request stays: every later call answers true too,
    // so a worker cannot lose it by catching one stop.
    bool interruption_requested();
    // The stop request alone, as one atomic read: cheap enough for a per-instruction
    // hook. Cleared when a new thread starts.
    bool stop_requested() const { return stop_.load(std::memory_order_relaxed); }
    // The flag stop_requested reads, for code that holds it instead of the thread.
    const std::atomic<bool>& stop_flag() const { return stop_; }
    // A Win32 event (manual reset) signalled by the stop request, for waits that
    // must end with it. Reset when a new thread starts; never closed while this
    // object lives.
    void* stop_event() const { return stop_event_; }

    const argument& arg() const { return arg_; }
    // The Win32 handle of the thread held, or null.
    void* native_handle() const;

private:
    static void run(easy_thread* self, function fn);
    // join (wait) or detach, then forget the thread object.
    void release(bool wait);

    boost::thread* thread_ = nullptr;
    // Held by start until thread_ is recorded, so the worker never sees a thread
    // object missing and takes it for a stop.
    boost::mutex* publish_;
    argument arg_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    void* stop_event_;
};

} // namespace thread
} // namespace tarno
