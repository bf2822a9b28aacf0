// Helpers through which every library function of the program reads its
// arguments and reports errors.
//
// Lua is built as C++ here: a Lua error is a C++ exception and unwinds library
// functions with their destructors. Library functions must therefore never catch
// everything (catch (...)): that would swallow Lua's own errors. Use
// script_function below, which turns C++ exceptions into Lua errors instead.
#pragma once
#include "script/script_run.h"

#include <lua/lauxlib.h>
#include <lua/lua.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarno {
namespace script {

// The three error texts of the program's library functions.
extern const char* const error_argument_count; // "Incorrect argument count."
extern const char* const error_argument_type;  // "Incorrect argument type."
extern const char* const error_operation;      // "Incorrect operation."

// --- arguments (1-based). False when there are fewer arguments or the argument is
// not of that Lua type (a string of digits is not a number).
// Numbers: NaN gives 0; values beyond the signed 64-bit range saturate first.
// int: then saturated to the signed 32-bit range. uint: then the low 32 bits.
bool script_get_int(lua_State* L, int index, int& value);
bool script_get_uint(lua_State* L, int index, unsigned& value);
// The text up to its first zero byte.
bool script_get_string(lua_State* L, int index, std::string& value);
// The whole string, zero bytes included.
bool script_get_bytes(lua_State* L, int index, std::string& value);
bool script_is_number(lua_State* L, int index);
bool script_is_string(lua_State* L, int index);

// --- errors
// Prints the calling script's position ("%s:%d: ") to standard output at once, then
// raises message as a Lua error without position; the runner prints it at the end.
[[noreturn]] void script_error(lua_State* L, const char* message);
// Raises "interrupted!" with the position of the innermost Lua function that runs
// (a C function has none: its Lua caller's), without a position in front: the
// error a stopped run ends with.
int script_raise_interrupted(lua_State* L);
// Prints the value on top of the stack and a new line as the run's end
// (script_write_end); a value that is not text is named by its type, never
// printed as a null text.
void script_print_error(lua_State* L);
// The text script_print_error prints for the value at index.
std::string script_error_text(lua_State* L, int index);

// --- results
// Pushes a table {first_key + i = value of item i}; pusher pushes one value and
// answers false to end the fill (0 is stored under that key). False and nothing
// pushed when count is 0 or there is no pusher.
typedef bool (*script_item_pusher)(lua_State* L, size_t item, void* user);
bool script_push_table(lua_State* L, lua_Integer first_key, size_t count, script_item_pusher pusher, void* user);
bool script_push_string_table(lua_State* L, lua_Integer first_key, const std::vector<std::string>& items);

// --- library functions written in C++
// The stop request of the run on the calling thread, or none (a thread on which
// no run with a worker is going on). script_run keeps it in one of the thread's
// own TLS slots for the run's time. The first 64 slots lie in the thread's
// environment block, where the check reads it inline: no call at all, where
// TlsGetValue or a thread-local of this toolchain would make one, and so would
// reaching it through the call's Lua state. A run given up on after a stop goes on
// on its own thread, so this answers for that run, never for one started since.
extern const DWORD run_stop_slot;
const size_t teb_tls_slots = 0xE10; // offset of the slots in the 32-bit block

inline const std::atomic<bool>* script_stop_flag()
{
    if (run_stop_slot < 64)
        return reinterpret_cast<const std::atomic<bool>* const*>(reinterpret_cast<const char*>(NtCurrentTeb()) +
                                                                 teb_tls_slots)[run_stop_slot];
    return static_cast<const std::atomic<bool>*>(TlsGetValue(run_stop_slot));
}

inline bool script_flag_set(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Thrown inside a library function to raise one of the error texts through
// script_error once the function's own objects are gone.
struct script_failure {
    const char* message;
};

// Runs body(L) as a Lua C function: a script_failure becomes script_error with its
// text, any other C++ exception a Lua error with its what(); Lua's own errors pass.
// Once the calling run was asked to stop, the function does nothing and fails
// with "interrupted!", and so does a call the stop cut short: code that runs with
// the stop hook off (a finalizer, a message handler) or a run given up on after a
// stop reaches neither the editor nor the outside world any more.
template <int (*body)(lua_State*)>
int script_function(lua_State* L)
{
    // Found once: the same flag answers for the call's end.
    const std::atomic<bool>* stop = script_stop_flag();
    if (script_flag_set(stop))
        return script_raise_interrupted(L);
    const char* failure = nullptr;
    std::string what;
    try {
        int results = body(L);
        if (script_flag_set(stop))
            return script_raise_interrupted(L);
        return results;
    } catch (const script_failure& f) {
        failure = f.message;
    } catch (const std::bad_alloc&) {
        what = "not enough memory";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (unsigned code) {
        // The data layer's read errors.
        what = "data error " + std::to_string(code);
    }
    if (script_flag_set(stop))
        return script_raise_interrupted(L);
    if (failure)
        script_error(L, failure);
    lua_settop(L, 0);
    lua_pushstring(L, what.c_str());
    return lua_error(L);
}

} // namespace script
} // namespace tarno
