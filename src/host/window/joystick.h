// Joysticks as the game reads them: positions from 0 to 65535 on each axis
// (32768 at rest) and a word of pressed buttons, snapshots written by the UI
// thread from SDL events.
#pragma once

#include <cstdint>

namespace host {

struct JoyPosition {
    std::uint32_t x = 32768, y = 32768;
    std::uint32_t buttons = 0;  // bit n: button n + 1
};

// False when no joystick of that number is attached.
bool ReadJoystick(int index, JoyPosition* position);

// Called by the event pump.
void JoystickAdded(int deviceIndex);
void JoystickRemoved(int instanceId);
void JoystickAxis(int instanceId, int axis, int value);
void JoystickButton(int instanceId, int button, bool pressed);
void CloseJoysticks();

}  // namespace host
