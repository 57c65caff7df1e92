// One scroll axis of the play scene: which part of the map the screen shows,
// the stage area inside the map's margins, and the auto-scroll.
//
// The map is the stage's block grid with a margin of 10 blocks (320 pixels)
// on every side; a screen position is a map position minus the axis's m_dPos.
#pragma once

#include <cstdint>

class cStageData;

class cScroll {
public:
    double m_dPos = 0;  // the map pixel at the screen's left (top) edge
    std::int32_t m_bAtEdge = 0;
    std::int32_t m_nAxis = 0;  // 0 horizontal, 1 vertical
    std::int32_t m_nScreen = 0;
    std::int32_t m_nMin = 0, m_nMax = 0;  // the screen shows only [m_nMin, m_nMax)
    std::int32_t m_nStart = 0;  // first pixel of the stage area: 320
    std::int32_t m_nEnd = 0;    // end of the stage area
    std::int32_t m_nMargin = 0;  // blocks
    std::int32_t m_nMapSize = 0;  // pixels, margins included
    std::int32_t m_nCells = 0;   // blocks, margins included
    std::int32_t m_nPitch = 0;   // cells per row of the block vector
    std::int32_t m_nShift = 0;   // horizontal axis: 1 << m_nShift is the pitch
    double m_dSpeed = 0;  // auto-scroll, pixels per sub-step
    std::int32_t m_bAuto = 0;

    void Clamp();
    void Step();
    // speed in tenths of a pixel per frame.
    void SetAutoScroll(std::int32_t on, std::int32_t speed);
    void SetRange(std::int32_t a, std::int32_t b, std::int32_t useA, std::int32_t useB);

    // The auto-scroll speed while the axis moves: 0 when it is off or held at
    // an end of its range.
    double MovingSpeed() const { return m_bAtEdge ? 0.0 : m_dSpeed; }
    bool IsMoving() const { return m_dSpeed != 0 && !m_bAtEdge; }
};

// Both axes from the stage: its block counts, stored pixel sizes, ranges and
// auto-scroll (which needs the stage's sub-steps already derived).
void SetUpScrollAxes(const cStageData& stage, cScroll& x, cScroll& y);
