/*
 * Keeps one held flag per virtual-key code and translates SDL scancodes and script names into
 * those codes. The flags are separate atomics, so one thread can write while another reads without
 * a lock, but reads of several keys do not show one single moment. SetKeyHeld does not look at the
 * scripted flag, so a writer has to ask KeyboardScripted itself.
 */
#include "host/window/input.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace host {
namespace {

std::array<std::atomic<bool>, 256> g_held{};
std::atomic<bool> g_scripted{false};

}  // namespace

std::int16_t GetAsyncKeyState(int virtualKey) {
    // As a signed 16-bit value this is -32768, so both a test of bit 0x8000 and a test for a
    // negative number work.
    return KeyHeld(virtualKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

bool KeyHeld(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && g_held[virtualKey].load(); }

void SetKeyHeld(int virtualKey, bool held) {
    // Code 0 is refused because VirtualKeyFromScancode returns it for a key without a code; such a
    // key changes nothing.
    if (virtualKey > 0 && virtualKey < 256) g_held[virtualKey].store(held);
}

void ReleaseAllKeys() {
    for (auto& key : g_held) key.store(false);
}

void SetKeyboardScripted(bool scripted) { g_scripted.store(scripted); }
bool KeyboardScripted() { return g_scripted.load(); }

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL places 0 after 9, on the main row and on the keypad, so both zeros are handled in the
    // switch below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return VK_BACK;
        case SDL_SCANCODE_TAB: return VK_TAB;
        case SDL_SCANCODE_SPACE: return VK_SPACE;
        // Left and right share one code, so the held flags cannot tell them apart.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return VK_MENU;
        case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
        case SDL_SCANCODE_END: return VK_END;
        case SDL_SCANCODE_HOME: return VK_HOME;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        case SDL_SCANCODE_INSERT: return VK_INSERT;
        case SDL_SCANCODE_DELETE: return VK_DELETE;
        default: return 0;
    }
}

std::optional<int> VirtualKeyFromName(std::string_view name) {
    std::string upper(name);
    // Makes names case-blind; a prefix "0x" becomes the "0X" tested below.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() == 1 && ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
        return upper[0];
    if (upper.size() > 2 && upper.rfind("0X", 0) == 0) {
        char* end = nullptr;
        const long value = std::strtol(upper.c_str() + 2, &end, 16);
        // "0x41" gives 65, the key A; "0x100" is out of range and "0x4G" has a leftover letter, so
        // both give nothing.
        if (*end == '\0' && value > 0 && value < 256) return static_cast<int>(value);
        return std::nullopt;
    }
    // A lone "F" was already taken as the letter. "F5" gives VK_F1 + 4, while "F13" falls through
    // to the table and finds nothing.
    if (upper.size() >= 2 && upper[0] == 'F') {
        char* end = nullptr;
        const long n = std::strtol(upper.c_str() + 1, &end, 10);
        if (*end == '\0' && n >= 1 && n <= 12) return VK_F1 + static_cast<int>(n) - 1;
    }
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT}, {"UP", VK_UP},       {"DOWN", VK_DOWN},
        {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
        {"SPACE", VK_SPACE},   {"SHIFT", VK_SHIFT}, {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},
        {"TAB", VK_TAB},       {"BACK", VK_BACK},
    };
    for (const auto& [text, key] : kNames)
        if (upper == text) return key;
    return std::nullopt;
}

}  // namespace host
