// The Lua library "wui": text input and colour choice, shown on the script thread.
#pragma once
#include "script/script_request.h"

namespace tarno {
namespace mfc {
namespace lua_sub_control {

script::script_module wui_module();

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
