// What holds the game while the play scene's wait loop runs on thPause: set
// by the holding commands and the extra-life award, read by the wait loop.
#pragma once

#include <cstdint>

class cWaitState {
public:
    std::int32_t m_nMode = 0;  // 0 game wait, 1 message, 2 effect, 3 picture, 4 extra-life icon
    std::int32_t m_nDelay = 0;  // frames before the hold counts
    std::int32_t m_bKeyWait = 0;  // the hold ends on a new press of the decide button
    std::int32_t m_nLength = 0;  // frames
    std::int32_t m_nCounter = 0;

    // A delay of 10 frames before a first key-wait message.
    void Set(std::int32_t mode, std::int32_t keyWait, std::int32_t length, std::int32_t chained);
};
