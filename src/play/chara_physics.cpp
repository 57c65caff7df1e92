// The character base's movement state: gravity, landing and ceilings, the
// jump maths, knock-back and the velocities of the straight move.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data/flow/move_shot.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/chara_base.h"
#include "play/play_scene.h"
#include "play/shot.h"

using crt::DoubleToInt;

// Turns gravity, jumps, knock-back and move orders into speeds and snapped positions for one
// character. Knock-back keeps its own velocity beside the ordinary speed: a hit sets it, the decay
// methods shrink it, and ApplyKnockY folds the vertical part into m_dSpeedY, where gravity also
// accumulates. Landing and ceiling contact zero the vertical speed, snap to the 32-pixel grid and
// then start flows. The move helpers only compute a velocity and a facing (0 for no change) and
// leave the character untouched. Negative y is up throughout.
void cCharaBase::ApplyGravity() {
    // An upward knock-back holds gravity off until it has decayed to 0.
    if (m_bFlying || m_bRiding || m_bMoveDisabled || m_dKnockY < 0) return;
    m_dSpeedY += g_StageData.m_dGravityStep;
}

// A rider counts as standing even with no block below it.
bool cCharaBase::IsStanding() {
    if (m_pBlockUnder && m_pBlockUnder->IsSolidFor(m_nLayer)) return true;
    return m_bRiding != 0;
}

// The bottom must already be inside the block. At 100 the remainder is 4, so the character rises 5
// to row 95, just above the block at 96; called again at 95 it would rise a whole 32.
void cCharaBase::Land() {
    m_dSpeedY = m_dMoveY = 0;
    m_bEdgeD = 1;
    m_nAirSteps = 0;
    m_bFalling = 0;
    m_bJumping = 0;
    m_bKnocked = 0;
    m_bJumpMark = 0;
    // For kind 0 the ceiling mark outlives the landing.
    if (m_nKind != 0) m_bCeilingJump = 0;
    // The bottom moves onto the top row of the block below.
    m_dY -= (DoubleToInt(m_dBottom) & 31) + 1;
    UpdateY();
    // Flows start last, once the flags, speed and position have settled.
    StartFlows(9);
    StartFlows(13);
    StartFlows(15);
}

void cCharaBase::HitCeiling() {
    m_bJumping = 1;
    m_bEdgeU = 1;
    m_bJumpMark = 1;
    m_bCeilingJump = 1;
    m_dSpeedY = m_dMoveY = 0;
    // The top moves down to the next block boundary: 70 has remainder 6, so 26 is added to give
    // 96. A top already on a boundary moves a full 32.
    m_dY += 32 - (DoubleToInt(m_dY) & 31);
    UpdateY();
    StartFlows(9);
    StartFlows(13);
    StartFlows(14);
}

void cCharaBase::EndRide(bool mark) {
    m_bRiding = 0;
    // Under vertical knock-back the speed contains its share, so it is kept.
    if (m_dKnockY == 0) m_dSpeedY = 0;
    if (mark) m_bRideEnded = 1;
}

void cCharaBase::SavePos() {
    m_PrevPos[0] = m_dX;
    m_PrevPos[1] = m_dY;
    m_PrevPos[2] = m_dRight;
    m_PrevPos[3] = m_dBottom;
}

// Puts back only what SavePos stored; speeds and flags stay as they are.
void cCharaBase::RestorePos() {
    m_dX = m_PrevPos[0];
    m_dY = m_PrevPos[1];
    m_dRight = m_PrevPos[2];
    m_dBottom = m_PrevPos[3];
}

// A negative height (a spring's signed byte) or gravity would take the root
// of a negative number: the radicand stops at 0.
double cCharaBase::JumpSpeed(double height) const {
    const double g = g_StageData.m_dGravityStep;
    double radicand = g * (g + 8 * height);
    if (!(radicand >= 0)) radicand = 0;
    // The upward root of v * v + g * v = 2 * g * height, which suits a speed that changes in whole
    // steps. With g = 1 and height 3 the radicand is 25 and the speed -3; adding g before each
    // move gives -2, -1, 0, a rise of 3.
    double speed = (-g - std::sqrt(radicand)) * 0.5;
    if (m_nKind == 0) speed *= 0.99 - g_StageData.m_dGravity * 0.025;
    return speed;
}

std::int32_t cCharaBase::JumpSteps(double speed) const {
    const double g = g_StageData.m_dGravityStep;
    if (!(g > 0)) return 0;
    // An upward speed is negative, so subtracting it lengthens the count: 6 sub-steps, speed -3
    // and g = 1 give 9.
    return DoubleToInt(g_StageData.m_dSubSteps - speed / g);
}

std::int32_t cCharaBase::JumpTime(std::int8_t height) const {
    const std::int32_t n = g_StageData.m_nSubSteps;
    if (n <= 0) return 1;
    // Both divisions drop their remainder, and the added 1 keeps short jumps from giving 0: 80
    // steps at n = 6 become 13, then 2, then 3.
    return JumpSteps(JumpSpeedHbl(height)) / n / 6 + 1;
}

void cCharaBase::KnockbackByChara(const cCharaBase& attacker) {
    const double g = g_StageData.m_dGravityStep;
    double dy = attacker.m_dSpeedY;
    // For an attacker that does not fly, only a fast fall pushes vertically. With 4 sub-steps and
    // g = 0.5 the limit is 16, so a speed of 10, or any upward one, counts as 0.
    if (!attacker.m_bFlying && 8 * g_StageData.m_nSubSteps * g > attacker.m_dSpeedY) dy = 0;
    Knockback(attacker.m_Def.m_nImpact, attacker.m_dSpeedX, dy);
}

void cCharaBase::KnockbackByShot(const cShot& shot) {
    if (shot.m_bShot)
        Knockback(shot.m_Shot.m_nImpact, shot.m_dSpeedX, shot.m_dSpeedY);
    else
        Knockback(shot.m_Shot.m_nImpact, shot.FacingSign(), 0);
}

// The sign of strength chooses push or pull along (dx, dy). Resistance shrinks it toward 0 without
// crossing over, and the result stays within 20 either way: 30 against 5 gives 20, -8 against 3
// gives -5.
void cCharaBase::Knockback(std::int32_t strength, double dx, double dy) {
    if (strength == 0) return;
    const std::int32_t resist = m_Def.m_nImpactResist;
    std::int32_t t;
    if (strength < 0) {
        t = strength + resist;
        if (t < -20) t = -20;
        if (t > 0) t = 0;
    } else {
        t = strength - resist;
        if (t < 0) t = 0;
        if (t > 20) t = 20;
    }
    // A strength resisted down to 0 leaves the old knock-back velocity in place, yet the steps
    // below still run and mark the character as knocked.
    KnockbackVelocity(t, dx, dy);
    const auto opposed = [](double a, double b) {
        return std::fabs(a) > 1e-8 && std::fabs(b) > 1e-8 && ((a < 0) != (b < 0));
    };
    // Motion against the knock-back is dropped so that it does not cancel the push; values within
    // 1e-8 of 0 count as no motion.
    if (opposed(m_dMoveX, m_dKnockX)) m_dMoveX = 0;
    if (opposed(m_dMoveY, m_dKnockY)) m_dMoveY = 0;
    if (opposed(m_dSpeedY, m_dKnockY)) m_dSpeedY = 0;
    m_bKnocked = 1;
}

void cCharaBase::KnockbackVelocity(std::int32_t strength, double dx, double dy) {
    if (strength == 0) return;
    // Strength is shared between the axes by their part of this sum, so the length of (dx, dy)
    // does not matter, only its direction.
    const double f = std::fabs(dx) + std::fabs(dy);
    if (f == 0) {
        m_dKnockX = m_dKnockY = 0;
        return;
    }
    const double n = g_StageData.m_dSubSteps;
    const auto velocity = [&](double component) {
        const double u = component * strength / f;
        // The positive root of n * v * v + v = 32 * u. Losing 1 / n after each sub-step, such a
        // speed covers 16 * u pixels in all: n = 31 and u = 1 give v = 1, and 1 + 30/31 + ... +
        // 1/31 is 16.
        if (u > 0) return (std::sqrt(1 + 128 * n * u) - 1) / (2 * n);
        if (u < 0) return -(std::sqrt(1 - 128 * n * u) - 1) / (2 * n);
        return 0.0;
    };
    m_dKnockX = velocity(dx);
    m_dKnockY = velocity(dy);
}

void cCharaBase::DecayKnockX() { MoveTowardZero(m_dKnockX, 1 / g_StageData.m_dSubSteps); }
void cCharaBase::DecayKnockY() { MoveTowardZero(m_dKnockY, 1 / g_StageData.m_dSubSteps); }

// A flyer gains the knock-back on every call. Otherwise last call's share is swapped for the
// current one, keeping what gravity added: speed -3.5 with a previous share of -4 and a new one of
// -3.8 becomes -3.3. A downward push on a standing character is cancelled.
void cCharaBase::ApplyKnockY() {
    if (m_dKnockY == 0) return;
    if (m_bFlying)
        m_dSpeedY += m_dKnockY;
    else if (m_dKnockY > 0 && IsStanding())
        m_dKnockY = 0;
    else
        m_dSpeedY = m_dKnockY + (m_dSpeedY - m_dPrevKnockY);
    m_dPrevKnockY = m_dKnockY;
}

std::int32_t cCharaBase::ResolveDirection(std::int32_t code) const {
    const bool right = m_bFaceRight != 0;
    switch (code) {
        case kDirFront: return right ? kDirRight : kDirLeft;
        case kDirBack: return right ? kDirLeft : kDirRight;
        // On the vertical axis front and back also follow the facing: facing right, front is down.
        case kDirFrontY: return right ? kDirDown : kDirUp;
        case kDirBackY: return right ? kDirUp : kDirDown;
        case kDirInput: {
            const cFlow* flow = PlayScene().m_pCurFlow;
            // Without a current flow the lookup gets direction 0.
            return GetDirectionCode(flow ? flow->m_nStartDir : 0, m_bFaceRight);
        }
        default: return code;
    }
}

namespace {
// The facing a move asks for, unless the facing is locked: 1 left, 2 right.
std::int32_t FacingOf(std::int32_t code) {
    switch (code) {
        case kDirLeft:
        case kDirUpLeft:
        case kDirDownLeft: return 1;
        case kDirRight:
        case kDirUpRight:
        case kDirDownRight: return 2;
        default: return 0;
    }
}
}  // namespace

void cCharaBase::DirectionVelocity(double& vx, double& vy, std::int32_t& facing, double speed,
                                   std::int32_t code) const {
    vx = vy = 0;
    facing = 0;
    code = ResolveDirection(code);
    // Relies on the eight plain directions being numbered without gaps from kDirLeft to
    // kDirDownRight; other codes mean no motion and no turn.
    if (code < kDirLeft || code > kDirDownRight) return;
    // A diagonal splits the speed evenly, about 7.07 per axis for 10. A walker loses the vertical
    // part and keeps just that horizontal share.
    const double k = speed * g_InvSqrt2;
    switch (code) {
        case kDirLeft: vx = -speed; break;
        case kDirRight: vx = speed; break;
        case kDirUp:
            if (m_bFlying) vy = -speed;
            break;
        case kDirDown:
            if (m_bFlying) vy = speed;
            break;
        case kDirUpLeft:
            vx -= k;
            if (m_bFlying) vy -= k;
            break;
        case kDirDownLeft:
            vx -= k;
            if (m_bFlying) vy += k;
            break;
        case kDirUpRight:
            vx += k;
            if (m_bFlying) vy -= k;
            break;
        case kDirDownRight:
            vx += k;
            if (m_bFlying) vy += k;
            break;
        default: break;
    }
    if (!m_Def.m_bFacingFixed) facing = FacingOf(code);
}

void cCharaBase::AngleVelocity(double& vx, double& vy, std::int32_t& facing, double speed, std::int32_t code,
                               std::int32_t angle) const {
    code = ResolveDirection(code);
    // Angles start at left and turn through up, right and down, and the move's angle is added to
    // its direction. Right with angle 30 gives 210 degrees: 0.87 of the speed to the right and 0.5
    // down.
    std::int32_t base = 0;
    switch (code) {
        case kDirRight: base = 180; break;
        case kDirUp: base = 90; break;
        case kDirDown: base = 270; break;
        case kDirUpLeft: base = 45; break;
        case kDirDownLeft: base = 315; break;
        // Right-up and right-down mirror 8 and 9 across the vertical.
        case kDirUpRight: base = 135; break;
        case kDirDownRight: base = 225; break;
        default: break;
    }
    const double radians = DegToRad(static_cast<double>(angle) + base);
    vx = -std::cos(radians) * speed;
    vy = m_bFlying ? -std::sin(radians) * speed : 0;
    // The facing follows the direction code, not the final angle: left turned by 180 moves right
    // but still faces left.
    facing = m_Def.m_bFacingFixed ? 0 : FacingOf(code);
}

void cCharaBase::TargetVelocity(double& vx, double& vy, std::int32_t& facing, double speed, double targetX,
                                double targetY, const cEdMove& move, std::int32_t* steps) const {
    const cPlayScene& scene = PlayScene();
    const double cx = CentreX(), cy = CentreY();
    // The centre is in screen coordinates; adding the scroll makes it comparable with stage
    // points.
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    double dx = 0, dy = 0;
    switch (move.m_nCoordKind) {
        case 0:  // from the placement point
            dx = targetX + m_dHomeX - (cx + sx);
            dy = targetY + m_dHomeY - (cy + sy);
            break;
        case 1:  // relative
            dx = targetX;
            dy = targetY;
            break;
        case 2:  // absolute: a point of the stage
            dx = scene.m_ScrollX.m_nMargin * 32.0 + targetX + 16 - (cx + sx);
            dy = scene.m_ScrollY.m_nMargin * 32.0 + targetY + 16 - (cy + sy);
            break;
        case 3:  // a point of the screen
            dx = targetX + 16 - cx;
            dy = targetY + 16 - cy;
            break;
        default: break;
    }
    // An unused axis is dropped before the distance is taken, so the other axis gets the full
    // speed.
    if (!move.m_bUseX) dx = 0;
    if (!move.m_bUseY) dy = 0;
    const double d = std::sqrt(dx * dx + dy * dy);
    vx = vy = 0;
    if (d != 0) {
        // A fixed axis is zeroed after scaling, so the other does not speed up: (30, 40) at speed
        // 10 with y fixed gives (6, 0).
        vx = move.m_bFixX ? 0 : dx / d * speed;
        vy = move.m_bFixY ? 0 : dy / d * speed;
    }
    facing = 0;
    if (!m_Def.m_bFacingFixed) facing = vx < -1e-8 ? 1 : (vx > 1e-8 ? 2 : 0);
    // Written only under these conditions, so the caller must set a default. The distance still
    // includes a fixed axis: 50 at speed 10 is 5 steps.
    if (steps && move.m_bStopAtTarget && speed != 0) *steps = DoubleToInt(std::fabs(d) / std::fabs(speed));
}
