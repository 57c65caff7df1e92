// The overlays that commands and judgements show over the play field: pop-up
// texts, the invisible timer of a game wait and rising icons; effect
// animations; pictures. The play scene keeps them in lists by value and
// draws them once a frame; each Draw reports 1 when its overlay is over, and
// the frame drawing then removes it.
//
// Every overlay gets a serial when it is made, which its copies share: a
// holding command finds its own overlay in its list by it, and only while
// the overlay is still listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/animation.h"

namespace host {
class Surface;
}
struct RectD;
struct SurfaceData;

class cPopup {
public:
    // The text surface of a message, an entry of g_PopupSurfaces (with its
    // parallel definition). The pop-up only names it: it is released once,
    // by Draw when the pop-up ends, by the command that held the game with
    // it, or with every other one when the stage is set up; never by a copy
    // going away.
    std::weak_ptr<host::Surface> m_pTextSurface;
    std::int32_t m_nKind = 0;  // 0 timer only (draws nothing), 1 text, 2 icon, 3 extra-life icon
    std::string m_strText;
    std::int32_t m_nIconSource = 0, m_nIconIndex = 0, m_nIconExtra = 0;
    std::int32_t m_nPlacement = 0;  // 0-8, as メッセージ places its text
    std::int32_t m_nCellX = 0, m_nCellY = 0;  // placements 7 and 8
    std::int32_t m_nOffsetX = 0, m_nOffsetY = 0;
    std::int32_t m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_bKeepInside = 0;
    std::int32_t m_nDuration = 0;  // 0 until the advance key, 1 until the stage ends, 2 by time
    std::int32_t m_nObject = 0;  // the serial of the character it follows (placements 1-3)
    std::int32_t m_nFrames = 0;  // left, duration 2
    std::int32_t m_bCountWhileHeld = 0;
    std::int32_t m_bZoom = 0;  // the opening zoom of a key-wait text that is no continuation
    double m_dZoom = 0;  // frames of it drawn
    std::uint64_t m_nSerial = 0;

    cPopup() = default;
    // A text pop-up (kind 1) is measured in the message font and gets its
    // surface with the text drawn into it; the others are 16 x 16 (icons)
    // or have no size (the timer). A placement outside 0..8 counts as 0.
    cPopup(std::int32_t kind, std::string_view text, std::int32_t iconSource, std::int32_t iconIndex,
           std::int32_t iconExtra, std::int32_t placement, std::int32_t cellX, std::int32_t cellY,
           std::int32_t offsetX, std::int32_t offsetY, std::int32_t keepInside, std::int32_t duration,
           std::int32_t frames, std::int32_t countWhileHeld, std::int32_t object, std::int32_t continuation,
           std::int32_t expand);

    // The text with each variable reference ("#C3", "#s12_5PZ." ...)
    // replaced by the variable's value.
    static std::string ExpandVariables(std::string_view text);
    // The text into surface, in the message font's window.
    void RenderText(SurfaceData& surface) const;
    // One frame onto target; 1 when the pop-up is over (a text pop-up's
    // surface is released then).
    std::int32_t Draw(SurfaceData& target, std::int32_t held);
    // Releases the text surface, once; nothing when it is gone already.
    void ReleaseText();
};

class cEffect {
public:
    std::int32_t m_nNumber = -1;  // Effect database entry; negative: none
    double m_dX = 0, m_dY = 0;  // the top-left, stage pixels
    std::int32_t m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_bScaled = 0;  // drawn stretched: its width is not the record's
    cAnimation m_Anim;
    std::int32_t m_bHold = 0;  // it holds the game and runs in held frames
    std::uint64_t m_nSerial = 0;

    cEffect() = default;
    cEffect(std::int32_t number, double x, double y, std::int32_t width, std::int32_t height, std::int32_t hold);

    // A hit effect where two rectangles meet: the box of the one hit and the
    // attacker's, grown by the attacker's size factor when the effect
    // scales, jittered by up to 4 x factor pixels on each axis.
    void InitHit(std::int32_t number, const RectD& hit, const RectD& attacker, std::int32_t factor);
    // The animation of the effect's frames, started at its first frame.
    void SetAnim(std::int32_t number);
    // One frame onto target; 1 when the effect is over.
    std::int32_t Draw(SurfaceData& target, std::int32_t held);
};

class cPicture {
public:
    double m_dX = 0, m_dY = 0;  // stage pixels
    std::int32_t m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_bScaled = 0;  // scale not 100
    std::int32_t m_nLayer = 0;  // 0 behind the blocks of layer 0, 1 in front of those of layer 1
    std::int32_t m_nDuration = 0;  // 0 until the advance key, 1 until the stage ends, 2 by time
    std::int32_t m_nFrames = 0;
    std::int32_t m_bHold = 0;
    std::uint64_t m_nSerial = 0;

    cPicture() = default;
    cPicture(double x, double y, std::int32_t width, std::int32_t height, std::int32_t layer, std::int32_t scale,
             std::int32_t duration, std::int32_t frames, std::int32_t hold);

    // One frame of g_PictureSurfaces entry surface onto target; 1 when the
    // picture is over.
    std::int32_t Draw(SurfaceData& target, std::int32_t surface, std::int32_t held);
};

// The serials of overlays: a new one for each overlay made.
std::uint64_t NextOverlaySerial();

// One frame of a timed overlay's count-down; true when it has run out (the
// frames then drop below 0).
inline bool CountDownFrames(std::int32_t& frames) {
    if (frames <= 0) {
        frames = -1;
        return true;
    }
    --frames;
    return false;
}
