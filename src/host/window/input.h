// The keyboard as the game reads it: a snapshot of held keys by virtual-key
// code, written by the UI thread from SDL events (or by the key script of a
// test run, which then replaces the keyboard) and read by the game side.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// Top bit set while the key is held, as the platform's asynchronous key state.
std::int16_t GetAsyncKeyState(int virtualKey);
bool KeyHeld(int virtualKey);

// Called by the event pump and by the key script.
void SetKeyHeld(int virtualKey, bool held);
void ReleaseAllKeys();

// The virtual-key code of an SDL scancode; 0 when it has none.
int VirtualKeyFromScancode(int scancode);
// A key script name ("LEFT", "A", "F5", "0x41") as a virtual-key code.
std::optional<int> VirtualKeyFromName(std::string_view name);

// While a key script drives the keys, the real keyboard is not read.
void SetKeyboardScripted(bool scripted);
bool KeyboardScripted();

inline constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
                     VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                     VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                     VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60,
                     VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72;

}  // namespace host
