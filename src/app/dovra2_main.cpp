// Entry point of dovra2: the one application object and WinMain.
#include "app/dovra2_app.h"

#include <windows.h>

namespace {
CDovra2App the_app;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    return AfxWinMain(instance, show);
}
