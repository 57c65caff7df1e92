// Character and screen effects: the appearance, death and commanded effects
// of one character, the entries of アニメの実行 that play beside its main
// animation, and the play scene's current screen effect. Their records are
// filled by the issues that run them; the objects hold and copy them already.
#pragma once

#include <cstdint>

#include "platform/display/animation.h"

// One running entry of アニメの実行 or of a flow's animation schedule, played
// beside the character's main animation and tagged with the key of the flow
// that started it, so that ending, pausing or resuming the flow reaches it.
// Both step counters start at 0; the drawing of the character advances the
// entry and counts the second one down (an entry whose counters are both
// still 0 has not advanced yet).
class cAnimEntry {
public:
    cAnimation m_Anim;  // one sequence: the animation's frames
    std::int32_t m_nFirstCount = 0;
    std::int32_t m_nSecondCount = 0;
    std::int32_t m_nFlowKey = 0;
    std::int32_t m_bPaused = 0;
};

class cCharaEffect {
public:
    std::int32_t m_nNumber = 0;  // the current effect (CharaEffect database), 0 none

    // Starts effect number (CharaEffect database, 0 none) in a play mode
    // (0 normal, 1 reversed, 2 back and forth).
    void Start(std::int32_t number, std::int32_t mode, std::int32_t loop);
};

class cScrEffect {};
