// Character and screen effects: the appearance, death and commanded effects
// of one character, the entries of アニメの実行 that play beside its main
// animation, and the play scene's current screen effect. Their records are
// filled by the issues that run them; the objects hold and copy them already.
#pragma once

#include <cstdint>

// One running entry of アニメの実行, tagged with the key of the flow that
// started it.
class cAnimEntry {};

class cCharaEffect {
public:
    std::int32_t m_nNumber = 0;  // the current effect (CharaEffect database), 0 none

    // Starts effect number (CharaEffect database, 0 none) in a play mode
    // (0 normal, 1 reversed, 2 back and forth).
    void Start(std::int32_t number, std::int32_t mode, std::int32_t loop);
};

class cScrEffect {};
