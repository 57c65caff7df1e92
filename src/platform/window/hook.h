// The keyboard hook that copies the keys typed into a dialog's controls to the
// dialog window itself, so that the dialog object sees every key, while the
// key still goes on to the focused control. Keys the input method needs while
// it composes are not copied. UI thread only.
#pragma once

#include <cstdint>

#include "host/window/keyboard_hook.h"
#include "host/win_types.h"

// The private message the hook posts for special keys; the dialog sends
// itself WM_KEYDOWN for it.
inline constexpr UINT WM_HOOK_SPECIAL_KEY = 2024;

class cHook {
public:
    virtual ~cHook() = default;
    // Attaches the hook to the window and installs it once for the thread.
    bool KeyboardHook(HWND window);
    static bool IsSpecialKey(WPARAM key);

    HWND m_hWnd = nullptr;
};

extern HHOOK g_hKeyHook;
extern std::int32_t g_bCtrlDown;

LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
void UnhookKeyboard();
