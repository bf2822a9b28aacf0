#include "script/script_run.h"

#include "misc/string_util.h"
#include "script/script_binding.h"
#include "thread/easy_thread.h"

#include <lua/lualib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace tarno {
namespace script {

script_request shared_script_request;

namespace {

std::atomic<thread::easy_thread*> g_running{nullptr};
// The worker of the run on this thread: what the library functions check.
thread_local thread::easy_thread* t_worker = nullptr;

// The stop hook runs at every call and return and after every hook_count
// instructions. A hook called at every instruction would triple the run time of
// computing loops by Lua's hook dispatch alone; anything a script does outside
// itself goes through a call, so a stop still takes effect before the script's
// next effect, and within a fraction of a microsecond in a loop without calls.
const int hook_count = 100;

// What a run on a worker prints. Each write to standard output is a pipe write
// into the console, slow enough to dominate a script that prints line by line, so
// print collects its text here and it is written in one piece: at the size the
// console's pump takes per pass, once it has waited a while, before the script
// calls any function that may wait or write by other means (io, devices, dialogs,
// the program's libraries), and at the run's end. Output keeps its order because
// everything else the script writes passes through such a call first.
struct print_buffer {
    typedef std::chrono::steady_clock clock;
    enum { size_bound = 4096, wait_ms = 20, count_events_per_look = 1024 / hook_count };

    std::string text;
    clock::time_point first;               // when the oldest waiting byte came
    unsigned count_events = 0;             // count events since the last look at the clock
    std::vector<lua_CFunction> quiet;      // sorted: functions that neither wait nor write

    void flush()
    {
        if (text.empty())
            return;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        text.clear();
    }
    bool waited_long() const { return clock::now() - first >= std::chrono::milliseconds(wait_ms); }
    bool is_quiet(lua_CFunction f) const { return std::binary_search(quiet.begin(), quiet.end(), f); }
};

// What the hook of one run reads. The allocator's user value of the run's state
// points here, and the run that installed its hook last is also held in a plain
// pointer: the per-instruction test needs neither a thread-local lookup nor a call.
struct run_state {
    lua_State* L = nullptr;
    thread::easy_thread* worker = nullptr;
    print_buffer print; // filled only on a worker's run
};

std::atomic<run_state*> g_hooked{nullptr};

// print as the standard library has it, into the run's buffer (its upvalue).
int buffered_print(lua_State* L)
{
    print_buffer* buffer = static_cast<print_buffer*>(lua_touserdata(L, lua_upvalueindex(1)));
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* s = lua_tolstring(L, -1, &length);
        if (!s)
            return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        if (buffer->text.empty())
            buffer->first = print_buffer::clock::now();
        if (i > 1)
            buffer->text += '\t';
        buffer->text.append(s, length);
        lua_pop(L, 1);
    }
    if (buffer->text.empty())
        buffer->first = print_buffer::clock::now();
    buffer->text += '\n';
    if (buffer->text.size() >= print_buffer::size_bound || buffer->waited_long())
        buffer->flush();
    return 0;
}

void add_quiet(print_buffer& buffer, lua_State* L, int index)
{
    if (lua_CFunction f = lua_tocfunction(L, index))
        buffer.quiet.push_back(f);
}

void add_quiet_table(print_buffer& buffer, lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            add_quiet(buffer, L, -1);
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Calls code and adds the C functions it returns (iterators made by the library).
void add_quiet_results(print_buffer& buffer, lua_State* L, const char* code)
{
    int top = lua_gettop(L);
    if (luaL_loadstring(L, code) == LUA_OK && lua_pcall(L, 0, LUA_MULTRET, 0) == LUA_OK)
        for (int i = top + 1; i <= lua_gettop(L); ++i)
            add_quiet(buffer, L, i);
    lua_settop(L, top);
}

// Puts the buffered print in place and lists the functions before whose calls the
// buffer need not be written: computing only, never waiting or writing.
void install_buffered_print(print_buffer& buffer, lua_State* L)
{
    lua_pushlightuserdata(L, &buffer);
    lua_pushcclosure(L, &buffered_print, 1);
    lua_setglobal(L, "print");
    const char* base[] = {"print", "tostring", "tonumber", "type", "pairs", "ipairs", "next", "select",
                          "rawget", "rawset", "rawequal", "rawlen", "getmetatable", "setmetatable",
                          "assert", "error", "pcall", "xpcall", "unpack"};
    for (const char* name : base) {
        lua_getglobal(L, name);
        add_quiet(buffer, L, -1);
        lua_pop(L, 1);
    }
    for (const char* name : {"string", "table", "math", "bit32"})
        add_quiet_table(buffer, L, name);
    add_quiet_results(buffer, L, "return os.clock, os.time, os.date, os.difftime");
    add_quiet_results(buffer, L, "return ipairs({})");
    add_quiet_results(buffer, L, "return string.gmatch('', '')");
    std::sort(buffer.quiet.begin(), buffer.quiet.end());
}

// While print's text waits: written before a call of anything but a quiet
// function, and after a while of computing.
void print_buffer_hook(lua_State* L, lua_Debug* ar, print_buffer& buffer)
{
    if (ar->event == LUA_HOOKCALL) {
        if (!lua_getinfo(L, "f", ar))
            return buffer.flush();
        lua_CFunction f = lua_tocfunction(L, -1);
        lua_pop(L, 1);
        if (f && !buffer.is_quiet(f))
            buffer.flush();
    } else if (ar->event == LUA_HOOKCOUNT && ++buffer.count_events >= print_buffer::count_events_per_look) {
        buffer.count_events = 0;
        if (buffer.waited_long())
            buffer.flush();
    }
}

// The run a hooked state belongs to: the plain pointer of the latest run, or for
// another state (a coroutine, or a run left behind by a newer one) its allocator's
// user value.
inline run_state* run_of(lua_State* L)
{
    run_state* run = g_hooked.load(std::memory_order_relaxed);
    if (run && run->L == L)
        return run;
    void* user = nullptr;
    lua_getallocf(L, &user);
    return static_cast<run_state*>(user);
}

// Runs at every call and return and every hook_count instructions: a pointer
// compare and one atomic read unless a stop was asked or printed text waits. The
// hook stays installed after it fired, so a script that catches the error is
// stopped again at once.
void script_interrupt_hook(lua_State* L, lua_Debug* hook_ar)
{
    run_state* run = run_of(L);
    if (!run->worker->stop_requested()) {
        if (!run->print.text.empty())
            print_buffer_hook(L, hook_ar, run->print);
        return;
    }
    run->print.flush();
    script_raise_interrupted(L);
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
    auto* run = static_cast<run_state*>(lua_touserdata(L, 2));
    lua_settop(L, 0);
    register_modules(L, request->modules);
    luaL_openlibs(L);
    replace_os_exit(L);
    wrap_xpcall(L);
    build_arg_table(L, *request);
    if (run->worker) {
        install_buffered_print(run->print, L);
        g_hooked = run;
        lua_sethook(L, &script_interrupt_hook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, hook_count);
    }
    int loaded = load_chunk(L, *request);
    if (loaded < 0)
        return 0;
    if (loaded != LUA_OK) {
        run->print.flush();
        script_print_error(L);
        return 0;
    }
    int status = lua_pcall(L, 0, 0, 0);
    // The hook would stop this function itself on its way out.
    lua_sethook(L, nullptr, 0, 0);
    run->print.flush();
    if (status != LUA_OK && !is_exit(L))
        script_print_error(L);
    return 0;
}

} // namespace

thread::easy_thread* running_script()
{
    return g_running.load();
}

const thread::easy_thread* this_thread_run()
{
    return t_worker;
}

bool script_stop_requested()
{
    const thread::easy_thread* worker = t_worker;
    return worker && worker->stop_requested();
}

void script_run(const script_request& request, thread::easy_thread* worker)
{
    g_running = worker;
    thread::easy_thread* outer = t_worker;
    t_worker = worker;
    lua_State* L = luaL_newstate();
    if (!L) {
        printf("not enough memory\n");
        g_running = nullptr;
        t_worker = outer;
        return;
    }
    run_state run;
    run.L = L;
    run.worker = worker;
    // The standard allocator ignores its user value: the run's hook finds the run there.
    void* unused = nullptr;
    lua_setallocf(L, lua_getallocf(L, &unused), &run);
    lua_pushcfunction(L, &run_protected);
    lua_pushlightuserdata(L, const_cast<script_request*>(&request));
    lua_pushlightuserdata(L, &run);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
        run.print.flush();
        script_print_error(L);
    }
    // No stop may fire while finalizers run at close; what they print goes out too.
    lua_sethook(L, nullptr, 0, 0);
    lua_close(L);
    run.print.flush();
    run_state* self = &run;
    g_hooked.compare_exchange_strong(self, nullptr);
    // A run given up long ago leaves the pointer of the run started since alone.
    g_running.compare_exchange_strong(worker, nullptr);
    t_worker = outer;
}

} // namespace script
} // namespace tarno
