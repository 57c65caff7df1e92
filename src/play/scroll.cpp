#include "play/scroll.h"

#include <bit>
#include <cstdint>

#include "data/stage/stage_data.h"
#include "platform/base/wrap.h"

void cScroll::Clamp() {
    if (m_dPos < m_nMin) {
        m_dPos = m_nMin;
        m_bAtEdge = 1;
    } else if (m_dPos + m_nScreen >= m_nMax) {
        const std::int64_t last = static_cast<std::int64_t>(m_nMax) - m_nScreen;
        m_dPos = static_cast<double>(last < m_nMin ? m_nMin : last);
        m_bAtEdge = 1;
    } else {
        m_bAtEdge = 0;
    }
}

void cScroll::Step() {
    m_dPos += m_dSpeed;
    Clamp();
}

void cScroll::SetAutoScroll(std::int32_t on, std::int32_t speed) {
    if (on) {
        m_bAuto = 1;
        m_dSpeed = speed * 0.1 / g_StageData.m_dSubSteps;
    } else {
        m_dSpeed = 0;
        m_bAuto = 0;
    }
}

namespace {
// Pixel positions from block counts read from a file: formed in 64 bits and
// kept in 32, so no stored count can overflow them.
std::int32_t Pixels(std::int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
}  // namespace

void cScroll::SetRange(std::int32_t a, std::int32_t b, std::int32_t useA, std::int32_t useB) {
    m_nMin = useA ? Pixels(m_nStart + static_cast<std::int64_t>(a) * 32) : m_nStart;
    if (useB) {
        m_nMax = Pixels(m_nStart + static_cast<std::int64_t>(b) * 32 + 32);
        if (m_nMax < m_nMin) m_nMax = m_nMin;
    } else {
        m_nMax = m_nEnd;
    }
}

void SetUpScrollAxes(const cStageData& stage, cScroll& x, cScroll& y) {
    // The stored sizes add wrapping, as the 32-bit sums they are.
    x.m_nAxis = 0;
    x.m_nScreen = 640;
    x.m_nMargin = 10;
    x.m_nCells = Add32(stage.m_nMapWidth, 20);
    x.m_nMapSize = Add32(stage.m_nBorderX, 640);
    x.m_nShift = std::bit_width(static_cast<std::uint32_t>(Add32(stage.m_nMapWidth, 19)));
    x.m_nEnd = Pixels((static_cast<std::int64_t>(x.m_nCells) - 10) * 32);
    if (x.m_nEnd < 0) x.m_nEnd = 0;
    x.m_nStart = 320;
    // A normalised stage keeps the shift far below 31; the cap only keeps the
    // shift defined for a stage that never was.
    x.m_nPitch = x.m_nShift < 31 ? (1 << x.m_nShift) : INT32_MAX;
    x.SetAutoScroll(stage.m_bAutoScrollX, stage.m_nAutoScrollX);
    x.SetRange(stage.m_nRangeLeft, stage.m_nRangeRight, stage.m_bRangeLeft, stage.m_bRangeRight);

    y.m_nAxis = 1;
    y.m_nScreen = 480;
    y.m_nMargin = 10;
    y.m_nMapSize = Add32(stage.m_nBorderY, 640);
    y.m_nShift = 0;
    y.m_nStart = 320;
    y.m_nCells = Add32(stage.m_nMapHeight, 20);
    y.m_nPitch = y.m_nCells;
    y.m_nEnd = Pixels((static_cast<std::int64_t>(stage.m_nMapHeight) + 10) * 32);
    if (y.m_nEnd < 0) y.m_nEnd = 0;
    y.SetAutoScroll(stage.m_bAutoScrollY, stage.m_nAutoScrollY);
    y.SetRange(stage.m_nRangeTop, stage.m_nRangeBottom, stage.m_bRangeTop, stage.m_bRangeBottom);
}
