// The dovra functions. Arguments are read and errors raised on the script thread.
// get, gets, size, crc, hash and get_page read the data there under the view data
// lock; everything else runs on the UI thread as one call (run_on_view), so the
// view's windows and notifications stay on their own thread. Each editing call is
// one undo step.
#include "app/dovra_module.h"

#include "app/child_view.h"
#include "app/script_view.h"
#include "misc/crc_presets.h"
#include "misc/md5.h"
#include "misc/sha1.h"
#include "misc/sha256.h"
#include "misc/string_util.h"
#include "script/script_binding.h"
#include "xdata/undo_group.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tarno::script;
using tarno::xdata::XDtBase;
using tarno::xdata::XDtEdit;

namespace {

// The highest address: range ends are clipped here so that a length running past 32 bits never
// wraps around to low addresses.
const unsigned long long address_limit = 0xFFFFFFFFull;

// Throws script_failure carrying the message; every argument and state check below leaves through
// here.
[[noreturn]] void fail(const char* message)
{
    throw script_failure{message};
}

// Only for an exact count; functions with optional arguments read lua_gettop themselves.
void need_count(lua_State* L, int n)
{
    if (lua_gettop(L) != n)
        fail(error_argument_count);
}

unsigned arg_uint(lua_State* L, int index)
{
    unsigned v;
    if (!script_get_uint(L, index, v))
        fail(error_argument_type);
    return v;
}

int arg_int(lua_State* L, int index)
{
    int v;
    if (!script_get_int(L, index, v))
        fail(error_argument_type);
    return v;
}

std::string arg_string(lua_State* L, int index)
{
    std::string v;
    if (!script_get_string(L, index, v))
        fail(error_argument_type);
    return v;
}

// A value to write: a number gives its low byte, a string all its bytes.
std::string arg_value(lua_State* L, int index)
{
    // Whatever reads as an unsigned number is written as its low byte (0x1FF writes 0xFF);
    // anything else must give bytes or the call fails.
    unsigned n;
    if (script_get_uint(L, index, n))
        return std::string(1, static_cast<char>(n & 0xFF));
    std::string bytes;
    if (!script_get_bytes(L, index, bytes))
        fail(error_argument_type);
    return bytes;
}

// The last address of a range of len bytes from first, never past 0xFFFFFFFF.
unsigned range_last(unsigned first, unsigned len)
{
    // Computed in 64 bits: first 0xFFFFFFF0 with len 0x20 gives 0x10000000F, which becomes
    // 0xFFFFFFFF. A len of 0 would wrap, so every caller returns early on zero lengths.
    unsigned long long last = static_cast<unsigned long long>(first) + len - 1;
    return static_cast<unsigned>(last > address_limit ? address_limit : last);
}

// Runs fn on the UI thread with the view; no view (closing program) fails.
void on_view(const std::function<void(CChildView&)>& fn)
{
    // run_on_view answers false when there is no view to run on, and that becomes error_operation.
    if (!dovra::run_on_view(fn))
        fail(error_operation);
}

// The editable data of the view, or a failure.
XDtEdit& editable(CChildView& view)
{
    // Only the view's memory buffer is edited: a mapped file, or a buffer that is not editable,
    // fails here on the UI thread even after need_editable passed on the script thread.
    auto* edit = view.m_data == &view.m_memory && view.m_memory.IsEditable() ? &view.m_memory : nullptr;
    if (!edit)
        fail(error_operation);
    return *edit;
}

// The first check of the editing functions, on the script thread.
void need_editable()
{
    // Called before the arguments are read, so a view that cannot be edited reports
    // error_operation rather than an argument error.
    dovra::script_view_reader reader;
    if (!reader.view() || !reader.view()->m_data->IsEditable())
        fail(error_operation);
}

CChildView& read_view(const dovra::script_view_reader& reader)
{
    if (!reader.view())
        fail(error_operation);
    return *reader.view();
}

// ---------------------------------------------------------------- data

// The editing functions neither paint nor notify: they mark the rows whose bytes
// changed (first..last; to the window's end when the bytes behind moved), and
// the view paints them at its next idle moment, so the screen never goes on
// showing what a script overwrote. A changed size also changes the scroll range.
void show_changed(CChildView& view, unsigned first, unsigned last, unsigned size_before)
{
    const unsigned size = view.m_data->GetSize();
    // Bytes past the used size are not shown, so a change that starts there and leaves the size as
    // it was needs no repaint.
    if (size == size_before && first >= size)
        return;
    // The repaint starts at the lower of first and the old end: with the old size 100 and a write
    // growing the data at 150, rows from 100 repaint and cover the bytes that newly appeared.
    view.InvalidateRows(first < size_before ? first : size_before, last);
    if (size != size_before)
        view.UpdateScrollBars(false);
}

// set and ins: checks, then one undo step on the UI thread; apply writes all the
// bytes or none and answers whether it did. moves: the bytes behind addr move.
int write_value(lua_State* L, bool moves, bool (*apply)(XDtEdit& data, unsigned addr, const std::string& bytes))
{
    // The editable check comes first, then the count and the arguments; all of them fail on the
    // script thread before the UI thread is involved.
    need_editable();
    need_count(L, 2);
    unsigned addr = arg_uint(L, 1);
    std::string bytes = arg_value(L, 2);
    // An empty string writes nothing and succeeds without touching the view.
    if (bytes.empty())
        return 0;
    bool done = false;
    on_view([&](CChildView& view) {
        XDtEdit& data = editable(view);
        const unsigned size_before = data.GetSize();
        {
            // The step closes at this brace, before the repaint, so it holds only what apply
            // changed.
            tarno::xdata::undo_group step(data);
            done = apply(data, addr, bytes);
        }
        if (done)
            show_changed(view, addr, moves ? UINT_MAX : range_last(addr, static_cast<unsigned>(bytes.size())),
                         size_before);
    });
    // A refusal from apply (set past the capacity, or an insert InsertBuffer declined) is raised
    // only after the UI call has returned.
    if (!done)
        fail(error_operation);
    return 0;
}

int dovra_set(lua_State* L)
{
    return write_value(L, false, [](XDtEdit& data, unsigned addr, const std::string& bytes) {
        // The whole range is checked before any byte is written, so set writes all or nothing;
        // addr 0xFFFFFFFF with 2 bytes sums to 0x100000001 in 64 bits and is refused. Writes may
        // go past the used size up to the capacity.
        if (static_cast<unsigned long long>(addr) + bytes.size() > data.GetCapacity())
            return false;
        for (size_t i = 0; i < bytes.size(); ++i)
            data.SetAt(addr + static_cast<unsigned>(i), static_cast<unsigned char>(bytes[i]), true);
        return true;
    });
}

int dovra_get(lua_State* L)
{
    need_count(L, 1);
    unsigned addr = arg_uint(L, 1);
    unsigned value = 0;
    {
        dovra::script_view_reader reader;
        const XDtBase& data = *read_view(reader).m_data;
        // An address outside the used size, or data with no pointer, returns 0 rather than
        // failing.
        if (addr < data.GetSize() && data.GetData())
            value = data.GetData()[addr];
    }
    lua_pushnumber(L, value);
    return 1;
}

int dovra_gets(lua_State* L)
{
    need_count(L, 2);
    unsigned addr = arg_uint(L, 1);
    unsigned len = arg_uint(L, 2);
    std::string text;
    {
        dovra::script_view_reader reader;
        const XDtBase& data = *read_view(reader).m_data;
        const unsigned char* p = data.GetData();
        // The whole range must lie inside the used size; otherwise the result is an empty string.
        if (p && static_cast<unsigned long long>(addr) + len <= data.GetSize()) {
            text.reserve(len);
            // Zero bytes are left out, so the result can be shorter than len: the bytes 41 00 42
            // give "AB".
            for (const unsigned char *q = p + addr, *end = q + len; q < end; ++q)
                if (*q)
                    text.push_back(static_cast<char>(*q));
        }
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int dovra_del(lua_State* L)
{
    need_editable();
    int n = lua_gettop(L);
    if (n != 1 && n != 2)
        fail(error_argument_count);
    unsigned addr = arg_uint(L, 1);
    // The count defaults to one byte, and a count of 0 deletes nothing.
    unsigned count = n == 2 ? arg_uint(L, 2) : 1;
    if (count == 0)
        return 0;
    on_view([&](CChildView& view) {
        XDtEdit& data = editable(view);
        unsigned size = data.GetSize();
        // A start at or past the end deletes nothing and raises no error.
        if (addr >= size)
            return;
        unsigned last = range_last(addr, count);
        // A range running past the end is cut at the last byte: with size 10, addr 8 and count 5,
        // last goes from 12 down to 9 and two bytes go.
        if (last > size - 1)
            last = size - 1;
        {
            tarno::xdata::undo_group step(data);
            data.DeleteRange(addr, last, true);
        }
        // Everything behind addr moves, so rows up to the window's end repaint; size is the size
        // before deleting.
        show_changed(view, addr, UINT_MAX, size);
    });
    return 0;
}

int dovra_size(lua_State* L)
{
    unsigned size;
    {
        dovra::script_view_reader reader;
        // Read on the script thread under the data lock, without a trip to the UI thread.
        size = read_view(reader).m_data->GetSize();
    }
    lua_pushnumber(L, size);
    return 1;
}

int dovra_ins(lua_State* L)
{
    return write_value(L, true, [](XDtEdit& data, unsigned addr, const std::string& bytes) {
        // addr is passed unchecked, so InsertBuffer's answer decides whether write_value raises
        // error_operation.
        return data.InsertBuffer(addr, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned>(bytes.size()), true);
    });
}

// ---------------------------------------------------------------- search

int dovra_find(lua_State* L)
{
    int n = lua_gettop(L);
    if (n < 2)
        fail(error_argument_count);
    unsigned addr = arg_uint(L, 1);
    // Patterns are capped at 1024 bytes; arguments that are neither a number nor bytes are skipped
    // without error.
    const size_t pattern_limit = 1024;
    std::string pattern;
    for (int i = 2; i <= n && pattern.size() < pattern_limit; ++i) {
        unsigned byte;
        std::string text;
        if (script_get_uint(L, i, byte))
            pattern.push_back(static_cast<char>(byte & 0xFF));
        else if (script_get_bytes(L, i, text))
            pattern += text;
    }
    // The last string can overshoot the cap, so the pattern is cut back here: 1000 bytes followed
    // by a 100-byte string give 1100, cut to 1024.
    if (pattern.size() > pattern_limit)
        pattern.resize(pattern_limit);
    bool found = false;
    unsigned start = 0;
    // An empty pattern finds nothing and leaves the view and its cursor as they were.
    if (!pattern.empty()) {
        on_view([&](CChildView& view) {
            tarno::xdata::XDtMem bytes(pattern_limit);
            bytes.Assign(reinterpret_cast<const unsigned char*>(pattern.data()), static_cast<unsigned>(pattern.size()));
            // The cursor is moved to addr first and the search then runs from it, so the cursor
            // stays moved even when nothing is found. On a match, start is read back from the
            // cursor.
            view.SetCursorPos(addr, false);
            found = view.FindData(bytes, true);
            start = view.GetCursorPos();
        });
    }
    lua_pushboolean(L, found);
    lua_pushnumber(L, found ? start : 0);
    // Returns found and the first and last address of the match: a 3-byte pattern found at 0x10
    // gives true, 0x10, 0x12. Not found gives false, 0, 0.
    lua_pushnumber(L, found ? start + static_cast<unsigned>(pattern.size()) - 1 : 0);
    return 3;
}

// ---------------------------------------------------------------- marks

int dovra_set_mark(lua_State* L)
{
    int n = lua_gettop(L);
    if (n != 2 && n != 4)
        fail(error_argument_count);
    unsigned addr = arg_uint(L, 1);
    unsigned len = arg_uint(L, 2);
    // The defaults are COLORREF values: 0x0000FF is red text, on a white background.
    COLORREF text = 0x0000FF, back = 0xFFFFFF;
    if (n == 4) {
        text = arg_uint(L, 3);
        back = arg_uint(L, 4);
    }
    if (len == 0)
        return 0;
    on_view([&](CChildView& view) {
        // Rows repaint only when AddMark reports that it took the mark.
        if (view.AddMark(addr, range_last(addr, len), text, back, false))
            view.InvalidateRows(addr, range_last(addr, len));
    });
    return 0;
}

int dovra_get_mark(lua_State* L)
{
    need_count(L, 0);
    std::vector<dovra::mark_range> marks;
    on_view([&](CChildView& view) { view.GetMarkRanges(marks); });
    // With no marks the function returns no value, so Lua sees nil rather than an empty table.
    if (marks.empty())
        return 0;
    // A 1-based array of {start, length} pairs, one pair for each mark.
    lua_createtable(L, static_cast<int>(marks.size()), 0);
    for (size_t i = 0; i < marks.size(); ++i) {
        lua_createtable(L, 2, 0);
        lua_pushnumber(L, marks[i].start);
        lua_rawseti(L, -2, 1);
        lua_pushnumber(L, marks[i].length);
        lua_rawseti(L, -2, 2);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int dovra_del_mark(lua_State* L)
{
    need_count(L, 2);
    unsigned addr = arg_uint(L, 1);
    unsigned len = arg_uint(L, 2);
    bool removed = false;
    // A zero length removes nothing and answers false without reaching the view.
    if (len != 0)
        on_view([&](CChildView& view) { removed = view.DeleteMark(addr, range_last(addr, len)); });
    lua_pushboolean(L, removed);
    return 1;
}

// ---------------------------------------------------------------- cursor, selection, page

int dovra_set_cur(lua_State* L)
{
    need_count(L, 1);
    unsigned addr = arg_uint(L, 1);
    char text[16];
    // JumpTo takes text, so the address is passed as hex digits without a prefix: 255 becomes
    // "ff".
    snprintf(text, sizeof text, "%x", addr);
    on_view([&](CChildView& view) { view.JumpTo(text); });
    return 0;
}

int dovra_get_cur(lua_State* L)
{
    unsigned position = 0;
    on_view([&](CChildView& view) { position = view.GetCursorPos(); });
    lua_pushnumber(L, position);
    return 1;
}

int dovra_set_sel(lua_State* L)
{
    need_count(L, 2);
    unsigned addr = arg_uint(L, 1);
    unsigned len = arg_uint(L, 2);
    on_view([&](CChildView& view) {
        // A zero length goes through RedrawSelection instead of setting a range.
        if (len == 0)
            view.RedrawSelection(true);
        else
            view.SetSelection(addr, range_last(addr, len));
    });
    return 0;
}

int dovra_get_sel(lua_State* L)
{
    unsigned first = 0, length = 0;
    on_view([&](CChildView& view) {
        const auto& s = view.m_selection;
        if (s.shown) {
            // start and end may come in either order and the length counts both ends: 0x20..0x10
            // gives first 0x10 and length 0x11. With no selection shown, the cursor is returned
            // with length 0.
            first = s.start < s.end ? s.start : s.end;
            unsigned last = s.start < s.end ? s.end : s.start;
            length = last - first + 1;
        } else {
            first = view.GetCursorPos();
        }
    });
    lua_pushnumber(L, first);
    lua_pushnumber(L, length);
    return 2;
}

int dovra_set_page(lua_State* L)
{
    unsigned page = arg_uint(L, 1);
    unsigned current = 0;
    on_view([&](CChildView& view) {
        view.ShowPage(page);
        // Answers the page read back after ShowPage, not the number that was asked for.
        current = static_cast<unsigned>(view.m_data->GetCurrentPage());
    });
    lua_pushnumber(L, current);
    return 1;
}

int dovra_get_page(lua_State* L)
{
    unsigned page;
    {
        dovra::script_view_reader reader;
        // Read on the script thread under the data lock, like get and size.
        page = static_cast<unsigned>(read_view(reader).m_data->GetCurrentPage());
    }
    lua_pushnumber(L, page);
    return 1;
}

// ---------------------------------------------------------------- checksums

// The bytes first..last of the buffer, which may reach past the used size up to
// the capacity (fill bytes there); fn runs under the data lock.
template <class F>
void read_range(unsigned first, unsigned last, F fn)
{
    dovra::script_view_reader reader;
    const XDtBase& data = *read_view(reader).m_data;
    // last is checked against the capacity, not the used size, so a checksum can cover the fill
    // bytes after the data; first > last fails, while 0..capacity-1 covers the whole buffer.
    if (first > last || last >= data.GetCapacity() || !data.GetData())
        fail(error_operation);
    fn(data.GetData() + first, last - first + 1);
}

int dovra_crc(lua_State* L)
{
    need_count(L, 3);
    std::string name = arg_string(L, 1);
    unsigned first = arg_uint(L, 2);
    unsigned last = arg_uint(L, 3);
    const tarno::misc::crc_preset* preset = tarno::misc::find_crc_preset(name.c_str());
    tarno::misc::crc_engine engine;
    // An unknown preset name, or one the engine cannot be set up from, fails before any data is
    // read.
    if (!preset || !tarno::misc::setup_crc_engine(engine, *preset))
        fail(error_operation);
    uint32_t value = 0;
    read_range(first, last, [&](const unsigned char* p, unsigned n) { value = engine.compute(p, n); });
    lua_pushnumber(L, value);
    return 1;
}

int dovra_hash(lua_State* L)
{
    need_count(L, 3);
    std::string name = arg_string(L, 1);
    unsigned first = arg_uint(L, 2);
    unsigned last = arg_uint(L, 3);
    // Names are matched without regard to case, so "sha-256" works; any other name fails.
    int kind = _stricmp(name.c_str(), "MD5") == 0       ? 0
               : _stricmp(name.c_str(), "SHA-1") == 0   ? 1
               : _stricmp(name.c_str(), "SHA-256") == 0 ? 2
                                                          : -1;
    if (kind < 0)
        fail(error_operation);
    std::vector<unsigned char> digest;
    read_range(first, last, [&](const unsigned char* p, unsigned n) {
        if (kind == 0) {
            tarno::misc::md5_context c;
            c.update(p, n);
            c.final(digest);
        } else if (kind == 1) {
            tarno::misc::sha1_context c;
            c.update(p, n);
            c.final(digest);
        } else {
            tarno::misc::sha256_context c;
            c.update(p, n);
            c.final(digest);
        }
    });
    // The digest comes back as a 1-based table of byte values: 16 for MD5, 20 for SHA-1 and 32 for
    // SHA-256.
    lua_createtable(L, static_cast<int>(digest.size()), 0);
    for (size_t i = 0; i < digest.size(); ++i) {
        lua_pushnumber(L, digest[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// ---------------------------------------------------------------- struct definitions

int dovra_struct_create(lua_State* L)
{
    need_count(L, 1);
    std::string name = arg_string(L, 1);
    int handle = 0;
    // Returns CreatePendingStruct's handle as it is; later calls find the definition by this
    // number.
    on_view([&](CChildView& view) { handle = view.CreatePendingStruct(name); });
    lua_pushnumber(L, handle);
    return 1;
}

int dovra_struct_add_member(lua_State* L)
{
    need_count(L, 2);
    int handle = arg_int(L, 1);
    std::string text = arg_string(L, 2);
    // The member text is split on commas into one row of the definition.
    std::vector<std::string> row = tarno::misc::split_tokens(",", text.c_str());
    bool added = false;
    on_view([&](CChildView& view) {
        if (dovra::pending_struct* def = view.FindPendingStruct(handle)) {
            def->rows.push_back(std::move(row));
            added = true;
        }
    });
    // Answers 1 or 0 as a number when the handle is known or not, where struct_close answers a
    // boolean.
    lua_pushnumber(L, added ? 1 : 0);
    return 1;
}

int dovra_struct_close(lua_State* L)
{
    need_count(L, 1);
    int handle = arg_int(L, 1);
    bool taken = false;
    on_view([&](CChildView& view) { taken = view.ClosePendingStruct(handle); });
    lua_pushboolean(L, taken);
    return 1;
}

// The Lua registration table, each entry wrapped by script_function and the list ended by the null
// pair that luaL_Reg arrays need.
const luaL_Reg dovra_functions[] = {
    {"set", script_function<dovra_set>},
    {"get", script_function<dovra_get>},
    {"gets", script_function<dovra_gets>},
    {"del", script_function<dovra_del>},
    {"size", script_function<dovra_size>},
    {"ins", script_function<dovra_ins>},
    {"find", script_function<dovra_find>},
    {"set_mark", script_function<dovra_set_mark>},
    {"get_mark", script_function<dovra_get_mark>},
    {"del_mark", script_function<dovra_del_mark>},
    {"set_cur", script_function<dovra_set_cur>},
    {"get_cur", script_function<dovra_get_cur>},
    {"set_sel", script_function<dovra_set_sel>},
    {"get_sel", script_function<dovra_get_sel>},
    {"set_page", script_function<dovra_set_page>},
    {"get_page", script_function<dovra_get_page>},
    {"crc", script_function<dovra_crc>},
    {"hash", script_function<dovra_hash>},
    {"struct_create", script_function<dovra_struct_create>},
    {"struct_add_member", script_function<dovra_struct_add_member>},
    {"struct_close", script_function<dovra_struct_close>},
    {nullptr, nullptr},
};

} // namespace

namespace dovra {

tarno::script::script_module dovra_module()
{
    // Pairs the module name "dovra" with the function table above.
    return {"dovra", dovra_functions};
}

} // namespace dovra
