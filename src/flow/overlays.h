// The overlays that commands and judgements show over the play field: pop-up
// texts, numbers and icons, effect animations and pictures. The play scene
// keeps them in lists by value and draws them each frame; their records and
// their own drawing come with the issue that builds them.
#pragma once

#include <cstdint>

struct RectD;
struct SurfaceData;

class cPopup {
public:
    std::int32_t m_nKind = 0;  // 0 text, 1 number, 2 icon

    // One frame on target; held: the game is held. 1 when the pop-up is over.
    std::int32_t Draw(SurfaceData& target, std::int32_t held);
};

class cEffect {
public:
    // An effect animation where two rectangles meet: the box of the one hit
    // and the attacker's, at the attacker's scale.
    void InitHit(std::int32_t number, const RectD& hit, const RectD& attacker, std::int32_t scale);
    // One frame on target; 1 when the effect is over.
    std::int32_t Draw(SurfaceData& target, std::int32_t held);
};

class cPicture {
public:
    std::int32_t m_nLayer = 0;  // 0 behind the map's front layer, 1 in front of it

    // One frame of the picture whose surface is entry surfaceIndex of
    // g_PictureSurfaces; 1 when it is over.
    std::int32_t Draw(SurfaceData& target, std::int32_t surfaceIndex, std::int32_t held);
};
