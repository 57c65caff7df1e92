// Keyboard hooks and the input method's composition, as a dialog's keyboard
// copies need them. Both belong to the UI thread and are touched only there.
//
// A hook is called for each key a pump takes from the input, before the key
// is handled: the main pump as it turns an event into a key message, a dialog's
// modal loop as it takes the key from its input. Keys posted by a program are
// not input and never reach a hook.
#pragma once

#include <string>
#include <string_view>

#include "host/messages.h"
#include "host/win_types.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
struct HIMC__;
using HIMC = HIMC__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_KEYBOARD = 2;
inline constexpr int HC_ACTION = 0, HC_NOREMOVE = 3;
inline constexpr DWORD GCS_COMPSTR = 0x0008;

namespace host {

// Installs a keyboard hook for the given thread; null for another kind.
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, ThreadId thread);
bool UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after hook in its chain; 0 at the chain's end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Runs the calling thread's keyboard hooks, newest first, for one key taken
// from the input (wParam the virtual key, lParam the key flags). True when a
// hook swallowed the key.
bool CallKeyboardHooks(WPARAM virtualKey, LPARAM flags);

// The input method's context: one for the UI thread, so never null.
HIMC ImmGetContext(HWND window);
bool ImmReleaseContext(HWND window, HIMC context);
// GCS_COMPSTR: the composition in CP932 bytes; with a null buffer the length
// only. 0 for any other index.
std::int32_t ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bytes);

// The composition as the input method shows it now (SDL's editing events;
// tests set it themselves). Empty text: no composition.
void SetComposition(std::string_view utf8, int cursor);
const std::string& CompositionUtf8();
bool Composing();

}  // namespace host
