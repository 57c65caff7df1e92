// The overlays that commands and judgements show over the play field: pop-up
// texts, numbers and icons, effect animations and pictures. The play scene
// keeps them in lists by value; their drawing and their records come with the
// issue that builds them.
#pragma once

#include <cstdint>

struct RectD;

class cPopup {
public:
    std::int32_t m_nKind = 0;  // 0 text, 1 number, 2 icon
};

class cEffect {
public:
    // An effect animation where two rectangles meet: the box of the one hit
    // and the attacker's, at the attacker's scale.
    void InitHit(std::int32_t number, const RectD& hit, const RectD& attacker, std::int32_t scale);
};

class cPicture {};
