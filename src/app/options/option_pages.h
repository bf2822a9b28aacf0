// The pages of the Options sheet, in their order; the Lua script-slot page is the sixth.
#pragma once
#include "app/options/dovra_wnd_cfg_page_etc.h"
#include "app/options/dovra_wnd_cfg_page_lua.h"
#include "app/options/dovra_wnd_cfg_page_plugin.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_basic.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_color.h"
#include "mfc/dovra_wnd/dovra_wnd_cfg_page_expart.h"

namespace dovra {

struct option_pages {
    option_pages();
    tarno::mfc::dovra_wnd::CDovraWndCfgPageBasic basic;
    tarno::mfc::dovra_wnd::CDovraWndCfgPageColor color;
    tarno::mfc::dovra_wnd::CDovraWndCfgPageExpart expart;
    CDovraWndCfgPageEtc etc;
    CDovraWndCfgPagePlugin plugin;
    CDovraWndCfgPageLua lua;
};

} // namespace dovra
