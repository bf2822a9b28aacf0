// Where scripts meet the main window's view. Scripts run on their own thread:
// functions that only read the data do so there, under the lock every change of
// the view's data takes; everything that changes the data or the view runs on
// the UI thread through one dispatcher call.
#pragma once
#include "xdata/xdt_base.h"

#include <functional>

class CChildView;

// The main window's view while it exists, else null. Written on the UI thread
// under the view data lock; script threads read it only under that lock.
extern CChildView* g_current_view;

namespace dovra {

// The process-wide lock of the view's data (recursive).
tarno::xdata::data_change_lock& view_data_lock();

// UI thread: makes view the current view and starts the dispatcher; with null,
// clears the current view (later script calls fail) and ends the dispatcher.
bool attach_script_view(CChildView* view);

// Holds the view data lock for one read on a script thread.
class script_view_reader {
public:
    script_view_reader();
    ~script_view_reader();
    script_view_reader(const script_view_reader&) = delete;
    script_view_reader& operator=(const script_view_reader&) = delete;
    CChildView* view() const { return view_; }

private:
    CChildView* view_;
};

// Runs fn with the current view on the UI thread and waits for it; false when
// there is no view or no UI thread to run it (the program is closing).
bool run_on_view(const std::function<void(CChildView&)>& fn);

// A frame's script set-up: the shared script request takes ScriptName and
// ScriptArg, view becomes the scripts' view and the dovra module the request's
// first. False when the view cannot be attached.
bool set_up_scripts(CChildView* view);
// At the frame's destruction: ScriptName and ScriptArg from the shared request,
// and no view for scripts from now on.
void store_script_settings();

} // namespace dovra
