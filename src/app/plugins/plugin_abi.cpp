/*
 * Resolves a plugin DLL's six named exports into a plugin_record and checks a file for them
 * without calling any. It also releases a module, calling its ExitDll first when present.
 */
#include "app/plugins/plugin_abi.h"

namespace dovra {

namespace {

template <class F>
bool find(HMODULE module, const char* name, F& function)
{
    function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

bool find_plugin_exports(HMODULE module, plugin_record& r)
{
    r.module = module;
    // Every lookup runs even after one fails, so the record gets each export the DLL has; all is
    // false when any is missing.
    bool all = find(module, "ModifyData", r.modify_data);
    all = find(module, "GetFuncName", r.get_func_name) && all;
    all = find(module, "GetAction", r.get_action) && all;
    all = find(module, "InitDll", r.init_dll) && all;
    all = find(module, "ExitDll", r.exit_dll) && all;
    all = find(module, "CheckVersion", r.check_version) && all;
    return all;
}

bool is_plugin_dll(const char* path)
{
    HMODULE module = ::LoadLibraryA(path);
    if (!module)
        return false;
    plugin_record record;
    bool complete = find_plugin_exports(module, record);
    ::FreeLibrary(module);
    return complete;
}

void release_plugin(HMODULE module)
{
    plugin_exit_dll exit_dll = nullptr;
    if (find(module, "ExitDll", exit_dll))
        exit_dll();
    ::FreeLibrary(module);
}

} // namespace dovra
