// A shot's set-up and flight: its counters, its steering kinds, its steps
// and its block test.
#include "play/shot.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data/flow/command_info.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/chara_base.h"
#include "platform/base/wrap.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot_launch.h"
#include "play/targets.h"

using crt::DoubleToInt;

namespace {

// Sequence 0: patterns 0, 1, 2 for 7 ticks each, then the end; sequence 1:
// patterns 0 and 1 for 8 ticks each, looping.
const AnimSteps kShotSteps0{{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {-4, 0, 0}};
const AnimSteps kShotSteps1{{0, 8, 0}, {1, 8, 0}, {-2, 0, 0}};
// Init hands this table to the base set-up with 1 for a shot and 0 for a sword; a null pointer
// closes it.
const AnimSteps* const kShotAnimation[] = {&kShotSteps0, &kShotSteps1, nullptr};

// A double, so that the divisions by it below keep their fractions.
double SubSteps() { return g_StageData.m_dSubSteps; }

// The scroll speed of an axis a shot moving with the screen is carried by.
double CarriedSpeed(const cScroll& axis, std::int32_t scrollWith) {
    // An axis that has run into its edge carries nothing, even while its speed is not 0.
    return scrollWith && !axis.m_bAtEdge ? axis.m_dSpeed : 0.0;
}

// A component that the wave would turn over stops instead.
void AddWithoutTurning(double& component, double delta) {
    // With a component of 0.5 and a delta of -0.8 the sum would be -0.3, so 0 is stored. From 0
    // neither test holds, so the following call may take the component to the other side: a turn
    // passes through one sub-step at exactly 0.
    const double next = component + delta;
    if ((component > 0 && next < 0) || (component < 0 && next > 0))
        component = 0;
    else
        component = next;
}


}  // namespace

// Scaled from the base box, not from the last result, so repeated changes of scale do not multiply
// up.
void cShot::ScaleHitBoxes(std::int32_t scale) {
    for (std::int32_t k = 0; k < 4; ++k) m_AttackBox[k] = scale * m_AttackBoxBase[k];
}

void cShot::AdjustScaleY(std::int32_t scale, std::int32_t oldScale) {
    if (scale == oldScale) return;
    // Moves the top edge by half of the growth, which keeps the middle in place: from scale 1 to 3
    // with a base height of 16, Y falls by 2 * 8 = 16. The clamp follows because the shift can
    // leave the map.
    m_dY -= static_cast<double>(static_cast<std::int64_t>(scale - oldScale) * (m_nBaseHeight / 2));
    cGameObject::ClampY(2);
}

void cShot::UpdateHitRectX() {
    // The position is truncated to a whole pixel before the offset is added, and the right edge is
    // inclusive: X 100.7, offset 4 and width 8 give 104 to 111. UpdateHitRectY works the same way.
    m_rcAttack.left = static_cast<double>(static_cast<std::int64_t>(DoubleToInt(m_dX)) + m_AttackBox[0]);
    m_rcAttack.right = m_rcAttack.left + m_AttackBox[2] - 1;
}

void cShot::UpdateHitRectY() {
    m_rcAttack.top = static_cast<double>(static_cast<std::int64_t>(DoubleToInt(m_dY)) + m_AttackBox[1]);
    m_rcAttack.bottom = m_rcAttack.top + m_AttackBox[3] - 1;
}

void cShot::Init(std::int32_t serial, const cCharaBase& owner, std::int32_t type, const cEdShot& params,
                 const ShotLaunch& launch) {
    // A private copy, because the size and layer are changed below and WaveStepVelocity later
    // overwrites a steering parameter; the command's own data must stay as it was for the next
    // shot.
    m_Shot = params;
    if (m_Shot.m_nSize == 0) m_Shot.m_nSize = 1;
    // A shot fired straight up or down has no horizontal velocity to face along, so it takes its
    // owner's facing.
    const std::int32_t faceRight = launch.vx > 0 ? 1 : (launch.vx < 0 ? 0 : owner.m_bFaceRight);
    std::int32_t offset = 0, width = 0, height = 0;
    const cStageData& stage = g_StageData;
    if (type == kCmdShot) {
        const bool hero = owner.m_nKind == 0;
        width = hero ? stage.m_nShotW : stage.m_nCharaShotW;
        height = hero ? stage.m_nShotH : stage.m_nCharaShotH;
        const std::int32_t aw = hero ? stage.m_nShotAttackW : stage.m_nCharaShotAttackW;
        const std::int32_t ah = hero ? stage.m_nShotAttackH : stage.m_nCharaShotAttackH;
        // Centres the attack box in a 16-pixel square: a width of 10 gives offset 3, so pixels 3
        // to 12. The sprite offsets below are centred by the same sum.
        m_AttackBoxBase[0] = 8 - aw / 2;
        m_AttackBoxBase[1] = 8 - ah / 2;
        m_AttackBoxBase[2] = aw;
        m_AttackBoxBase[3] = ah;
        offset = 8 - width / 2;
        m_bShot = 1;
    } else {
        width = launch.width;
        height = launch.height;
        m_AttackBoxBase[0] = m_AttackBoxBase[1] = 0;
        m_AttackBoxBase[2] = width;
        m_AttackBoxBase[3] = height;
        m_bShot = 0;
    }
    for (std::int32_t k = 0; k < 4; ++k) m_AttackBox[k] = m_AttackBoxBase[k];
    std::int32_t layer = m_Shot.m_nLayer;
    if (m_Shot.m_bOwnerLayer) {
        layer = owner.m_Def.m_nLayer;
        m_Shot.m_nLayer = static_cast<std::uint8_t>(layer);
    }
    cGameObject::Init(serial, owner.m_nKind, owner.m_nInputNo, layer, m_Shot.m_nGraphic, kShotAnimation,
                      type == kCmdShot ? 1 : 0, offset, type == kCmdShot ? 8 - height / 2 : 0, width, height, 16, 16,
                      faceRight, 1, launch.volley);
    m_Shot.m_nLayer = static_cast<std::uint8_t>(m_nLayer);
    m_nOwnerSerial = owner.m_nSerial;
    // The scale is set before the position, so any shift AdjustScaleY makes to Y is overwritten by
    // the launch point. The clamps come last, since they need the scaled width.
    SetScale(m_Shot.m_nSize, 1);
    m_dX = launch.x;
    m_dY = launch.y;
    ClampX();
    cGameObject::ClampY(2);

    const double n = SubSteps();
    m_dVelX = launch.vx / n;
    m_dVelY = launch.vy / n;
    if (m_Shot.m_bAccel) {
        // Stored in tenths and raised by the volley number: 5 with a step of 1 in volley 2 gives
        // 0.7, spread over the sub-steps. SetAccelVector uses just the direction of the launch
        // velocity, so passing it undivided does no harm.
        m_dAccel = (m_Shot.m_nAccel + m_Shot.m_nAccelStep * launch.volley) * 0.1 / n;
        m_bAccel = 1;
        SetAccelVector(launch.vx, launch.vy);
    } else {
        m_dAccel = 0;
        m_bAccel = 0;
        m_dMoveX = m_dMoveY = 0;
    }
    m_dSpeedX = m_dSpeedY = 0;
    m_bScrollWith = m_Shot.m_bPlainAim;
    if (m_Shot.m_bLimitLife) {
        // Life comes in tenths of a second: 25 at 60 frames a second is 150 frames, and with 4
        // sub-steps a frame 600 sub-steps. The product is taken in 64 bits and saturated when
        // stored.
        const std::int64_t tenths = static_cast<std::int64_t>(launch.life) * stage.m_nFrameRate / 10;
        m_nLifeLeft = SaturateInt32(tenths * stage.m_nSubSteps);
    }
    if (m_Shot.m_bLimitRange) {
        const std::int32_t subSteps = stage.m_nSubSteps;
        // Range counts 16-pixel units and the shot's own width is taken off: range 5 and width 16
        // leave 64 pixels, which at 1 pixel a sub-step is 64 sub-steps.
        const double distance = std::fmax(static_cast<double>(launch.range) * 16 - m_nWidth, 0.0);
        const double v = std::fabs(launch.speed) / n;
        if (distance > 0 && v > 0) {
            m_nRange = DoubleToInt(distance / v);
        } else {
            // With no distance or no speed the shot still gets one frame, or less when a frame's
            // travel would exceed its own width.
            m_nRange = subSteps;
            if (v > 0 && DoubleToInt(subSteps * v) > m_nWidth) m_nRange = DoubleToInt(m_nWidth / v);
        }
        if (m_nRange < subSteps) {
            // Reached within one frame: the velocity covers the distance in it.
            const double l1 = std::fabs(m_dVelX) + std::fabs(m_dVelY);
            // The distance is shared between the axes by the sum of their sizes: a velocity of (3,
            // 3) with 12 pixels and 4 sub-steps becomes (1.5, 1.5). Testing the sum first avoids
            // dividing by 0.
            if (l1 > 0) {
                m_dVelX = distance / n * m_dVelX / l1;
                m_dVelY = distance / n * m_dVelY / l1;
            }
            m_nRange = subSteps;
        }
    }
    // Age 0 is what makes BeginSteering and WaveStepVelocity do their one-time set-up.
    m_nAge = m_nSwordFrame = 0;
    m_nSteerStart = m_nSteerEnd = 0;
    m_bSteerDone = 0;
    m_pTarget = owner.m_pTarget;
}

std::int32_t cShot::Move() {
    if (!m_bShot) return SwordStep();
    const cPlayScene& scene = PlayScene();
    // Move only builds the speeds; StepX and StepY apply them. X starts afresh from the scroll
    // each time, while a falling shot's vertical speed carries over from the last sub-step.
    m_dSpeedX = CarriedSpeed(scene.m_ScrollX, m_bScrollWith);
    if (m_bFlying) m_dSpeedY = CarriedSpeed(scene.m_ScrollY, m_bScrollWith);
    // Steering precedes the sums below, so a new aim already counts in this sub-step.
    Steer();
    if (m_bAccel) {
        m_dVelX += m_dMoveX;
        if (m_bFlying)
            m_dVelY += m_dMoveY;
        else
            m_dSpeedY += m_dMoveY;
    }
    m_dSpeedX += m_dVelX;
    if (m_bFlying) m_dSpeedY += m_dVelY;
    if (m_Shot.m_bLimitLife) {
        // Tested before counting down, so a life of 3 flies for three calls and ends on the
        // fourth.
        if (m_nLifeLeft <= 0) return kShotLifeOver;
        --m_nLifeLeft;
    }
    if (m_dSpeedX != 0) m_bFaceRight = m_dSpeedX >= 0;
    if (m_Shot.m_bLimitRange) {
        if (m_nRange < 1) {
            if (!m_Shot.m_bStopAtRange) return kShotRangeReached;
            // Stopped: straight and still, or drifting with the screen.
            m_dVelX = m_dVelY = 0;
            m_Shot.m_nSteering = kSteerStraight;
            // The velocity is already in the speeds by now, so clearing it is not enough; they are
            // rebuilt from the scroll alone. A falling shot keeps its vertical speed.
            m_dSpeedX = CarriedSpeed(scene.m_ScrollX, m_bScrollWith);
            if (m_bFlying) m_dSpeedY = CarriedSpeed(scene.m_ScrollY, m_bScrollWith);
        } else {
            --m_nRange;
        }
    }
    return kShotFlies;
}

void cShot::BeginSteering(bool withEnd) {
    // Runs once, at age 0: the callers advance the age after each sub-step, so the converted
    // distances stay fixed afterwards.
    if (m_nAge != 0) return;
    m_dSteerSpeed = (m_Shot.m_nSpeed + m_Shot.m_nSpeedStep * m_nCopyIndex) * 0.1 / SubSteps();
    const auto steps = [&](std::int16_t hbl) {
        // Turns a distance in 16-pixel units into sub-steps: 4 units are 64 pixels, at 1.6 pixels
        // a sub-step 40. A distance or speed of 0 gives 0, which means at once.
        return hbl != 0 && m_dSteerSpeed != 0 ? DoubleToInt(hbl * 16 / m_dSteerSpeed) : 0;
    };
    m_nSteerStart = steps(m_Shot.m_SteerParams[0]);
    if (withEnd) m_nSteerEnd = steps(m_Shot.m_SteerParams[1]);
}

bool cShot::VelocityToward(const cCharaBase& chara, double& vx, double& vy) {
    const ApproachResult r = ApproachVelocity(CentreX(), CentreY(), chara.CentreX(), chara.CentreY(),
                                              m_dSteerSpeed, m_bScrollWith != 0, false, false, false);
    // The outputs are written only after both parts prove finite, which lets AimAt pass the
    // velocity members directly and keep the old course on failure.
    if (!std::isfinite(r.vx) || !std::isfinite(r.vy)) return false;
    vx = r.vx;
    vy = r.vy;
    return true;
}

void cShot::AimAt(const cCharaBase* chara) {
    // The acceleration is turned with the velocity, or it would go on pulling along the old
    // course.
    if (chara && VelocityToward(*chara, m_dVelX, m_dVelY) && m_bAccel) SetAccelVector(m_dVelX, m_dVelY);
    m_bSteerDone = 1;
}

void cShot::HomeToward(const cCharaBase* chara) {
    // The end is tested first: start 10 and end 30 home at ages 10 to 29 and finish at 30, and an
    // end of 0 means no homing at all. A missing character skips the turn but the age still runs.
    if (m_nAge >= m_nSteerEnd)
        m_bSteerDone = 1;
    else if (m_nAge >= m_nSteerStart && chara)
        HomingStep(*chara);
    ++m_nAge;
}

void cShot::HomingStep(const cCharaBase& chara) {
    double vx = 0, vy = 0;
    if (!VelocityToward(chara, vx, vy)) return;
    // An accelerating shot takes the aimed velocity at the start age only, so that the speed it
    // gains later is not reset; a plain one is aimed anew each sub-step.
    if (!m_bAccel || m_nAge == m_nSteerStart) {
        m_dVelX = vx;
        m_dVelY = vy;
    }
    if (m_bAccel) SetAccelVector(m_dVelX, m_dVelY);
}

void cShot::WaveStepVelocity() {
    const double n = SubSteps();
    const double speed = m_Shot.m_SteerParams[1];
    double term = 0;
    if (m_nAge == 0) {
        // The amplitude becomes pixels inside the shot's own parameters, so this must happen once;
        // the age of 1 set here, which Steer leaves alone for waves, prevents a second conversion.
        const std::int64_t amplitude = static_cast<std::int64_t>(m_Shot.m_SteerParams[0]) * 16;
        m_Shot.m_SteerParams[0] = SaturateInt16(amplitude);
        m_nAge = 1;
        const double start = m_Shot.m_SteerParams[2] + (m_bFaceRight ? 0 : 180);
        // Turns the start angle into a count of sub-steps: 90 degrees at 6 a frame with 4
        // sub-steps is 60. Facing left starts half a turn later.
        m_dWavePhase = speed == 0 ? 0 : start / speed * n;
        double phi = std::atan2(m_dVelY, m_dVelX) * 180 / std::numbers::pi;
        if (phi < 0) phi += 360;
        // The wave acts at right angles to the flight: heading right is 0 degrees, so the axis is
        // -90, its cosine 0 and its sine -1, and just the vertical velocity sways.
        phi -= 90;
        m_dWaveSin = std::sin(DegToRad(phi));
        m_dWaveCos = std::cos(DegToRad(phi));
        term = CircleStep(m_Shot.m_SteerParams[0], speed, m_dWavePhase, 1, 0);
    } else {
        term = WaveStep(m_Shot.m_SteerParams[0], speed, m_dWavePhase, 1, 0);
    }
    AddWithoutTurning(m_dVelX, term * m_dWaveCos);
    AddWithoutTurning(m_dVelY, term * m_dWaveSin);
    if (m_bAccel) SetAccelVector(m_dVelX, m_dVelY);
}

void cShot::Steer() {
    const std::int32_t kind = m_Shot.m_nSteering;
    // Handled before the done flag and the age count, neither of which ends a wave.
    if (kind == kSteerWave) {
        WaveStepVelocity();
        return;
    }
    // A kind outside the table flies straight.
    if (kind <= kSteerStraight || kind >= kSteerKinds || m_bSteerDone) return;
    BeginSteering(kind >= kSteerHomeHero && kind <= kSteerHomeNearestRetarget);
    // Aiming reads the shot's centre now, not where it was last drawn.
    UpdateDrawRect();
    cPlayScene& scene = PlayScene();
    const auto nearest = [&](std::int32_t side) -> const cCharaBase* {
        // The side is a stored parameter, so it is checked before it indexes the lists; AimAt and
        // HomeToward both accept null.
        if (side < 0 || side >= kLayerCount) return nullptr;
        return FindNearestToCentre(scene.m_LayerLists[static_cast<std::size_t>(side)]);
    };
    const cCharaBase* hero = Player.empty() ? nullptr : &Player[P1];
    // The aiming kinds look for their character at the start age alone.
    const bool aimNow = m_nAge == m_nSteerStart;
    switch (kind) {
        case kSteerAimHero:
            if (aimNow) AimAt(hero);
            ++m_nAge;
            break;
        case kSteerAimNearest:
            if (aimNow) AimAt(nearest(m_Shot.m_SteerParams[1]));
            ++m_nAge;
            break;
        case kSteerAimTarget:
            if (aimNow) AimAt(TargetAlive(m_pTarget) ? m_pTarget : nullptr);
            ++m_nAge;
            break;
        case kSteerHomeHero: HomeToward(hero); break;
        case kSteerHomeNearest:
        // Homing keeps its end distance in parameter 1, so its side is in parameter 2, while the
        // aiming kind has it in 1.
        case kSteerHomeNearestRetarget: HomeToward(nearest(m_Shot.m_SteerParams[2])); break;
        case kSteerHomeTarget: HomeToward(TargetAlive(m_pTarget) ? m_pTarget : nullptr); break;
        case kSteerFall:
            if (m_nAge >= m_nSteerStart) {
                // The vertical velocity is handed over once as the starting fall speed. With the
                // flying flag off, Move no longer adds it, so it is not counted twice.
                m_dSpeedY = m_dVelY;
                m_bFlying = 0;
                m_bSteerDone = 1;
            }
            ++m_nAge;
            break;
        default: break;
    }
}

void cShot::SetAccelVector(double vx, double vy) {
    const double a = m_dAccel;
    m_dMoveX = m_dMoveY = 0;
    if (vx != 0 && vy != 0) {
        // Only the direction of the given velocity matters: (3, 4) with an acceleration of 0.5
        // gives 0.3 and 0.4 before ToStepSpeed. A zero velocity has no direction and leaves both
        // steps at 0.
        const double length = std::sqrt(vx * vx + vy * vy);
        m_dMoveX = ToStepSpeed(a * vx / length);
        m_dMoveY = ToStepSpeed(a * vy / length);
    } else if (vx != 0) {
        m_dMoveX = vx > 0 ? ToStepSpeed(a) : -ToStepSpeed(a);
    } else if (vy != 0) {
        m_dMoveY = vy > 0 ? ToStepSpeed(a) : -ToStepSpeed(a);
    }
}

void cShot::ClampX() {
    const std::int32_t mapWidth = PlayScene().m_ScrollX.m_nMapSize;
    // The right edge is inclusive: on a map 640 wide a shot of 16 stops at X 624 with its right
    // edge at 639. The attack box and the 32-pixel columns follow from the clamped position, so
    // they are renewed here.
    if (m_dX < 0)
        m_dX = 0;
    else if (m_dX + m_nWidth - 1 >= mapWidth)
        m_dX = static_cast<double>(mapWidth) - m_nWidth;
    m_dRight = m_dX + m_nWidth - 1;
    UpdateHitRectX();
    m_nTileL = DoubleToInt(m_dX) >> 5;
    m_nTileR = DoubleToInt(m_dRight) >> 5;
}

std::int32_t cShot::StepX() {
    // Added to this sub-step's speed on top of what Move put into the velocity; for a shot it does
    // not build up, since Move starts the horizontal speed afresh.
    if (m_dMoveX != 0) m_dSpeedX += m_dMoveX;
    if (m_dSpeedX == 0) return 0;
    LimitStepSpeed(m_dSpeedX);
    m_dX += m_dSpeedX;
    ClampX();
    return 0;
}

std::int32_t cShot::StepY() {
    if (m_dMoveY != 0) m_dSpeedY += m_dMoveY;
    if (m_dSpeedY == 0) return 0;
    return cGameObject::StepY(2);
}

std::int32_t cShot::BlockJudge() {
    // Mode 1 passes through blocks and probes nothing.
    if (m_Shot.m_nBlockMode == 1) return 0;
    const std::int32_t left = DoubleToInt(m_dX), right = DoubleToInt(m_dRight);
    const std::int32_t top = DoubleToInt(m_dY), bottom = DoubleToInt(m_dBottom);
    bool solid = false;
    // Every cell is asked in order: block conditions may draw random numbers.
    const auto probe = [&](std::int32_t x, std::int32_t y) {
        if (g_BlockMap.At(x >> 5, y >> 5).IsSolidFor(m_nLayer)) solid = true;
    };
    // Beyond 32 pixels a block could fit between the corners, so points 32 apart and the far edge
    // are asked: left 10 and right 73 probe 10, 42 and 73. The counters are 64-bit so that adding
    // 32 cannot overflow near the limit.
    if (m_nWidth > 32) {
        for (std::int64_t y = top;; y += 32) {
            const std::int32_t py = y < bottom ? static_cast<std::int32_t>(y) : bottom;
            for (std::int64_t x = left;; x += 32) {
                const std::int32_t px = x < right ? static_cast<std::int32_t>(x) : right;
                probe(px, py);
                if (px == right) break;
            }
            if (py == bottom) break;
        }
    } else {
        probe(left, top);
        probe(right, top);
        probe(left, bottom);
        probe(right, bottom);
    }
    return solid ? 1 : 0;
}
