// Entry point of dovra: the one application object and WinMain.
#include "classic/dovra_app.h"
#include "registory/settings_store.h"
#include "script/script_thread.h"

#include <windows.h>

namespace {
CDovraApp the_app;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const int code = AfxWinMain(instance, show);
    // The settings are written here, not in the runtime's tear-down: a script run
    // given up after a stop may still go on, and the program then ends at once.
    tarno::registory::settings_close();
    return tarno::script::finish_program(code);
}
