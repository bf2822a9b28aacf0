#include "script/script_run.h"

#include "bridge/console_output.h"
#include "bridge/std_stream_pipes.h"
#include "misc/string_util.h"
#include "script/script_binding.h"
#include "thread/easy_thread.h"

#include <lua/lauxlib.h>
#include <lua/lualib.h>

#include <atomic>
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

// What a run writes to standard output and error (print, io.write, the write
// method of io.stdout and io.stderr, its error messages) goes, in the order the
// script made it, into the console's output queue through the run's source,
// hook on or off (finalizers, the state's close, collections inside library
// calls): the queue's own thread writes it out within a few milliseconds, even
// while the script computes inside one long library call, and text queued before
// a stop or an abandon is never lost. An abandoned run's source is closed, so
// nothing it writes after that reaches the console.

// What the hook of one run reads. The allocator's user value of the run's state
// points here, and the run that installed its hook last is also held in a plain
// pointer: the per-instruction test needs neither a thread-local lookup nor a call.
struct run_state {
    lua_State* L = nullptr;
    thread::easy_thread* worker = nullptr;
    bridge::output_source* output = nullptr;
    std::string line; // the text of one write, sent in one piece

    bool stopped() const { return worker && worker->stop_requested(); }
};

void run_write(run_state* run, const char* bytes, size_t length)
{
    bridge::console_output::instance().write(run ? run->output : nullptr, bytes, length);
}

std::atomic<run_state*> g_hooked{nullptr};

// The run a state belongs to (none for a state script_run did not make).
run_state* run_of_state(lua_State* L)
{
    void* user = nullptr;
    lua_getallocf(L, &user);
    return static_cast<run_state*>(user);
}

// print as the standard library has it, one piece per call into the run's output.
int queued_print(lua_State* L)
{
    run_state* run = static_cast<run_state*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Its own text: a __tostring may write as well.
    std::string line;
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
        if (i > 1)
            line += '\t';
        line.append(s, length);
        lua_pop(L, 1);
    }
    line += '\n';
    run_write(run, line.data(), line.size());
    return 0;
}

// The standard stream a file handle stands for, or none (a closed one: none).
FILE* standard_stream(lua_State* L, int index)
{
    auto* p = static_cast<luaL_Stream*>(luaL_testudata(L, index, LUA_FILEHANDLE));
    if (!p || !p->closef)
        return nullptr;
    return p->f == stdout || p->f == stderr || p->f == stdin ? p->f : nullptr;
}

FILE* default_file(lua_State* L, const char* key)
{
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    FILE* f = standard_stream(L, -1);
    lua_pop(L, 1);
    return f;
}

// The values from arg on, written as io.write writes them, in one piece.
void queue_values(lua_State* L, int arg)
{
    run_state* run = run_of_state(L);
    std::string own, &text = run ? run->line : own;
    text.clear();
    for (int n = lua_gettop(L); arg <= n; ++arg) {
        if (lua_type(L, arg) == LUA_TNUMBER) {
            char number[LUAI_MAXNUMBER2STR];
            int length = std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, arg));
            text.append(number, length > 0 ? static_cast<size_t>(length) : 0);
        } else {
            size_t length = 0;
            const char* s = luaL_checklstring(L, arg, &length);
            text.append(s, length);
        }
    }
    run_write(run, text.data(), text.size());
}

bool is_output(FILE* f) { return f == stdout || f == stderr; }

// The io and os functions that reach files, commands or the environment are
// wrapped; the wrapper calls the original (upvalue 1, a light userdata: scripts
// cannot get at it and around the wrapper) on its own call: a plain C call, not a
// Lua one, so that what the original raises names the function and the script's
// place as the unwrapped one does ("f.lua:3: bad argument #1 to 'write'"); called
// from here through Lua, it would have this C function as its caller: no place, no
// name. The standard library's functions keep no upvalues of their own, so they may
// run as this closure.
inline lua_CFunction original_of(lua_State* L)
{
    return reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
}

int call_original(lua_State* L)
{
    return original_of(L)(L);
}

// Once the run was asked to stop, the original is not called: the call fails with
// "interrupted!", as every library function of the program does, also where the
// hook does not reach (finalizers, message handlers, a run given up on); and a call
// the stop cut short fails so too.
int guarded_original(lua_State* L)
{
    return script_function<call_original>(L);
}

// io.write: to the default output; into the run's output when that is standard
// output or error.
int queued_io_write(lua_State* L)
{
    FILE* standard = default_file(L, "_IO_output");
    if (!is_output(standard))
        return standard ? call_original(L) : guarded_original(L);
    queue_values(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_IO_output");
    return 1;
}

// file:write: the same for io.stdout and io.stderr.
int queued_file_write(lua_State* L)
{
    FILE* standard = standard_stream(L, 1);
    if (!is_output(standard))
        return standard ? call_original(L) : guarded_original(L);
    queue_values(L, 2);
    lua_settop(L, 1);
    return 1;
}

// The reads of standard input under way (script_reads_input).
std::atomic<int> g_input_reads{0};

// Standard input belongs to a run until it is asked to stop: from then on its
// input has ended (nil, as at the end of input; also in finalizers and other code
// the hook does not reach), so input typed later goes to the console and the next
// run. The check is made holding standard input's stream lock, which the console
// holds while it replaces standard input: a read either ends with the old pipe or
// sees the stop. No error is raised here: an abandoned run may go on calling
// while the program ends, when an error could no longer be caught.
int guarded_stdin_call(lua_State* L, lua_CFunction read)
{
    run_state* run = run_of_state(L);
    struct stream_hold {
        stream_hold() { bridge::lock_stream(stdin); }
        ~stream_hold() { bridge::unlock_stream(stdin); }
    };
    if (!(run && run->stopped())) {
        // Before the stream's lock and ended after it: what the read takes shows.
        bridge::stdin_stream_read shown;
        stream_hold hold;
        if (!run || !run->stopped()) {
            struct reading {
                reading() { ++g_input_reads; }
                ~reading() { --g_input_reads; }
            } counted;
            return read(L);
        }
    }
    lua_pushnil(L);
    return 1;
}

// A read of the given stream: standard input guarded as above, another standard
// stream as it is, a file of the script's cut off by a stop.
int guarded_read_of(lua_State* L, FILE* standard)
{
    if (standard == stdin)
        return guarded_stdin_call(L, original_of(L));
    return standard ? call_original(L) : guarded_original(L);
}

// io.read and file:read.
int guarded_io_read(lua_State* L)
{
    return guarded_read_of(L, default_file(L, "_IO_input"));
}

int guarded_file_read(lua_State* L)
{
    return guarded_read_of(L, standard_stream(L, 1));
}

// The line iterators of io.lines and file:lines are all one C function of the io
// library over upvalues it only reads (the file, the read formats). Its guard is a
// closure over copies of the same upvalues that calls it as its own body, so that
// its errors ("file is already closed") keep the script's place as well.
std::atomic<lua_CFunction> g_line_reader{nullptr};

int read_line(lua_State* L)
{
    return g_line_reader.load(std::memory_order_relaxed)(L);
}

int guarded_line_reader(lua_State* L)
{
    FILE* standard = standard_stream(L, lua_upvalueindex(1));
    if (standard == stdin)
        return guarded_stdin_call(L, &read_line);
    return standard ? read_line(L) : script_function<read_line>(L);
}

// Replaces the iterator among the call's results (the first of the n on top).
int guard_iterator(lua_State* L, int n)
{
    const int at = lua_gettop(L) - n + 1;
    lua_CFunction reader = n >= 1 ? lua_tocfunction(L, at) : nullptr;
    if (!reader)
        return n;
    g_line_reader.store(reader, std::memory_order_relaxed);
    int upvalues = 0;
    while (lua_getupvalue(L, at, upvalues + 1))
        ++upvalues;
    lua_pushcclosure(L, &guarded_line_reader, upvalues);
    lua_replace(L, at);
    return n;
}

// io.lines over a named file or the default input, file:lines over its file.
int guarded_io_lines(lua_State* L)
{
    FILE* standard = lua_isnoneornil(L, 1) ? default_file(L, "_IO_input") : nullptr;
    return guard_iterator(L, standard ? call_original(L) : guarded_original(L));
}

int guarded_file_lines(lua_State* L)
{
    return guard_iterator(L, standard_stream(L, 1) ? call_original(L) : guarded_original(L));
}

// The remaining file functions: a standard stream is the console's and stays as it
// is; anything else is cut off by a stop.
template <bool (*reaches_file)(lua_State*)>
int guarded_when(lua_State* L)
{
    return reaches_file(L) ? guarded_original(L) : call_original(L);
}

// file:flush, file:seek, file:setvbuf.
bool own_file(lua_State* L) { return !standard_stream(L, 1); }
// io.close and file:close: the given file, or the default output.
bool closes_own_file(lua_State* L)
{
    return !(lua_isnone(L, 1) ? default_file(L, "_IO_output") : standard_stream(L, 1));
}
// io.flush.
bool own_default_output(lua_State* L) { return !default_file(L, "_IO_output"); }
// io.input and io.output open the file they are given by name.
bool opens_named_file(lua_State* L)
{
    return lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER;
}

// Replaces table[name] (the table on top of the stack) with f over the original.
void wrap_field(lua_State* L, const char* name, lua_CFunction f)
{
    lua_getfield(L, -1, name);
    lua_CFunction original = lua_tocfunction(L, -1);
    if (!original || lua_getupvalue(L, -1, 1))
        luaL_error(L, "cannot guard %s", name); // not the standard library's function
    lua_pop(L, 1);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(original));
    lua_pushcclosure(L, f, 1);
    lua_setfield(L, -2, name);
}

struct wrapper {
    const char* name;
    lua_CFunction f;
};

// Replaces the named functions of the table on top of the stack, and pops it.
template <size_t n>
void wrap_table(lua_State* L, const wrapper (&wrappers)[n])
{
    if (lua_istable(L, -1)) {
        for (const wrapper& w : wrappers)
            wrap_field(L, w.name, w.f);
    }
    lua_pop(L, 1);
}

// Puts the run's print in place, and the wrappers of the io and os functions that
// reach standard streams, files, commands or the environment: what goes to
// standard output or error is the run's output; standard input ends at a stop;
// everything else does nothing and fails with "interrupted!" once the run was asked
// to stop.
void guard_io_and_os(run_state& run, lua_State* L)
{
    lua_pushlightuserdata(L, &run);
    lua_pushcclosure(L, &queued_print, 1);
    lua_setglobal(L, "print");
    const wrapper io[] = {
        {"close", &guarded_when<closes_own_file>},
        {"flush", &guarded_when<own_default_output>},
        {"input", &guarded_when<opens_named_file>},
        {"lines", &guarded_io_lines},
        {"open", &guarded_original},
        {"output", &guarded_when<opens_named_file>},
        {"popen", &guarded_original},
        {"read", &guarded_io_read},
        {"tmpfile", &guarded_original},
        {"write", &queued_io_write},
    };
    lua_getglobal(L, "io");
    wrap_table(L, io);
    const wrapper file[] = {
        {"close", &guarded_when<closes_own_file>},
        {"flush", &guarded_when<own_file>},
        {"lines", &guarded_file_lines},
        {"read", &guarded_file_read},
        {"seek", &guarded_when<own_file>},
        {"setvbuf", &guarded_when<own_file>},
        {"write", &queued_file_write},
    };
    luaL_getmetatable(L, LUA_FILEHANDLE);
    lua_getfield(L, -1, "__index");
    lua_remove(L, -2);
    wrap_table(L, file);
    const wrapper os[] = {
        {"execute", &guarded_original}, {"getenv", &guarded_original}, {"remove", &guarded_original},
        {"rename", &guarded_original},  {"setlocale", &guarded_original}, {"tmpname", &guarded_original},
    };
    lua_getglobal(L, "os");
    wrap_table(L, os);
}

// The run a hooked state belongs to: the plain pointer of the latest run, or for
// another state (a coroutine, or a run left behind by a newer one) its allocator's
// user value.
inline run_state* run_of(lua_State* L)
{
    run_state* run = g_hooked.load(std::memory_order_relaxed);
    if (run && run->L == L)
        return run;
    return run_of_state(L);
}

// Runs at every call and return and every hook_count instructions: a pointer
// compare and one atomic read unless a stop was asked. The
// hook stays installed after it fired, so a script that catches the error is
// stopped again at once.
void script_interrupt_hook(lua_State* L, lua_Debug*)
{
    if (!run_of(L)->worker->stop_requested())
        return;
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
    guard_io_and_os(*run, L);
    wrap_xpcall(L);
    build_arg_table(L, *request);
    if (run->worker) {
        g_hooked = run;
        lua_sethook(L, &script_interrupt_hook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, hook_count);
    }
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

const thread::easy_thread* this_thread_run()
{
    return t_worker;
}

bool script_reads_input() { return g_input_reads.load() > 0; }

bool script_stop_requested()
{
    const thread::easy_thread* worker = t_worker;
    return worker && worker->stop_requested();
}

void script_write(lua_State* L, const char* bytes, size_t length)
{
    run_write(run_of_state(L), bytes, length);
}

void script_write_end(lua_State* L, const char* bytes, size_t length)
{
    run_state* run = run_of_state(L);
    bridge::console_output::instance().write_end(run ? run->output : nullptr, bytes, length);
}

void script_run(const script_request& request, thread::easy_thread* worker, bridge::output_source* output)
{
    g_running = worker;
    thread::easy_thread* outer = t_worker;
    t_worker = worker;
    lua_State* L = luaL_newstate();
    if (!L) {
        bridge::console_output::instance().write(output, "not enough memory\n", 18);
        g_running = nullptr;
        t_worker = outer;
        return;
    }
    run_state run;
    run.L = L;
    run.worker = worker;
    run.output = output;
    // The standard allocator ignores its user value: the run's hook and its
    // writes find the run there.
    void* unused = nullptr;
    lua_setallocf(L, lua_getallocf(L, &unused), &run);
    // What the library calls check, for the run's time (finalizers at the close
    // included).
    void* outer_stop = TlsGetValue(run_stop_slot);
    TlsSetValue(run_stop_slot, worker ? const_cast<std::atomic<bool>*>(&worker->stop_flag()) : nullptr);
    lua_pushcfunction(L, &run_protected);
    lua_pushlightuserdata(L, const_cast<script_request*>(&request));
    lua_pushlightuserdata(L, &run);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK)
        script_print_error(L);
    // No stop may fire while finalizers run at close; what they print goes out too.
    lua_sethook(L, nullptr, 0, 0);
    lua_close(L);
    // All the run wrote is on its way before its end is told.
    bridge::console_output::instance().flush(output);
    TlsSetValue(run_stop_slot, outer_stop);
    run_state* self = &run;
    g_hooked.compare_exchange_strong(self, nullptr);
    // A run given up long ago leaves the pointer of the run started since alone.
    g_running.compare_exchange_strong(worker, nullptr);
    t_worker = outer;
}

} // namespace script
} // namespace tarno
