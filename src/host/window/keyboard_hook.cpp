/*
 * Runs a chain of keyboard hooks and holds the input method's current composition text.
 * CallKeyboardHooks calls the newest hook of the calling thread; older ones run only if that hook
 * passes the key on through CallNextHookEx, and a non-zero result swallows the key. There is no
 * lock, as the state belongs to one thread.
 */
#include "host/window/keyboard_hook.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/cp932.h"

namespace host {
namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
    ThreadId thread;
};

// Newest first, as the chain is called.
std::vector<Hook> g_hooks;
// Counts up and is not wound back, so the handle of a removed hook finds nothing later.
std::uintptr_t g_nextHook = 0x100;

struct Composition {
    std::string utf8;
    int cursor = 0;
};
Composition g_composition;

HIMC const kContext = reinterpret_cast<HIMC>(std::uintptr_t{0x1A1C});

// Calls the first hook of thread at or after index. With hooks A, B and C, where B belongs to
// another thread, A's CallNextHookEx starts at 1, skips B and calls C.
LRESULT CallFrom(std::size_t index, ThreadId thread, int code, WPARAM wParam, LPARAM lParam) {
    for (; index < g_hooks.size(); ++index)
        if (g_hooks[index].thread == thread) return g_hooks[index].proc(code, wParam, lParam);
    return 0;
}

}  // namespace

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, ThreadId thread) {
    if (kind != WH_KEYBOARD || proc == nullptr) return nullptr;
    HHOOK handle = reinterpret_cast<HHOOK>(g_nextHook);
    g_nextHook += 0x10;
    g_hooks.insert(g_hooks.begin(), Hook{handle, proc, thread});
    return handle;
}

bool UnhookWindowsHookEx(HHOOK hook) {
    return std::erase_if(g_hooks, [&](const Hook& h) { return h.handle == hook; }) != 0;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto it = std::find_if(g_hooks.begin(), g_hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    // A hook that removed itself while running is no longer found, and the chain ends there.
    if (it == g_hooks.end()) return 0;
    return CallFrom(static_cast<std::size_t>(it - g_hooks.begin()) + 1, it->thread, code, wParam, lParam);
}

bool CallKeyboardHooks(WPARAM virtualKey, LPARAM flags) {
    if (g_hooks.empty()) return false;
    return CallFrom(0, CurrentThreadId(), HC_ACTION, virtualKey, flags) != 0;
}

HIMC ImmGetContext(HWND) { return kContext; }

bool ImmReleaseContext(HWND, HIMC context) { return context == kContext; }

std::int32_t ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bytes) {
    if (context != kContext || index != GCS_COMPSTR) return 0;
    const std::string cp932 = Utf8ToCp932Lossy(g_composition.utf8);
    if (buffer == nullptr) return static_cast<std::int32_t>(cp932.size());
    // No terminating zero is written; the caller has to use the returned count.
    const std::size_t n = std::min<std::size_t>(cp932.size(), bytes);
    std::memcpy(buffer, cp932.data(), n);
    return static_cast<std::int32_t>(n);
}

void SetComposition(std::string_view utf8, int cursor) {
    g_composition.utf8.assign(utf8);
    g_composition.cursor = cursor;
}

const std::string& CompositionUtf8() { return g_composition.utf8; }

bool Composing() { return !g_composition.utf8.empty(); }

}  // namespace host
