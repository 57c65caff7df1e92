#include "flow/wait_state.h"

void cWaitState::Set(std::int32_t mode, std::int32_t keyWait, std::int32_t length, std::int32_t chained) {
    m_nLength = length;
    m_nMode = mode;
    m_bKeyWait = keyWait;
    m_nCounter = 0;
    // The pause before a first message can be read, so that the key that
    // brought it up does not end it.
    m_nDelay = keyWait && mode == 1 && !chained ? 10 : 0;
}
