// The main window's handle as every fatal path needs it: checked access, logs
// and message boxes post WM_CLOSE to it. Set by the program entry; while it is
// null a post to it does nothing.
#pragma once

#include <atomic>

#include "host/win_types.h"

extern std::atomic<HWND> g_hMainWnd;

// Set when the main window's close path begins to stop the threads. From then
// on no thread starts, and a start-up that is still running ends as failed.
extern std::atomic<bool> g_bClosing;

// Posts WM_CLOSE (0, 0) to g_hMainWnd.
void PostCloseToMainWindow();
