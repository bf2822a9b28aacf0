/*
 * Helpers the script libraries share for working with Lua: exact-type checks and converters for
 * arguments, error raising that puts the caller's position before the message, the text of an
 * error object, and array tables built from C++ data. Arguments are checked by exact Lua type, so
 * a numeric string does not count as a number and a number does not count as a string. The error
 * helpers leave through lua_error and never return to their caller.
 */
#include "script/script_binding.h"
#include "script/script_run.h"

#include <winternl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tarno {
namespace script {

// Allocated once during static initialization; the assert fails compilation if the TEB in
// winternl.h places its TLS slots at an offset other than teb_tls_slots.
const DWORD run_stop_slot = TlsAlloc();
static_assert(offsetof(TEB, TlsSlots) == teb_tls_slots, "the TLS slots of the thread environment block");

const char* const error_argument_count = "Incorrect argument count.";
const char* const error_argument_type = "Incorrect argument type.";
const char* const error_operation = "Incorrect operation.";

namespace {

// Truncated toward zero into the signed 64-bit range: NaN is 0, beyond the range
// saturates (a plain conversion would be undefined there).
int64_t to_int64(lua_Number n)
{
    if (std::isnan(n))
        return 0;
    // 2^63 is exact as a double while INT64_MAX is not, so >= catches every value too large; -2^63
    // itself still converts exactly.
    if (n >= 9223372036854775808.0)
        return INT64_MAX;
    if (n < -9223372036854775808.0)
        return INT64_MIN;
    // Truncation toward zero: 3.9 gives 3, and -3.9 gives -3.
    return static_cast<int64_t>(n);
}

// Into the run's output, in order with what it printed.
void write_out(lua_State* L, const std::string& text)
{
    script_write(L, text.data(), text.size());
}

} // namespace

bool script_is_number(lua_State* L, int index)
{
    return lua_gettop(L) >= index && lua_type(L, index) == LUA_TNUMBER;
}

bool script_is_string(lua_State* L, int index)
{
    return lua_gettop(L) >= index && lua_type(L, index) == LUA_TSTRING;
}

bool script_get_int(lua_State* L, int index, int& value)
{
    if (!script_is_number(L, index))
        return false;
    int64_t v = to_int64(lua_tonumber(L, index));
    // Clamped to the int range: 3e9 gives INT32_MAX.
    value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
    return true;
}

bool script_get_uint(lua_State* L, int index, unsigned& value)
{
    if (!script_is_number(L, index))
        return false;
    // Wraps modulo 2^32 instead of clamping: -1 gives 4294967295, and 1e30 first saturates to
    // INT64_MAX, which also gives 4294967295.
    value = static_cast<unsigned>(static_cast<uint64_t>(to_int64(lua_tonumber(L, index))));
    return true;
}

bool script_get_string(lua_State* L, int index, std::string& value)
{
    if (!script_is_string(L, index))
        return false;
    // Built from a C string, so the value stops at the first zero byte; script_get_bytes keeps the
    // full length.
    value = lua_tostring(L, index);
    return true;
}

bool script_get_bytes(lua_State* L, int index, std::string& value)
{
    if (!script_is_string(L, index))
        return false;
    size_t n = 0;
    const char* p = lua_tolstring(L, index, &n);
    value.assign(p, n);
    return true;
}

void script_error(lua_State* L, const char* message)
{
    lua_Debug ar;
    // Only a Lua caller has a position (pcall calling the function directly is C).
    if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "Sl", &ar) && ar.currentline > 0)
        write_out(L, std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ");
    // The stack is emptied so that the message is the only value lua_error takes.
    lua_settop(L, 0);
    lua_pushstring(L, message);
    lua_error(L);
    // lua_error never returns: Lua raises its errors as C++ exceptions here.
    throw std::logic_error("lua_error returned");
}

int script_raise_interrupted(lua_State* L)
{
    lua_Debug ar;
    // Level 0 is the running function, so the innermost frame that has a line gives the position,
    // placed here inside the message itself.
    for (int level = 0; lua_getstack(L, level, &ar); ++level) {
        if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0) {
            lua_pushfstring(L, "%s:%d: interrupted!", ar.short_src, ar.currentline);
            return lua_error(L);
        }
    }
    lua_pushliteral(L, "interrupted!");
    return lua_error(L);
}

std::string script_error_text(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER)
        return lua_tostring(L, index);
    // Tables, nil and other values give a description such as "(error object is a table value)".
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

void script_print_error(lua_State* L)
{
    const std::string line = script_error_text(L, -1) + "\n";
    script_write_end(L, line.data(), line.size());
}

bool script_push_table(lua_State* L, lua_Integer first_key, size_t count, script_item_pusher pusher, void* user)
{
    // Nothing is pushed in these cases, so the caller must not expect a table.
    if (count == 0 || !pusher)
        return false;
    lua_createtable(L, static_cast<int>(count), 0);
    for (size_t i = 0; i < count; ++i) {
        lua_Integer key = first_key + static_cast<lua_Integer>(i);
        // pusher must push exactly one value when it answers true and none when it answers false;
        // on false, a 0 ends the table: first_key 1, count 3 and a failure at i=1 give {x, 0}.
        if (!pusher(L, i, user)) {
            lua_pushinteger(L, 0);
            lua_rawseti(L, -2, static_cast<int>(key));
            break;
        }
        lua_rawseti(L, -2, static_cast<int>(key));
    }
    // Answers true even when the pusher cut the table short.
    return true;
}

bool script_push_string_table(lua_State* L, lua_Integer first_key, const std::vector<std::string>& items)
{
    return script_push_table(
        L, first_key, items.size(),
        [](lua_State* L, size_t i, void* user) {
            // c_str cuts each item at its first zero byte.
            lua_pushstring(L, (*static_cast<const std::vector<std::string>*>(user))[i].c_str());
            return true;
        },
        const_cast<std::vector<std::string>*>(&items));
}

} // namespace script
} // namespace tarno
