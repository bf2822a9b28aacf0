// The system folder picker, opened on an initial folder.
#pragma once
#include "classlib/string.h"

class CWnd;

// The chosen folder, or an empty string when the user cancels.
CString choose_folder(CWnd* owner, const char* initial_folder, const char* title);
