// The input state of a player.
#pragma once

#include <cstdint>

#include "platform/base/checked.h"

class cInput {
public:
    void Update();
    void Repeat();
    void TriggerButtons(std::uint32_t mask);

    std::uint32_t m_dwDirection = 0;  // bit 1 left, 2 right, 4 up, 8 down
    std::uint32_t m_dwButtons = 0;
};

// One element per player.
extern cVector<cInput> g_Input;

class cMenuCursor {
public:
    void Reset();
};
extern cMenuCursor g_MenuCursor;
