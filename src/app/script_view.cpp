/*
 * Links script threads to the main view. A process-wide critical-section lock guards
 * g_current_view, script_view_reader holds that lock for one read, and run_on_view sends work to
 * the UI thread through one static dispatcher. set_up_scripts loads ScriptName and ScriptArg into
 * the shared request, attaches the view and puts the dovra module first. store_script_settings
 * writes both values back and detaches the view, which also destroys the dispatcher.
 */
#include "app/script_view.h"

#include "app/child_view.h"
#include "app/dovra_module.h"
#include "registory/settings_store.h"
#include "script/script_request.h"
#include "script/ui_dispatcher.h"
#include "thread/critical_section.h"

#include <cstring>

CChildView* g_current_view = nullptr;

namespace dovra {

namespace {

class critical_section_lock : public tarno::xdata::data_change_lock {
public:
    critical_section_lock() { cs_.init(); }
    void lock() override { cs_.enter(); }
    void unlock() override { cs_.leave(); }

private:
    tarno::thread::critical_section cs_;
};

tarno::script::ui_dispatcher& dispatcher()
{
    static tarno::script::ui_dispatcher d;
    return d;
}

} // namespace

tarno::xdata::data_change_lock& view_data_lock()
{
    // This is a function-local static, so it is built on first use and shared by every reader and
    // by attach_script_view.
    static critical_section_lock lock;
    return lock;
}

bool attach_script_view(CChildView* view)
{
    {
        // The inner scope ends before the dispatcher is touched, so the lock is held only while
        // the pointer is written.
        tarno::xdata::change_scope hold(&view_data_lock());
        g_current_view = view;
    }
    if (!view) {
        dispatcher().destroy();
        return true;
    }
    return dispatcher().create();
}

script_view_reader::script_view_reader()
{
    // The lock is held for the reader's whole life and released in the destructor.
    // attach_script_view writes the pointer under the same lock, so g_current_view cannot change
    // while a reader exists.
    view_data_lock().lock();
    view_ = g_current_view;
}

script_view_reader::~script_view_reader()
{
    view_data_lock().unlock();
}

bool run_on_view(const std::function<void(CChildView&)>& fn)
{
    bool had_view = false;
    bool ran = dispatcher().call([&] {
        // This runs on the UI thread, where the pointer is written, so it is read here without the
        // lock.
        if (CChildView* view = g_current_view) {
            had_view = true;
            fn(*view);
        }
    });
    // False if the dispatcher did not run the call, or if the view was null when it ran.
    return ran && had_view;
}

bool set_up_scripts(CChildView* view)
{
    tarno::script::script_request& request = tarno::script::shared_script_request;
    request.script_path = tarno::registory::settings_lookup("ScriptName").GetString();
    request.argument = tarno::registory::settings_lookup("ScriptArg").GetString();
    if (!attach_script_view(view))
        return false;
    bool registered = false;
    // The module is inserted only when no module named "dovra" is present, so repeated set-ups do
    // not add it twice. It goes before the modules already listed.
    for (const tarno::script::script_module& m : request.modules)
        registered = registered || std::strcmp(m.name, "dovra") == 0;
    if (!registered)
        request.modules.insert(request.modules.begin(), dovra_module());
    return true;
}

void store_script_settings()
{
    const tarno::script::script_request& request = tarno::script::shared_script_request;
    tarno::registory::settings_lookup("ScriptName").SetString(request.script_path);
    tarno::registory::settings_lookup("ScriptArg").SetString(request.argument);
    // Scripts still running fail from now on instead of reaching a closing view.
    attach_script_view(nullptr);
}

} // namespace dovra
