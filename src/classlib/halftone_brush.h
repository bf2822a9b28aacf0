// The halftone brush: every other pixel set, for trackers drawn with PATINVERT
// (drawing the same band twice restores the screen). One brush for the process.
#pragma once
#include <windows.h>

HBRUSH halftone_brush();
