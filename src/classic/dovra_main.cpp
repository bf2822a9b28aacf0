// Entry point of dovra: the one application object and WinMain.
#include "classic/dovra_app.h"

#include <windows.h>

namespace {
CDovraApp the_app;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    return AfxWinMain(instance, show);
}
