#include "script/script_run.h"

#include "misc/string_util.h"
#include "script/script_binding.h"
#include "thread/easy_thread.h"

#include <lua/lualib.h>

#include <atomic>

namespace tarno {
namespace script {

script_request shared_script_request;

namespace {

std::atomic<thread::easy_thread*> g_running{nullptr};

// Runs at every instruction, call and return: one atomic read unless a stop was
// asked. The hook stays installed after it fired, so a script that catches the
// error is stopped again at its next instruction.
void script_interrupt_hook(lua_State* L, lua_Debug*)
{
    thread::easy_thread* worker = g_running.load(std::memory_order_relaxed);
    if (!worker || !worker->stop_requested())
        return;
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "Sl", &ar) && ar.currentline > 0)
        luaL_error(L, "%s:%d: interrupted!", ar.short_src, ar.currentline);
    luaL_error(L, "interrupted!");
}

// os.exit would end the whole program, with the user's unsaved data: in a script it
// ends the run instead, quietly, through an error value of its own.
int g_exit_marker;

int script_exit(lua_State* L)
{
    lua_settop(L, 0);
    lua_pushlightuserdata(L, &g_exit_marker);
    return lua_error(L);
}

void replace_os_exit(lua_State* L)
{
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, &script_exit);
        lua_setfield(L, -2, "exit");
    }
    lua_pop(L, 1);
}

bool is_exit(lua_State* L)
{
    return lua_touserdata(L, -1) == &g_exit_marker;
}

// Lua runs message handlers with hooks off, so a handler that never returns could
// not be stopped. Handlers given to xpcall are therefore wrapped: once a stop was
// asked, the error passes on without running the script's handler.
int stop_aware_handler(lua_State* L)
{
    if (script_stop_requested())
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int stop_aware_xpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &stop_aware_handler, 1);
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void wrap_xpcall(lua_State* L)
{
    lua_getglobal(L, "xpcall");
    if (lua_isfunction(L, -1)) {
        lua_pushcclosure(L, &stop_aware_xpcall, 1);
        lua_setglobal(L, "xpcall");
    } else {
        lua_pop(L, 1);
    }
}

void register_modules(lua_State* L, const std::vector<script_module>& modules)
{
    for (const script_module& m : modules) {
        luaL_openlib(L, m.name, m.functions, 0);
        lua_pop(L, 1);
    }
}

void build_arg_table(lua_State* L, const script_request& request)
{
    lua_newtable(L);
    lua_pushstring(L, request.script_path.c_str());
    lua_rawseti(L, -2, 0);
    int key = 1;
    for (const std::string& a : misc::split_tokens(" \t", request.argument.c_str())) {
        lua_pushstring(L, a.c_str());
        lua_rawseti(L, -2, key++);
    }
    lua_setglobal(L, "arg");
}

int load_chunk(lua_State* L, const script_request& request)
{
    if (!request.script_path.empty())
        return luaL_loadfilex(L, request.script_path.c_str(), nullptr);
    if (!request.code_text.empty())
        return luaL_loadbuffer(L, request.code_text.data(), request.code_text.size(), request.code_text.c_str());
    return -1;
}

// Everything between opening and closing the state, in protected mode so that an
// out-of-memory error while setting up is printed like any other.
int run_protected(lua_State* L)
{
    auto* request = static_cast<const script_request*>(lua_touserdata(L, 1));
    auto* worker = static_cast<thread::easy_thread*>(lua_touserdata(L, 2));
    lua_settop(L, 0);
    register_modules(L, request->modules);
    luaL_openlibs(L);
    replace_os_exit(L);
    wrap_xpcall(L);
    build_arg_table(L, *request);
    if (worker)
        lua_sethook(L, &script_interrupt_hook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
    int loaded = load_chunk(L, *request);
    if (loaded < 0)
        return 0;
    if (loaded != LUA_OK) {
        script_print_error(L);
        return 0;
    }
    int status = lua_pcall(L, 0, 0, 0);
    // The hook would stop this function itself on its way out.
    lua_sethook(L, nullptr, 0, 0);
    if (status != LUA_OK && !is_exit(L))
        script_print_error(L);
    return 0;
}

} // namespace

thread::easy_thread* running_script()
{
    return g_running.load();
}

bool script_stop_requested()
{
    thread::easy_thread* worker = g_running.load();
    return worker && worker->stop_requested();
}

void script_run(const script_request& request, thread::easy_thread* worker)
{
    g_running = worker;
    lua_State* L = luaL_newstate();
    if (!L) {
        printf("not enough memory\n");
        g_running = nullptr;
        return;
    }
    lua_pushcfunction(L, &run_protected);
    lua_pushlightuserdata(L, const_cast<script_request*>(&request));
    lua_pushlightuserdata(L, worker);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK)
        script_print_error(L);
    // No stop may fire while finalizers run at close.
    lua_sethook(L, nullptr, 0, 0);
    lua_close(L);
    g_running = nullptr;
}

} // namespace script
} // namespace tarno
