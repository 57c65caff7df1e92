// The movement kinds (2-8), the facing change (9) and the jump (10): each
// step computes a velocity and hands it to the shared movement step.
#include <cmath>
#include <cstdint>

#include "data/stage/stage_data.h"
#include "flow/chara_commands.h"
#include "flow/flow_runner.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/chara_base.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/targets.h"

using crt::DoubleToInt;

namespace {

// Turns a movement command into speed on its character, one call per step. A moving handler
// fetches its cEdMove through MoveOf, works out a velocity and a facing request, and passes both
// to ApplyMove, which feeds either the inertia speed or the plain speed. What must last from step
// to step lives in the command: m_bStarted marks the first step, m_dVelX and m_dVelY keep a chosen
// velocity, and m_nRepeat counts steps. Stop, facing and jump change the character without
// ApplyMove. Every handler returns 0, also when it had nothing to do.
const cEdMove* MoveOf(const cCommand& command) {
    return command.m_pEdCommand ? command.m_pEdCommand->m_pMove.get() : nullptr;
}

// The turn factor applies just when the push opposes a velocity that is not zero. With velocity 3,
// an acceleration of -0.5 and a factor of 2, the velocity becomes 2. In that case friction keeps
// its value; in the others, a zero component included, it is cleared.
void ApplyAxis(double component, double& velocity, std::int32_t& friction, double turnFactor, double limit) {
    double accel = ToStepSpeed(component);
    if (velocity != 0 && (velocity > 0) != (component > 0) && component != 0)
        accel *= turnFactor;
    else
        friction = 0;
    // The clamp comes after the addition and works on the sum, so a velocity already above the
    // limit, for example after the limit was lowered, is cut to it at once.
    velocity += accel;
    if (velocity > limit)
        velocity = limit;
    else if (velocity < -limit)
        velocity = -limit;
}

}  // namespace

// The period of a wrapping repeat counter: with m_nSubSteps at 2 it is 12 steps.
std::int32_t TenthSteps() { return 6 * g_StageData.m_nSubSteps; }

// The counter stops at INT32_MAX, which avoids signed overflow and keeps a non-wrapping command
// from coming back to 0, the value that marks its first step. A wrapping one with a period of 12
// runs 0 to 11 and then meets its first-step branch again.
void AdvanceRepeat(std::int32_t& counter, bool wraps) {
    if (counter < INT32_MAX) ++counter;
    if (wraps && counter >= TenthSteps()) counter = 0;
}

// The common end of the moving commands. facingReq 1 turns left, 2 turns right and other values
// leave the facing alone. force overrides the character's fixed facing but not the move's
// m_bKeepFacing.
std::uint8_t cCharaBase::ApplyMove(double vx, double vy, std::int32_t facingReq, cCommand& command,
                                   const cEdMove& move, bool force) {
    if ((!m_Def.m_bFacingFixed || force) && !move.m_bKeepFacing) {
        if (facingReq == 1) m_bFaceRight = 0;
        if (facingReq == 2) m_bFaceRight = 1;
    }
    // With inertia the velocity acts as a push on m_dMoveX and m_dMoveY, which persist and are
    // capped at m_dMaxSpeed. Without it the velocity is used as it is.
    if (move.m_bInertia) {
        ApplyAxis(vx, m_dMoveX, m_bFrictionX, move.m_dTurnFactor, command.m_dMaxSpeed);
        ApplyAxis(vy, m_dMoveY, m_bFrictionY, move.m_dTurnFactor, command.m_dMaxSpeed);
    } else {
        // Added, not assigned, so that several moves acting in the same step sum up.
        m_dSpeedX += vx;
        m_dSpeedY += vy;
    }
    // A move without animation leaves m_bMoving and the running animation untouched, though its
    // speed and facing have been applied by now.
    if (move.m_bNoAnime) return move.m_bNoAnime;
    m_bMoving = 1;
    return m_Anim.Change(m_bFlying ? 3 : 1, true) ? 1 : 0;
}

// A fixed axis is left out of the approach: m_bFixX alone leaves Y, m_bFixY alone leaves X. The
// callers afterwards pass the command's velocity and facing request to ApplyMove.
void cCharaBase::CalcChaseVelocity(cCommand& command, const cEdMove& move, double x, double y) {
    if (!move.m_bFixX && !move.m_bFixY)
        ApproachXY(command, x, y, false, true);
    else if (move.m_bFixX && !move.m_bFixY)
        ApproachY(command, y, false, true);
    else
        ApproachX(command, x, false, true);
}

// A wall turns the walker; otherwise the ground under its feet does. The
// block character that stopped it has already put it outside itself, so the
// turn takes the plain reversed velocity.
void cCharaBase::ProbeGroundTurn(cCommand& command, const cEdMove& move) {
    // Taken from the facing before any turn. At a ledge the walker therefore still moves the old
    // way in this step, and the new facing gives the direction from the next one.
    double vx = FacingSign() * command.m_dSpeed;
    std::int32_t request = 0;
    if (m_bWallHit) {
        request = m_bFaceRight ? 1 : 2;
        vx = -vx;
        // The hit is used up here; left set, it would turn the walker round again on each
        // following step.
        m_bWallHit = 0;
    } else {
        const cScroll& rows = PlayScene().m_ScrollY;
        // The row of 32-pixel cells just under the feet: a bottom of 95 gives 96.1, so 96 >> 5 =
        // row 3. The next line holds a character below the map to the last row.
        std::int32_t row = DoubleToInt(m_dBottom + 1.1) >> 5;
        if (row > rows.m_nCells - 1) row = rows.m_nCells - 1;
        // Both feet are asked: block conditions may draw random numbers.
        const bool left = g_BlockMap.At(DoubleToInt(m_dX) >> 5, row).IsSolidFor(m_nLayer) != 0;
        const bool right = g_BlockMap.At(DoubleToInt(m_dRight) >> 5, row).IsSolidFor(m_nLayer) != 0;
        // Ground under one foot only means a ledge, and the request points to the side that has
        // ground. With ground under both feet or neither, the request stays 0 and the walker goes
        // on.
        if (left && !right) request = 1;
        if (right && !left) request = 2;
    }
    // Forced, so that characters with a fixed facing turn as well.
    ApplyMove(vx, 0, request, command, move, true);
}

// Stores in the command a velocity that brings the character back when it has nearly left the
// screen, or zero when no guarded edge is concerned. The direction code names the way it is
// pushed: left guards the right edge, and a diagonal guards one edge on each axis.
void cCharaBase::AvoidOffscreen(cCommand& command, const cEdMove&) {
    const std::int32_t code = ResolveDirection(command.m_nDirCode);
    const bool guardRight = code == kDirLeft || code == kDirUpLeft || code == kDirDownLeft;
    const bool guardLeft = code == kDirRight || code == kDirUpRight || code == kDirDownRight;
    const bool guardBottom = code == kDirUp || code == kDirUpLeft || code == kDirUpRight;
    const bool guardTop = code == kDirDown || code == kDirDownLeft || code == kDirDownRight;
    const cPlayScene& scene = PlayScene();
    const double speed = command.m_dSpeed;
    // Cleared first because the axis helper writes a velocity only when a guard applies; otherwise
    // the push of an earlier step would go on.
    command.m_dVelX = command.m_dVelY = 0;
    // One axis: the near edge's position and far edge's on the screen.
    const auto axis = [&](const cScroll& scroll, double low, double high, std::int32_t screen, bool guardHigh,
                          bool guardLow, double& velocity) {
        const double lowEdge = low - scroll.m_dPos, highEdge = high - scroll.m_dPos;
        // The guard acts when less than 32 pixels are left inside: on the 640-wide axis, a left
        // edge beyond 608 is pushed back left.
        const double highLimit = screen - 32, lowLimit = 32;
        if (!scroll.IsMoving()) {
            if (guardHigh && lowEdge > highLimit) velocity = -speed;
            if (guardLow && highEdge < lowLimit) velocity = speed;
            return;
        }
        // While the screen scrolls, its speed s is added to the push, so the character gains on
        // the edge at its own speed. The limits widen by |s + 1|: at s = 3 the right guard starts
        // beyond 604 instead of 608.
        const double s = scroll.m_dSpeed, widen = std::fabs(s + 1);
        // A moving scroll is handled strictly between its two ends; at or past an end the velocity
        // stays zero.
        if (!(scroll.m_dPos > scroll.m_nMin && scroll.m_dPos < scroll.m_nMax - screen)) return;
        if (guardHigh && lowEdge > highLimit - widen) velocity = s - speed;
        if (guardLow && highEdge < lowLimit + widen) velocity = s + speed;
    };
    axis(scene.m_ScrollX, m_dX, m_dRight, 640, guardRight, guardLeft, command.m_dVelX);
    axis(scene.m_ScrollY, m_dY, m_dBottom, 480, guardBottom, guardTop, command.m_dVelY);
}

// The velocity is chosen on the first step, from a target point, an angle or a direction code, and
// then reused, so the path stays straight.
std::int32_t CmdStraightMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    if (!move) return 0;
    if (!command.m_bStarted) {
        command.m_bStarted = 1;
        if (move->m_nMoveMode == 1)
            chara.TargetVelocity(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command.m_dSpeed,
                                 command.m_nTargetX, command.m_nTargetY, *move, &command.m_nRemaining);
        else if (command.m_nAngle != 0)
            chara.AngleVelocity(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command.m_dSpeed,
                                command.m_nDirCode, command.m_nAngle);
        else
            chara.DirectionVelocity(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command.m_dSpeed,
                                    command.m_nDirCode);
    } else {
        // Tested on each later step because m_bFlying can change while the command runs.
        if (!chara.m_bFlying) command.m_dVelY = 0;
        // A facing that differs from the one noted at the end of the last step was changed from
        // outside this command, since ApplyMove without force does not turn a character with fixed
        // facing. The stored velocity is then reversed for good.
        if (move->m_bTurnBack && chara.m_Def.m_bFacingFixed && chara.m_bFaceRight != command.m_nLastFacing) {
            command.m_dVelX = -command.m_dVelX;
            command.m_dVelY = -command.m_dVelY;
        }
    }
    chara.ApplyMove(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command, *move, false);
    command.m_nLastFacing = chara.m_bFaceRight;
    return 0;
}

std::int32_t CmdGroundTurnMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    if (!move || chara.m_bFlying) return 0;
    // While a knock-back lasts the walker keeps its course and is not probed, so neither a ledge
    // nor a wall turns it; a wall hit stays noted for the next probe.
    if (chara.m_dKnockX != 0 || chara.m_dKnockY != 0) {
        chara.ApplyMove(chara.FacingSign() * command.m_dSpeed, 0, 0, command, *move, true);
        return 0;
    }
    chara.ProbeGroundTurn(command, *move);
    return 0;
}

// Each axis has its own angle in the command, both begun at the start angle. A walker swings along
// X alone, as the vertical part needs m_bFlying.
std::int32_t CmdCircleMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    if (!move || command.m_nRadius == 0) return 0;
    if (!command.m_bStarted) {
        command.m_bStarted = 1;
        command.m_dAngleX = command.m_dAngleY = command.m_nStartAngle;
    }
    // The rotation choice: 0 and 1 fixed senses, 2 by the facing, 3 against it.
    std::int32_t sense = command.m_nDirCode & 1;
    // Worked out anew each step, so with choices 2 and 3 a turn of the character also reverses its
    // rotation. The sense enters through the vertical offset, 270 or 90, half a turn apart.
    if (command.m_nDirCode == 2) sense = chara.m_bFaceRight ? 1 : 0;
    if (command.m_nDirCode == 3) sense = chara.m_bFaceRight ? 0 : 1;
    const double n = g_StageData.m_dSubSteps, step = n * command.m_dSpeed;
    double vx = 0, vy = 0;
    if (!move->m_bFixX) vx = -CircleStep(command.m_nRadius, 1, command.m_dAngleX, step, 0) * command.m_dSpeed;
    if (!move->m_bFixY && chara.m_bFlying)
        vy = -CircleStep(command.m_nRadius, 1, command.m_dAngleY, step, sense ? 270 : 90) * command.m_dSpeed;
    chara.ApplyMove(vx, vy, 0, command, *move, false);
    return 0;
}

// Aims once at the target's centre plus the command's offset and then keeps that velocity,
// wherever the target goes.
std::int32_t CmdChargeMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    if (!move) return 0;
    if (!command.m_bStarted) {
        const cCharaBase* target = chara.m_pTarget;
        // 2: no velocity was chosen (no target, or a dead one), for the whole run.
        command.m_bStarted = TargetAlive(target) ? 1 : 2;
        command.m_dVelX = command.m_dVelY = 0;
        // This step ends without ApplyMove. Later steps find m_bStarted set and do call it, with
        // the zero velocity stored above.
        if (command.m_bStarted == 2) return 0;
        const double x = target->CentreX() + command.m_nTargetX, y = target->CentreY() + command.m_nTargetY;
        if (chara.m_bFlying) {
            chara.CalcChaseVelocity(command, *move, x, y);
        } else {
            command.m_dVelX =
                move->m_bFixX ? 0 : chara.ApproachSpeedX(chara.CentreX(), x, command.m_dSpeed, false, false).vx;
            command.m_dVelY = 0;
        }
    } else if (!chara.m_bFlying) {
        command.m_dVelY = 0;
    }
    chara.ApplyMove(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command, *move, false);
    return 0;
}

// Aims again and again while the target lives; without a living target the step is skipped and
// m_nRepeat stands still. A flyer may aim at intervals, while a walker aims at every step unless X
// is fixed.
std::int32_t CmdHomingMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    const cCharaBase* target = chara.m_pTarget;
    if (!move || !TargetAlive(target)) return 0;
    const cPlayScene& scene = PlayScene();
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    // Points are kept in map pixels: the screen may scroll meanwhile.
    const std::pair<double, double> now{target->CentreX() + command.m_nTargetX + sx,
                                        target->CentreY() + command.m_nTargetY + sy};
    if (chara.m_bFlying) {
        const std::int32_t interval = command.m_nRadius;
        std::pair<double, double> aim = now;
        bool aims = true;
        if (interval > 0) {
            if (command.m_nRepeat == 0) {
                command.m_Points.clear();
                // The aim lags by one interval. With an interval of 10, step 0 aims at the present
                // point and stores it, step 10 aims at the point stored at step 0 and stores its
                // own, and step 20 uses that of step 10. The steps between keep the velocity.
                command.m_Points.push_back(now);
            } else if (command.m_nRepeat % interval == 0 && !command.m_Points.empty()) {
                aim = command.m_Points.front();
                command.m_Points.erase(command.m_Points.begin());
                command.m_Points.push_back(now);
            } else {
                aims = false;
            }
        }
        if (aims) chara.CalcChaseVelocity(command, *move, aim.first - sx, aim.second - sy);
    } else if (!move->m_bFixX) {
        const ApproachResult r = chara.ApproachSpeedX(chara.CentreX(), now.first - sx, command.m_dSpeed, false, false);
        command.m_dVelX = r.vx;
        command.m_dVelY = 0;
        command.m_nFacingReq = r.direction;
    }
    chara.ApplyMove(command.m_dVelX, command.m_dVelY, command.m_nFacingReq, command, *move, false);
    AdvanceRepeat(command.m_nRepeat, false);
    return 0;
}

// The velocity is found anew each step, so the push ends once the character is back inside. The
// facing request is 0: being pushed back does not turn it.
std::int32_t CmdAvoidOffscreenMove(cCharaBase& chara, cCommand& command) {
    const cEdMove* move = MoveOf(command);
    if (!move) return 0;
    chara.AvoidOffscreen(command, *move);
    if (!chara.m_bFlying) command.m_dVelY = 0;
    chara.ApplyMove(command.m_dVelX, command.m_dVelY, 0, command, *move, false);
    return 0;
}

// Clears all three sources of speed: plain, inertia and knock-back. Leaving one out would let the
// character drift on.
std::int32_t CmdStopMove(cCharaBase& chara, cCommand&) {
    chara.m_dSpeedX = chara.m_dSpeedY = 0;
    chara.m_dMoveX = chara.m_dMoveY = 0;
    chara.m_dKnockX = chara.m_dKnockY = 0;
    chara.m_bMoveDisabled = 1;
    return 0;
}

// Serves characters with a fixed facing. It acts at counter 0, and as the counter wraps, a lasting
// command repeats sound and turn once every TenthSteps() steps.
std::int32_t CmdChangeFacing(cCharaBase& chara, cCommand& command) {
    if (!chara.m_Def.m_bFacingFixed || !command.m_pEdCommand) return 0;
    if (command.m_nRepeat == 0) {
        PlayCommandSound(chara, *command.m_pEdCommand);
        const cCharaBase* target = chara.m_pTarget;
        const auto faceTarget = [&](bool away) {
            if (!target) return;
            // Equal centres count as the target being on the left. With the target at 300 and the
            // character at 200, right is true: facing it turns right, facing away turns left.
            const bool right = target->CentreX() > chara.CentreX();
            chara.m_bFaceRight = right != away;
        };
        switch (VecAt(command.m_pEdCommand->m_Params, 0)) {
            case 0: chara.m_bFaceRight = 0; break;
            case 1: chara.m_bFaceRight = 1; break;
            case 2: faceTarget(false); break;
            case 3: faceTarget(true); break;
            case 4:
                // A negative m_nLastSide means no side is known, and the facing stays. Side 1 is
                // right here; case 5 takes the opposite.
                if (chara.m_nLastSide >= 0) chara.m_bFaceRight = chara.m_nLastSide == 1;
                break;
            case 5:
                if (chara.m_nLastSide >= 0) chara.m_bFaceRight = chara.m_nLastSide != 1;
                break;
            default: break;
        }
    }
    AdvanceRepeat(command.m_nRepeat, true);
    return 0;
}

std::int32_t CmdJump(cCharaBase& chara, cCommand& command) {
    chara.Jump(command);
    // Moved on after the jump, so a counter starting at 0 still reads 0 during the first call.
    AdvanceRepeat(command.m_nRepeat, false);
    return 0;
}
