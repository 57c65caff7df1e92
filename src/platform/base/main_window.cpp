/*
 * Posts WM_CLOSE to the stored main window handle, if set.
 */
#include "platform/base/main_window.h"

#include "host/messages.h"

void PostCloseToMainWindow() {
    if (HWND window = g_hMainWnd.load()) host::PostMessage(window, WM_CLOSE, 0, 0);
}
