// wui.input and wui.color. Their dialogs are modal on the script thread with no
// parent: the UI thread keeps running, and a stop of the script waits for the
// dialog (the runner can cancel it when the program closes).
#include "mfc/lua_sub_control/wui_module.h"

#include "classlib/color_dialog.h"
#include "mfc/lua_sub_control/dlg_lua_input.h"
#include "script/script_binding.h"

namespace tarno {
namespace mfc {
namespace lua_sub_control {

namespace {

using namespace script;

int wui_input(lua_State* L)
{
    int n = lua_gettop(L);
    if (n > 2)
        throw script_failure{error_argument_count};
    CDlgLuaInput dialog;
    if (n >= 2 && !script_get_string(L, 2, dialog.m_text))
        throw script_failure{error_argument_type};
    if (n >= 1 && !script_get_string(L, 1, dialog.m_caption))
        throw script_failure{error_argument_type};
    bool ok = dialog.DoModal() == IDOK;
    lua_pushboolean(L, ok);
    lua_pushstring(L, ok ? dialog.m_text.c_str() : "");
    return 2;
}

int wui_color(lua_State* L)
{
    unsigned initial = 0;
    if (lua_gettop(L) == 1 && !script_get_uint(L, 1, initial))
        throw script_failure{error_argument_type};
    CColorDialog dialog(initial);
    bool ok = dialog.DoModal() == IDOK;
    lua_pushboolean(L, ok);
    lua_pushnumber(L, dialog.GetColor());
    return 2;
}

const luaL_Reg wui_functions[] = {
    {"input", script_function<wui_input>},
    {"color", script_function<wui_color>},
    {nullptr, nullptr},
};

} // namespace

script::script_module wui_module()
{
    return {"wui", wui_functions};
}

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
