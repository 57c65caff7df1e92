/*
 * Copies the thread's keys to the active window if it has a cHook attached. KeyboardHook marks a
 * window with its object and installs the one hook that all such windows share; KeyboardHookProc
 * finds the object through the active window, posts the copy where one is due and always passes
 * the key on. It also keeps g_bCtrlDown, which the dialogs hand to their controls.
 */
#include "platform/window/hook.h"

#include "host/messages.h"
#include "host/window/dialog_windows.h"
#include "platform/base/log.h"

HHOOK g_hKeyHook = nullptr;
std::int32_t g_bCtrlDown = 0;

namespace {
constexpr WPARAM kCtrl = 0x11, kEnter = 0x0D, kTab = 0x09;
}

bool cHook::KeyboardHook(HWND window) {
    m_hWnd = window;
    host::SetProp(window, "cHook", this);
    if (g_hKeyHook) return true;
    g_hKeyHook = host::SetWindowsHookEx(WH_KEYBOARD, &KeyboardHookProc, host::CurrentThreadId());
    return g_hKeyHook != nullptr;
}

bool cHook::IsSpecialKey(WPARAM key) { return key == 0x20 || (key >= 0x25 && key <= 0x28) || key == 0x2E; }

LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto passOn = [&] { return host::CallNextHookEx(g_hKeyHook, code, wParam, lParam); };
    // HC_NOREMOVE marks a key that was only peeked at and will come again; copying it would double
    // it.
    if (code < 0 || code == HC_NOREMOVE) return passOn();
    const HWND window = host::GetActiveWindow();
    const auto* hook = static_cast<cHook*>(host::GetProp(window, "cHook"));
    if (!hook || hook->m_hWnd != window) return passOn();

    // Bit 31 is set on a release; this comes before the Tab test, so a Tab release is still
    // copied.
    if (static_cast<std::uint32_t>(lParam) & 0x80000000u) {
        if (wParam == kCtrl) g_bCtrlDown = 0;
        host::PostMessage(window, WM_KEYUP, wParam, lParam);
        return passOn();
    }
    if (wParam == kTab) return passOn();
    // Each path below releases this context once before it leaves.
    const HIMC context = host::ImmGetContext(window);
    if (!context) DebugErrorBoxF("Err ImmGetContext");
    const bool composing = context && host::ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0) > 0;
    if (wParam == kEnter) {
        if (context) host::ImmReleaseContext(window, context);
        // The Enter confirms the composition and is not copied.
        if (!composing) host::PostMessage(window, WM_KEYDOWN, wParam, lParam);
        return passOn();
    }
    if (context && !composing && cHook::IsSpecialKey(wParam)) {
        host::PostMessage(window, WM_HOOK_SPECIAL_KEY, wParam, lParam);
        host::ImmReleaseContext(window, context);
        return passOn();
    }
    if (context) host::ImmReleaseContext(window, context);
    if (wParam == kCtrl) g_bCtrlDown = 1;
    host::PostMessage(window, WM_KEYDOWN, wParam, lParam);
    return passOn();
}

void UnhookKeyboard() {
    if (g_hKeyHook) host::UnhookWindowsHookEx(g_hKeyHook);
    // Null again, so that a later KeyboardHook installs anew.
    g_hKeyHook = nullptr;
}
