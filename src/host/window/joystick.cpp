/*
 * Keeps up to 16 open SDL joysticks with their last position, guarded by g_lock. SDL names a
 * device by index when it is added and by instance id in later events, so FindLocked maps the id
 * to a slot; the slot's place is the number ReadJoystick takes. Events for an id without a slot
 * are ignored.
 */
#include "host/window/joystick.h"

#include <SDL.h>

#include <array>
#include <mutex>

namespace host {
namespace {

constexpr int kMaxJoysticks = 16;

struct Slot {
    SDL_Joystick* device = nullptr;
    int instanceId = -1;
    JoyPosition position;
};

std::mutex g_lock;
std::array<Slot, kMaxJoysticks> g_slots;

Slot* FindLocked(int instanceId) {
    for (Slot& slot : g_slots)
        if (slot.device && slot.instanceId == instanceId) return &slot;
    return nullptr;
}

}  // namespace

bool ReadJoystick(int index, JoyPosition* position) {
    std::lock_guard lock(g_lock);
    if (index < 0 || index >= kMaxJoysticks || !g_slots[static_cast<std::size_t>(index)].device) return false;
    *position = g_slots[static_cast<std::size_t>(index)].position;
    return true;
}

void JoystickAdded(int deviceIndex) {
    SDL_Joystick* device = SDL_JoystickOpen(deviceIndex);
    if (!device) return;
    std::lock_guard lock(g_lock);
    for (Slot& slot : g_slots) {
        // The first free slot is taken, so a removal does not renumber the other joysticks and a
        // freed number can be used again.
        if (slot.device) continue;
        slot = Slot{device, SDL_JoystickInstanceID(device), JoyPosition{}};
        return;
    }
    SDL_JoystickClose(device);
}

void JoystickRemoved(int instanceId) {
    std::lock_guard lock(g_lock);
    if (Slot* slot = FindLocked(instanceId)) {
        SDL_JoystickClose(slot->device);
        *slot = Slot{};
    }
}

void JoystickAxis(int instanceId, int axis, int value) {
    std::lock_guard lock(g_lock);
    Slot* slot = FindLocked(instanceId);
    if (!slot || axis > 1) return;
    // Shifts SDL's signed range to start at 0: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
    // 65535.
    const std::uint32_t position = static_cast<std::uint32_t>(value + 32768);
    (axis == 0 ? slot->position.x : slot->position.y) = position;
}

void JoystickButton(int instanceId, int button, bool pressed) {
    std::lock_guard lock(g_lock);
    Slot* slot = FindLocked(instanceId);
    // The bound matters because shifting a 32-bit value by 32 or more is undefined.
    if (!slot || button < 0 || button >= 32) return;
    const std::uint32_t bit = 1u << button;
    slot->position.buttons = pressed ? (slot->position.buttons | bit) : (slot->position.buttons & ~bit);
}

void CloseJoysticks() {
    std::lock_guard lock(g_lock);
    for (Slot& slot : g_slots) {
        if (slot.device) SDL_JoystickClose(slot.device);
        slot = Slot{};
    }
}

}  // namespace host
