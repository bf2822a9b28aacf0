// The script dialog of the script slots: the same dialog and behaviour as the
// command console's.
#pragma once
#include "mfc/lua_sub_control/dlg_lua_select.h"

namespace dovra {

class CDlgLuaSelect : public tarno::mfc::lua_sub_control::CDlgLuaSelect {
public:
    explicit CDlgLuaSelect(CWnd* parent = nullptr) : tarno::mfc::lua_sub_control::CDlgLuaSelect(parent) {}
};

} // namespace dovra
