// The main window's handle as every fatal path needs it: checked access, logs
// and message boxes post WM_CLOSE to it. Set by the program entry; while it is
// null a post to it does nothing.
#pragma once

#include <atomic>

#include "host/win_types.h"

extern std::atomic<HWND> g_hMainWnd;

// Posts WM_CLOSE (0, 0) to g_hMainWnd.
void PostCloseToMainWindow();
