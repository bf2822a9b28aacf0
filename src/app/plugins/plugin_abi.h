// What the program hands to plugin DLLs and reads back from them: 32-bit
// records, stdcall entry points. The layouts are fixed by the DLLs built
// against them and must not change.
#pragma once
#include <windows.h>

#include <cstdint>

namespace dovra {

// One user mark: start, length (last - first + 1), 8 bytes that stay zero.
struct mark_range {
    uint32_t start;
    uint32_t length;
    uint32_t reserved[2];
};
static_assert(sizeof(mark_range) == 16, "a mark is 16 bytes");

// The marks: first, one past the last, and the end of the storage.
struct mark_list {
    mark_range* first;
    mark_range* last;
    mark_range* end;
};
static_assert(sizeof(mark_list) == 12, "three 32-bit pointers");

// What ModifyData gets: the data and the selection at the time of the call.
struct plugin_info {
    unsigned char* data; // null when the data is empty
    uint32_t size;
    uint32_t start;      // selection's lower end, else the cursor
    uint32_t length;     // 0 without a selection
    uint32_t capacity;   // 0 when the data is not editable
    mark_list* marks;
};
static_assert(sizeof(plugin_info) == 24, "the info block is 24 bytes");

// One edit a plugin asks for.
struct plugin_action {
    int32_t kind;
    uint32_t address;
    uint32_t value;   // the byte (kinds 0 and 2) or a length
    uint32_t pointer; // bytes (kinds 1 and 3) or the text colour (kind 8)
    uint32_t back;    // back colour (kind 8)
};
static_assert(sizeof(plugin_action) == 20, "an action is 20 bytes");

enum plugin_action_kind {
    action_overwrite = 0,
    action_replace = 1,
    action_insert_byte = 2,
    action_insert_bytes = 3,
    action_delete = 4,
    action_none = 5,
    action_stop = 6,
    action_select = 7,
    action_add_mark = 8,
    action_delete_mark = 9,
};

// The exports, looked up by these names.
typedef BOOL(WINAPI* plugin_check_version)(DWORD version_ls, DWORD version_ms);
typedef BOOL(WINAPI* plugin_init_dll)(HWND view);
typedef const char*(WINAPI* plugin_get_func_name)(UINT id);
typedef BOOL(WINAPI* plugin_modify_data)(UINT id, plugin_info* info);
typedef const plugin_action*(WINAPI* plugin_get_action)();
typedef void(WINAPI* plugin_exit_dll)();

// One loaded DLL.
struct plugin_record {
    HMODULE module = nullptr;
    plugin_modify_data modify_data = nullptr;
    plugin_get_func_name get_func_name = nullptr;
    plugin_get_action get_action = nullptr;
    plugin_init_dll init_dll = nullptr;
    plugin_exit_dll exit_dll = nullptr;
    plugin_check_version check_version = nullptr;
    unsigned next_id = 0; // one past the last id of its functions
};

// Looks up the six exports; false when one is missing.
bool find_plugin_exports(HMODULE module, plugin_record& record);
// Whether the file loads as a DLL with the six exports; it is freed again without
// any of them being called.
bool is_plugin_dll(const char* path);
// ExitDll when the DLL has it, then FreeLibrary.
void release_plugin(HMODULE module);

} // namespace dovra
