// Entry point of dovra. The application object arrives with the classic shell;
// until then the program starts and ends at once, which proves the link line.
#include <windows.h>
#include <zlib.h>
#include <boost/thread/thread.hpp>
#include <lua/lua.h>
#include <lua/lauxlib.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    lua_State* L = luaL_newstate();
    lua_close(L);
    (void)boost::thread::hardware_concurrency();
    (void)zlibVersion();
    return 0;
}
