// What one script run is given: a file or code text, its arguments and the
// libraries registered as global tables, in order.
#pragma once
#include <string>
#include <vector>

struct lua_State;
struct luaL_Reg;

namespace tarno {
namespace script {

// A library: its global name and its null-terminated function table (constant data).
struct script_module {
    const char* name;
    const luaL_Reg* functions;
};

struct script_request {
    std::string script_path; // a Lua file; empty to run code_text
    std::string argument;    // blank- or tab-separated arguments
    std::string code_text;   // Lua source run when script_path is empty
    std::vector<script_module> modules;
};

// The process-wide request: the frame sets it up, console commands and script
// slots fill it before each run. UI thread only; a run works on its own copy.
extern script_request shared_script_request;

} // namespace script
} // namespace tarno
