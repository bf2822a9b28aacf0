/*
 * Provides the Lua libraries sci, tcp, udp and icmp, one per transport, plus eui for running
 * commands and setting environment variables. Each transport library is one instantiation of the
 * comm templates over its own global comm_slot, which holds the transport, whether it was started,
 * and the bytes received but not yet handed to the script. start opens the transport and begins
 * receiving. read and read_table wait a given time and return everything collected, read_line
 * splits off one delimited line and keeps the rest pending, write sends values as bytes, and stop
 * closes. comm_stop_all resets every slot.
 */
#include "script/comm_libraries.h"

#include "misc/win32_util.h"
#include "net/transports.h"
#include "script/script_binding.h"
#include "script/script_run.h"

#include <lua/lauxlib.h>
#include <lua/lua.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tarno {
namespace script {

// One slot per transport, each starting unstarted with nothing pending; the templates take these
// by reference, so each library's state lives here.
comm_slot sci_slot = {&net::g_serial, false, {}, {}};
comm_slot tcp_slot = {&net::g_tcp, false, {}, {}};
comm_slot udp_slot = {&net::g_udp, false, {}, {}};
comm_slot icmp_slot = {&net::g_icmp, false, {}, {}};

namespace {

// The libraries' transports wait at most this long in one receive wait.
const unsigned long link_timeout = 50;
// Slice of the timed reads' wait, between looks at the stop request.
const DWORD read_poll_ms = 10;

// Adapter that gives script_stop_requested the callback shape that SetAbortCheck and capture_stop
// take.
bool stop_requested(void*)
{
    return script_stop_requested();
}

int optional_int(lua_State* L, int index, int fallback)
{
    int value;
    // The fallback is used whenever script_get_int answers false for the argument.
    return script_get_int(L, index, value) ? value : fallback;
}

int required_int(lua_State* L, int index)
{
    int value;
    if (!script_get_int(L, index, value))
        throw script_failure{error_argument_type};
    return value;
}

std::string required_string(lua_State* L, int index)
{
    std::string value;
    if (!script_get_string(L, index, value))
        throw script_failure{error_argument_type};
    return value;
}

void require_count(lua_State* L, int low, int high)
{
    int n = lua_gettop(L);
    // Counts every argument on the Lua stack; udp_start's range of 4 to 5 lets the ttl be left
    // out.
    if (n < low || n > high)
        throw script_failure{error_argument_count};
}

comm_slot& started(comm_slot& slot)
{
    // Every read and write refuses a slot that was never started or has been stopped.
    if (!slot.started)
        throw script_failure{error_operation};
    return slot;
}

// Moves what the transport received behind the pending bytes.
void take_pending(comm_slot& slot)
{
    std::vector<unsigned char> taken;
    slot.transport->TakeReceived(taken);
    // Swapping avoids a copy when nothing is pending; otherwise the new bytes go after any that
    // read_line kept.
    if (slot.pending.empty())
        slot.pending.swap(taken);
    else
        slot.pending.insert(slot.pending.end(), taken.begin(), taken.end());
}

// Lets the link collect for ms; a stop request ends the wait early (the run then
// ends with "interrupted!").
void collect_for(comm_slot& slot, int ms)
{
    // A negative or missing time waits 0 ms. The loop polls in 10 ms slices, so a stop request is
    // seen within one slice.
    slot.timeout.arm(ms > 0 ? static_cast<UINT>(ms) : 0);
    while (!slot.timeout.expired() && !script_stop_requested())
        Sleep(read_poll_ms);
    take_pending(slot);
}

int push_bytes(lua_State* L, const unsigned char* bytes, size_t n)
{
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes), n);
    return 1;
}

// Opens the slot's transport; a successful start begins with nothing received.
int start_slot(lua_State* L, comm_slot& slot, void* settings)
{
    // Marked not started first, so a failed Open leaves the slot refusing reads and writes.
    slot.started = false;
    slot.transport->SetAbortCheck(&stop_requested, nullptr);
    if (!slot.transport->Open(nullptr, settings)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    std::vector<unsigned char> earlier;
    // Whatever was received before this start is taken and dropped, together with the pending
    // bytes.
    slot.transport->TakeReceived(earlier);
    slot.pending.clear();
    slot.transport->StartReceiving(net::WM_TRNS_RECEIVED);
    slot.started = true;
    lua_pushboolean(L, 1);
    return 1;
}

// --- start, one per transport

int sci_start(lua_State* L)
{
    require_count(L, 6, 6);
    net::serial_settings s;
    s.port = required_int(L, 1);
    s.baud = static_cast<unsigned long>(required_int(L, 2));
    s.byte_size = required_int(L, 3);
    s.parity = required_int(L, 4);
    s.stop_bits = required_int(L, 5);
    s.flow = required_int(L, 6);
    // Every transport gets the same 50 ms receive wait.
    s.timeout = link_timeout;
    return start_slot(L, sci_slot, &s);
}

int tcp_start(lua_State* L)
{
    require_count(L, 4, 4);
    net::tcp_settings s;
    s.host = required_string(L, 1);
    s.port = required_int(L, 2);
    s.server = required_int(L, 3) != 0;
    s.reuse = required_int(L, 4) != 0;
    s.timeout = link_timeout;
    return start_slot(L, tcp_slot, &s);
}

int udp_start(lua_State* L)
{
    require_count(L, 4, 5);
    net::udp_settings s;
    s.host = required_string(L, 1);
    s.remote_port = required_int(L, 2);
    s.local_port = required_int(L, 3);
    s.mode = required_int(L, 4);
    // Multicast stays on the local network unless asked otherwise.
    s.ttl = lua_gettop(L) == 5 ? required_int(L, 5) : 1;
    s.timeout = link_timeout;
    return start_slot(L, udp_slot, &s);
}

int icmp_start(lua_State* L)
{
    require_count(L, 2, 2);
    net::icmp_settings s;
    s.host = required_string(L, 1);
    s.ttl = required_int(L, 2);
    s.timeout = link_timeout;
    return start_slot(L, icmp_slot, &s);
}

// --- the functions every transport library shares

template <comm_slot& slot>
int comm_stop(lua_State*)
{
    slot.transport->Close();
    slot.started = false;
    return 0;
}

// All bytes received (zeros included), starting with those read_line kept.
template <comm_slot& slot>
int comm_read(lua_State* L)
{
    comm_slot& s = started(slot);
    collect_for(s, optional_int(L, 1, 0));
    // When nothing was collected, no value is returned, which Lua sees as nil.
    if (s.pending.empty())
        return 0;
    std::vector<unsigned char> bytes;
    bytes.swap(s.pending);
    return push_bytes(L, bytes.data(), bytes.size());
}

template <comm_slot& slot>
int comm_read_table(lua_State* L)
{
    comm_slot& s = started(slot);
    collect_for(s, optional_int(L, 1, 0));
    if (s.pending.empty())
        return 0;
    std::vector<unsigned char> bytes;
    bytes.swap(s.pending);
    // The size hint is clamped to the int range. The table holds one integer from 0 to 255 per
    // byte, at keys 1 onward.
    lua_createtable(L, static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF)), 0);
    for (size_t i = 0; i < bytes.size(); ++i) {
        lua_pushinteger(L, bytes[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The whole line before the first delimiter; without one, everything stays pending.
template <comm_slot& slot>
int comm_read_line(lua_State* L)
{
    comm_slot& s = started(slot);
    // The delimiter defaults to 10, a line feed, and only its low 8 bits count.
    unsigned char delimiter = static_cast<unsigned char>(optional_int(L, 1, 10));
    // Does not wait; only what has already arrived is searched. With pending "ab\ncd" it returns
    // "ab" and keeps "cd".
    take_pending(s);
    auto end = std::find(s.pending.begin(), s.pending.end(), delimiter);
    if (end == s.pending.end())
        return 0;
    std::string line(s.pending.begin(), end);
    // The delimiter is removed along with the line and is not returned.
    s.pending.erase(s.pending.begin(), end + 1);
    lua_pushlstring(L, line.data(), line.size());
    return 1;
}

// Numbers go out as one byte (the low 8 bits), strings whole, tables byte by byte;
// other values are skipped. False at the first write that failed, where it stops.
template <comm_slot& slot>
int comm_write(lua_State* L)
{
    net::CTrnsBase& t = *started(slot).transport;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        bool sent = true;
        switch (lua_type(L, i)) {
        case LUA_TNUMBER: {
            unsigned value = 0;
            script_get_uint(L, i, value);
            // Only the low 8 bits are sent, so 300 goes out as 44.
            unsigned char byte = static_cast<unsigned char>(value);
            sent = t.Write(&byte, 1) != 0;
            break;
        }
        case LUA_TSTRING: {
            size_t len = 0;
            const char* bytes = lua_tolstring(L, i, &len);
            // An empty string counts as sent without calling Write.
            sent = len == 0 || t.Write(bytes, len) != 0;
            break;
        }
        case LUA_TTABLE: {
            size_t len = lua_rawlen(L, i);
            for (size_t j = 1; j <= len && sent; ++j) {
                lua_rawgeti(L, i, static_cast<int>(j));
                unsigned value = 0;
                // A table element that is not a number raises an argument-type failure.
                if (!script_get_uint(L, -1, value))
                    throw script_failure{error_argument_type};
                lua_pop(L, 1);
                unsigned char byte = static_cast<unsigned char>(value);
                sent = t.Write(&byte, 1) != 0;
            }
            break;
        }
        default:
            break;
        }
        if (!sent) {
            lua_pushboolean(L, 0);
            return 1;
        }
    }
    lua_pushboolean(L, 1);
    return 1;
}

// --- eui

// A command given up on: its output is read to its end on a thread of its own,
// so that it never blocks on a full pipe, and the handles are closed there.
struct abandoned_command {
    HANDLE output;
    HANDLE process;
};

DWORD WINAPI drain_abandoned(void* arg)
{
    abandoned_command* c = static_cast<abandoned_command*>(arg);
    char buffer[4096];
    DWORD got;
    // Reads until ReadFile fails or reads nothing, as happens at the end of the pipe.
    while (ReadFile(c->output, buffer, sizeof buffer, &got, nullptr) && got) {
    }
    CloseHandle(c->output);
    CloseHandle(c->process);
    delete c;
    return 0;
}

void abandon_command(HANDLE output, HANDLE process)
{
    abandoned_command* c = new (std::nothrow) abandoned_command{output, process};
    // The drainer thread owns c and both handles; when the allocation or the thread creation
    // fails, they are released here instead.
    HANDLE drainer = c ? CreateThread(nullptr, 64 * 1024, &drain_abandoned, c, 0, nullptr) : nullptr;
    if (drainer) {
        // Closing the thread handle drops only this reference; the thread keeps running.
        CloseHandle(drainer);
        return;
    }
    delete c;
    CloseHandle(output);
    CloseHandle(process);
}

int eui_execute(lua_State* L)
{
    require_count(L, 1, 1);
    std::string command = required_string(L, 1);
    misc::capture_stop stop = {&stop_requested, nullptr, &abandon_command};
    bool stopped = false;
    // The captured output is pushed whether or not a stop ended the command early.
    std::string output = misc::run_capture_stdout(command.c_str(), stop, stopped);
    lua_pushlstring(L, output.data(), output.size());
    return 1;
}

int eui_putenv(lua_State* L)
{
    require_count(L, 1, 1);
    std::string text = required_string(L, 1);
    size_t equals = text.find('=');
    // Needs a name before "=": "=x" and "x" are refused without touching either environment.
    bool changed = equals != std::string::npos && equals > 0 && _putenv(text.c_str()) == 0;
    if (changed) {
        // Also the process environment, which started commands inherit.
        std::string name = text.substr(0, equals);
        std::string value = text.substr(equals + 1);
        // An empty value, as in "NAME=", removes the variable from the process environment.
        SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    lua_pushboolean(L, changed);
    return 1;
}

template <comm_slot& slot, int (*start)(lua_State*)>
struct comm_functions {
    // Each slot and start pair instantiates its own table, so the four libraries share code but
    // not state.
    static constexpr luaL_Reg table[] = {
        {"start", script_function<start>},
        {"stop", script_function<comm_stop<slot>>},
        {"read", script_function<comm_read<slot>>},
        {"read_table", script_function<comm_read_table<slot>>},
        {"read_line", script_function<comm_read_line<slot>>},
        {"write", script_function<comm_write<slot>>},
        {nullptr, nullptr},
    };
};

const luaL_Reg eui_functions[] = {
    {"execute", script_function<eui_execute>},
    {"putenv", script_function<eui_putenv>},
    {nullptr, nullptr},
};

} // namespace

const script_module eui_module = {"eui", eui_functions};
const script_module icmp_module = {"icmp", comm_functions<icmp_slot, icmp_start>::table};
const script_module sci_module = {"sci", comm_functions<sci_slot, sci_start>::table};
const script_module tcp_module = {"tcp", comm_functions<tcp_slot, tcp_start>::table};
const script_module udp_module = {"udp", comm_functions<udp_slot, udp_start>::table};

void append_comm_modules(std::vector<script_module>& modules)
{
    // Modules are appended in the order eui, icmp, sci, tcp, udp.
    for (const script_module* m : {&eui_module, &icmp_module, &sci_module, &tcp_module, &udp_module})
        modules.push_back(*m);
}

void comm_stop_all()
{
    for (comm_slot* slot : {&sci_slot, &tcp_slot, &udp_slot, &icmp_slot}) {
        slot->transport->Close();
        slot->started = false;
        // Unlike stop, this also drops pending bytes, so nothing received carries over to a later
        // run.
        slot->pending.clear();
    }
}

} // namespace script
} // namespace tarno
