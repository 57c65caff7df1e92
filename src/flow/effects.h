// Character and screen effects: the appearance, death and commanded effects
// of one character, the entries of アニメの実行 that play beside its main
// animation, and the play scene's current screen effect. The runners'
// stepping comes with the issue that runs them; the objects hold and copy
// them already, and the drawing reads them.
#pragma once

#include <cstdint>

#include "platform/display/animation.h"

class cCharaEffectData;

// One running entry of アニメの実行, tagged with the key of the flow that
// started it. The drawing advances it beside the main animation; of the
// entries not paused, the step counters choose the one whose pattern shows.
class cAnimEntry {
public:
    cAnimation m_Anim;
    std::int32_t m_nKey = 0;          // the key of the flow that started it
    std::int32_t m_nFirstSteps = 0;   // first step counter; not 0: the entry may take the lock
    std::int32_t m_nSecondSteps = 0;  // second step counter, counted down by each drawn step
    std::int32_t m_bPaused = 0;
};

// A character's effect runner: the prepared row it copied (the CharaEffect
// database entry, the interval and step of its value, two extras) and its
// play state.
class cCharaEffect {
public:
    std::int32_t m_nNumber = 0;  // the current effect (CharaEffect database), 0 none
    cCharaEffectData* m_pRecord = nullptr;  // in the loaded list, or in its reversed copy
    std::int32_t m_nMode = 0;    // 0 as stored, 1 reversed, 2 forward then reversed
    std::int32_t m_bLoop = 0;
    std::int32_t m_bReversed = 0;  // the reversed row is in use
    std::int32_t m_nCounter = 0;
    std::int32_t m_nStart = 0, m_nEnd = 0;  // the interval of the current value
    double m_dCurrent = 0;  // the value the draw modes use
    double m_dStep = 0;
    // By kind: the wave phase 0..359 (waves); the blink counter and the
    // hidden flag (blinking, translucent).
    std::int32_t m_nExtra1 = 0;
    std::int32_t m_nExtra2 = 0;

    // Starts effect number (CharaEffect database, 0 none) in a play mode
    // (0 normal, 1 reversed, 2 back and forth).
    void Start(std::int32_t number, std::int32_t mode, std::int32_t loop);
    // One frame; 1 when the effect is over.
    std::int32_t Step();
};

// The play scene's screen effect runner.
class cScrEffect {
public:
    std::int16_t m_nNumber = 0;  // the running effect (ScrEffect database), 0 none
};
