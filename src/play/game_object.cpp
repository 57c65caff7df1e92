/*
 * Keeps an object's position and everything derived from it in step: far edges, hit rectangles,
 * block tiles and the sprite's screen rectangle. StepX and StepY limit the speed, move the object
 * and pass it to ClampX and ClampY, which hold it inside a scroll range, refresh the derived
 * values and return a code for where it ended up. The screen, stage and block tests read those
 * stored edges and tiles, so they are right only after a clamp has followed the last change of
 * position or size. Scaling works from the base sizes set by Init and ends its horizontal part in
 * the same clamp.
 */
#include "play/game_object.h"

#include <cstdint>

#include "data/flow/move_shot.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "platform/base/log.h"

using crt::DoubleToInt;

// Current and base sizes start equal, which is scale 1. The position is not set here, so edges and
// tiles have no meaning until the caller places the object and clamps both axes.
void cGameObject::Init(std::int32_t serial, std::int32_t kind, std::int32_t inputNo, std::int32_t layer,
                       std::int32_t image, const AnimSteps* const* animTable, std::int32_t firstAnim,
                       std::int32_t offX, std::int32_t offY, std::int32_t width, std::int32_t height,
                       std::int32_t spriteW, std::int32_t spriteH, std::int32_t faceRight, std::int32_t moveKind,
                       std::int32_t copyIndex) {
    // The layer indexes the layer lists of the play scene.
    if (layer < 0 || layer >= kLayerCount) {
        Log("Object %d: layer %d is out of range; 0 is used", serial, layer);
        layer = 0;
    }
    m_nSerial = serial;
    m_nKind = kind;
    m_nInputNo = inputNo;
    m_nLayer = layer;
    m_nImage = image;
    m_nLife = INT_MAX;
    m_nDrawOffX = m_nBaseDrawOffX = offX;
    m_nDrawOffY = m_nBaseDrawOffY = offY;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_nDrawW = m_nBaseDrawW = spriteW;
    m_nDrawH = m_nBaseDrawH = spriteH;
    m_bFaceRight = faceRight;
    m_nCopyIndex = static_cast<std::int16_t>(copyIndex);
    // Without a table the animation keeps whatever state it had.
    if (animTable) {
        m_Anim.Build(animTable);
        m_Anim.Set(firstAnim, true);
    }
    m_dSpeedX = m_dSpeedY = 0;
    m_dMoveX = m_dMoveY = 0;
    m_bExists = m_bOnScreen = 0;
    m_bCondLatched = 0;
    m_bRemoved = 0;
    SetMoveKind(moveKind);
}

void cGameObject::SetMoveKind(std::int32_t kind) {
    switch (kind) {
        // Gravity acts only while m_bFlying is 0, so this is the one kind that falls.
        case 0: m_bFlying = 0; m_nBlockMode = 1; break;
        case 1: m_bFlying = 1; m_nBlockMode = 0; break;
        case 2: m_bFlying = 1; m_nBlockMode = 1; break;
        case 3: m_bFlying = 1; m_nBlockMode = 2; break;
        default: break;
    }
}

// The qualified call copies the fields of this base class only; a derived class has to override
// Copy to carry its own.
void cGameObject::Copy(const cGameObject& other) { cGameObject::operator=(other); }

// The sizes come first because the clamp inside KeepAnchor reads the new width.
void cGameObject::SetScale(std::int32_t scale, std::int32_t oldScale) {
    if (scale == oldScale) return;
    ScaleSizes(scale);
    KeepAnchor(scale, oldScale);
    ScaleHitBoxes(scale);
}

// Multiplying the base values keeps repeated changes from piling up: scale 2 followed by 3 gives
// three times the base, not six.
void cGameObject::ScaleSizes(std::int32_t scale) {
    m_nWidth = scale * m_nBaseWidth;
    m_nHeight = scale * m_nBaseHeight;
    m_nDrawOffX = scale * m_nBaseDrawOffX;
    m_nDrawOffY = scale * m_nBaseDrawOffY;
    m_nDrawW = scale * m_nBaseDrawW;
    m_nDrawH = scale * m_nBaseDrawH;
}

// The vertical anchor is left to the virtual AdjustScaleY, which does nothing unless a derived
// class overrides it.
void cGameObject::KeepAnchor(std::int32_t scale, std::int32_t oldScale) {
    if (scale == oldScale) return;
    KeepCentreX(scale, oldScale);
    AdjustScaleY(scale, oldScale);
}

void cGameObject::KeepCentreX(std::int32_t scale, std::int32_t oldScale) {
    // Half of the growth goes to the left. With a base width of 32, going from scale 1 to 2 widens
    // the object by 32 and moves it left by 16. An odd base width loses half a pixel per scale
    // step.
    m_dX -= static_cast<double>(static_cast<std::int64_t>(scale - oldScale) * (m_nBaseWidth >> 1));
    // At the map's border the clamp wins over the centre.
    ClampX(2);
}

namespace {
// Edges are inclusive: position 0 with size 32 ends at 31.
double FarEdge(double edge, std::int32_t size) { return edge + size - 1; }
}  // namespace

// Type 0 clamps to m_nMin..m_nMax and returns 0. Type 1 clamps to m_nStart..m_nEnd and returns 1
// if an unclamped object lies outside the min-max range. Type 2 clamps to the map and returns 3 if
// it had to, else 2 outside start-end, 1 outside min-max, 0 inside. Other types move nothing but
// still refresh the derived values.
std::int32_t cGameObject::ClampX(std::int32_t type) {
    const cScroll& axis = PlayScene().m_ScrollX;
    const std::int32_t w = m_nWidth;
    std::int32_t code = 0;
    const auto outsideRange = [&] { return m_dX < axis.m_nMin || FarEdge(m_dX, w) >= axis.m_nMax; };
    switch (type) {
        case 0:
            // The upper bound is exclusive. With a maximum of 640 and width 32, position 609 has
            // its far edge at 640 and is put back to 608. The low side is tested first, so an
            // object wider than the range is not pulled back from the far side once it is set to
            // the minimum.
            if (axis.m_nMin > m_dX)
                m_dX = axis.m_nMin;
            else if (FarEdge(m_dX, w) >= axis.m_nMax)
                m_dX = static_cast<double>(axis.m_nMax) - w;
            break;
        case 1:
            if (axis.m_nStart > m_dX)
                m_dX = axis.m_nStart;
            else if (FarEdge(m_dX, w) >= axis.m_nEnd)
                m_dX = static_cast<double>(axis.m_nEnd) - w;
            else
                code = outsideRange() ? 1 : 0;
            break;
        case 2:
            if (m_dX < 0) {
                m_dX = 0;
                code = 3;
            } else if (FarEdge(m_dX, w) >= axis.m_nMapSize) {
                m_dX = static_cast<double>(axis.m_nMapSize) - w;
                code = 3;
            } else if (m_dX < axis.m_nStart || FarEdge(m_dX, w) >= axis.m_nEnd) {
                code = 2;
            } else {
                code = outsideRange() ? 1 : 0;
            }
            break;
        default: break;
    }
    m_dRight = FarEdge(m_dX, w);
    UpdateHitRectX();
    // Blocks are 32 pixels: an object from 70 to 101 covers columns 2 to 3. The shift rounds down,
    // so -1 gives column -1 rather than 0.
    m_nTileL = DoubleToInt(m_dX) >> 5;
    m_nTileR = DoubleToInt(m_dRight) >> 5;
    return code;
}

// Works as ClampX does, but the code also tells the sides apart: 1, 2 and 3 are for the top, 4, 5
// and 6 for the matching cases at the bottom.
std::int32_t cGameObject::ClampY(std::int32_t type) {
    const cScroll& axis = PlayScene().m_ScrollY;
    const std::int32_t h = m_nHeight;
    std::int32_t code = 0;
    const auto rangeCode = [&] {
        if (m_dY < axis.m_nMin) return 1;
        if (FarEdge(m_dY, h) >= axis.m_nMax) return 4;
        return 0;
    };
    switch (type) {
        case 0:
            if (axis.m_nMin > m_dY)
                m_dY = axis.m_nMin;
            else if (FarEdge(m_dY, h) >= axis.m_nMax)
                m_dY = static_cast<double>(axis.m_nMax) - h;
            break;
        case 1:
            if (axis.m_nStart > m_dY)
                m_dY = axis.m_nStart;
            else if (FarEdge(m_dY, h) >= axis.m_nEnd)
                m_dY = static_cast<double>(axis.m_nEnd) - h;
            else
                code = rangeCode();
            break;
        case 2:
            if (m_dY < 0) {
                m_dY = 0;
                code = 3;
            } else if (FarEdge(m_dY, h) >= axis.m_nMapSize) {
                m_dY = static_cast<double>(axis.m_nMapSize) - h;
                code = 6;
            } else if (m_dY < axis.m_nStart) {
                code = 2;
            } else if (FarEdge(m_dY, h) >= axis.m_nEnd) {
                code = 5;
            } else {
                code = rangeCode();
            }
            break;
        default: break;
    }
    m_dBottom = FarEdge(m_dY, h);
    UpdateHitRectY();
    m_nTileT = DoubleToInt(m_dY) >> 5;
    m_nTileB = DoubleToInt(m_dBottom) >> 5;
    return code;
}

void LimitStepSpeed(double& speed) {
    const double limit = g_StageData.m_dSpeedLimitStep;
    if (speed > limit)
        speed = limit;
    else if (speed < -limit)
        speed = -limit;
}

void DirectionStep(std::int32_t code, double magnitude, double& dx, double& dy) {
    // Keeps the diagonal as fast as a straight step: magnitude 10 gives about 7.07 on each axis,
    // whose combined length is 10 again.
    const double diagonal = magnitude * g_InvSqrt2;
    dx = dy = 0;
    switch (code) {
        case kDirLeft: dx = -magnitude; break;
        case kDirRight: dx = magnitude; break;
        case kDirUp: dy = -magnitude; break;
        case kDirDown: dy = magnitude; break;
        case kDirUpLeft: dx = -diagonal, dy = -diagonal; break;
        case kDirDownLeft: dx = -diagonal, dy = diagonal; break;
        case kDirUpRight: dx = diagonal, dy = -diagonal; break;
        case kDirDownRight: dx = diagonal, dy = diagonal; break;
        default: break;
    }
}

// The step must not be negative, or the velocity would grow. Velocity 1.5 with step 2 would reach
// -0.5 and is set to 0.
void MoveTowardZero(double& velocity, double step) {
    if (velocity > 0) {
        velocity -= step;
        if (velocity < 0) velocity = 0;
    } else if (velocity < 0) {
        velocity += step;
        if (velocity > 0) velocity = 0;
    }
}

// The limited speed is stored back, so the excess is lost for later steps too. Being clamped does
// not stop the object: m_dSpeedX stays, and the caller learns of the border from the code.
std::int32_t cGameObject::StepX(std::int32_t type) {
    LimitStepSpeed(m_dSpeedX);
    m_dX += m_dSpeedX;
    return ClampX(type);
}

std::int32_t cGameObject::StepY(std::int32_t type) {
    LimitStepSpeed(m_dSpeedY);
    m_dY += m_dSpeedY;
    return ClampY(type);
}

// The sum may pass the speed limit here; StepY cuts it before moving.
void cGameObject::ApplyGravity() {
    if (!m_bFlying) m_dSpeedY += g_StageData.m_dGravityStep;
}

void cGameObject::ApplyFriction(double& velocity, std::int32_t apply) const {
    if (apply) MoveTowardZero(velocity, m_dFriction);
}

void cGameObject::UpdateDrawRect() { m_rcScreen = ScreenRect(); }

RectI cGameObject::ScreenRect() const {
    const cPlayScene& scene = PlayScene();
    RectI rect;
    // The scroll position is made whole before the subtraction, so every object is shifted by the
    // same number of whole pixels.
    rect.left = DoubleToInt(m_dX - m_nDrawOffX - DoubleToInt(scene.m_ScrollX.m_dPos));
    rect.top = DoubleToInt(m_dY - m_nDrawOffY - DoubleToInt(scene.m_ScrollY.m_dPos));
    rect.right = static_cast<std::int32_t>(static_cast<std::int64_t>(rect.left) + m_nDrawW - 1);
    rect.bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(rect.top) + m_nDrawH - 1);
    return rect;
}

bool cGameObject::IsOnScreen() const { return IsOnScreenAxes(false, false); }

// Tests the object's own box, not the sprite, against the 640 by 480 view, and a partial overlap
// is enough. With the scroll at 100, a right edge of 100 is still on the screen and a left edge of
// 740 is not. A skipped axis counts as passed.
bool cGameObject::IsOnScreenAxes(bool skipX, bool skipY) const {
    const cPlayScene& scene = PlayScene();
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    if (!skipX && !(m_dRight >= sx && sx + 640 > m_dX)) return false;
    if (!skipY && !(m_dBottom >= sy && sy + 480 > m_dY)) return false;
    return true;
}

// Both edges must lie inside on both axes, so an object partly across a border is not in the
// stage.
bool cGameObject::IsInStage(bool wholeMap) const {
    const cPlayScene& scene = PlayScene();
    const cScroll &x = scene.m_ScrollX, &y = scene.m_ScrollY;
    if (wholeMap) return m_dX >= 0 && m_dRight < x.m_nMapSize && m_dY >= 0 && m_dBottom < y.m_nMapSize;
    return m_dX >= x.m_nStart && m_dRight < x.m_nEnd && m_dY >= y.m_nStart && m_dBottom < y.m_nEnd;
}

// Relies on the stored m_bOnScreen flag, not on a fresh test, so the flag must be up to date.
bool cGameObject::IsOutOfLimits(const cScreenOutData& limit) const {
    if (m_bOnScreen) return false;
    const cPlayScene& scene = PlayScene();
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    // The distances are blocks from a file: their pixels are formed in 64 bits.
    const auto px = [](std::int32_t blocks) { return static_cast<double>(static_cast<std::int64_t>(blocks) * 32); };
    // With the scroll at 320 and a left limit of 2 blocks, the line is at 256: a right edge at 256
    // or less is out. A right limit of 2 puts its line at 1024, and a left edge there or beyond is
    // out.
    if (limit.m_bLeft && DoubleToInt(sx - px(limit.m_nLeft)) >= m_dRight) return true;
    if (limit.m_bRight && !(DoubleToInt(sx + px(limit.m_nRight) + 640) > m_dX)) return true;
    if (limit.m_bBottom && !(DoubleToInt(px(limit.m_nBottom) + sy + 480) > m_dY)) return true;
    if (limit.m_bTop && DoubleToInt(sy - px(limit.m_nTop)) >= m_dBottom) return true;
    // An object touching the map's border is out.
    const double mapW = scene.m_ScrollX.m_nMapSize, mapH = scene.m_ScrollY.m_nMapSize;
    // Applies even when no side's limit is enabled. On a map 640 wide, a left edge of 0 or a right
    // edge of 639 counts as out, which is exactly where ClampX with type 2 leaves an object it had
    // to hold.
    if (!(m_dX > 0) || !(m_dRight < mapW - 1) || !(m_dY > 0) || !(m_dBottom < mapH - 1)) return true;
    return false;
}

// Uses the tiles of the last clamp and looks at the four corners only. A small object may have
// several corners in one block, which is then asked once for each of them.
bool cGameObject::IsInSolidBlock() {
    // Every corner is asked: a block's conditions may draw random numbers,
    // and the draws must not depend on which corner answered first.
    const bool a = g_BlockMap.At(m_nTileL, m_nTileT).IsSolidFor(m_nLayer) != 0;
    const bool b = g_BlockMap.At(m_nTileL, m_nTileB).IsSolidFor(m_nLayer) != 0;
    const bool c = g_BlockMap.At(m_nTileR, m_nTileT).IsSolidFor(m_nLayer) != 0;
    const bool d = g_BlockMap.At(m_nTileR, m_nTileB).IsSolidFor(m_nLayer) != 0;
    return a || b || c || d;
}
