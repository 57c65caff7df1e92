// The movement maths that movement commands and shot steering share: the
// approach toward a point (with the auto-scroll made up for), the circular
// and wave steps and the nearest-character search.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/game_object.h"
#include "play/play_scene.h"

// The result is a mask of the axes written: 1 for x, 2 for y, 3 for both. A fixed axis leaves its
// output as the caller had it, so the caller must look at the mask before using x or y. With both
// flags set, m_bFixY is tested first and x is the one written.
std::int32_t cGameObject::CenterPlusOffset(double& x, double& y, const cCommand& command) const {
    const cEdMove* move = command.m_pEdCommand ? command.m_pEdCommand->m_pMove.get() : nullptr;
    const double cx = static_cast<double>(CentreX()) + command.m_nTargetX;
    const double cy = static_cast<double>(CentreY()) + command.m_nTargetY;
    if (move && move->m_bFixY) {
        x = cx;
        return 1;
    }
    if (move && move->m_bFixX) {
        y = cy;
        return 2;
    }
    x = cx;
    y = cy;
    return 3;
}

namespace {
// A command without an editor command, or without a move block in it, does not snap.
bool Snaps(const cCommand& command) {
    const cEdMove* move = command.m_pEdCommand ? command.m_pEdCommand->m_pMove.get() : nullptr;
    return move && move->m_bSnap;
}
// Both velocities are overwritten, so after a one-axis approach the other axis holds whatever
// ApproachResult starts with.
void Store(cCommand& command, const ApproachResult& r) {
    command.m_dVelX = r.vx;
    command.m_dVelY = r.vy;
    command.m_nFacingReq = r.direction;
}
}  // namespace

// The velocity is stored before the snap, so SetCenterStop has the last word on the command. The
// return value reports arrival whether or not the command snaps.
bool cGameObject::ApproachXY(cCommand& command, double targetX, double targetY, bool noCompensation,
                             bool testArrival) {
    const ApproachResult r = ApproachVelocity(CentreX(), CentreY(), targetX, targetY, command.m_dSpeed,
                                              m_bScrollWith != 0, noCompensation, false, testArrival);
    Store(command, r);
    if (r.arrived && Snaps(command)) SetCenterStop(targetX, targetY, command);
    return r.arrived;
}

bool cGameObject::ApproachX(cCommand& command, double targetX, bool noCompensation, bool testArrival) {
    const ApproachResult r = ApproachSpeedX(CentreX(), targetX, command.m_dSpeed, noCompensation, testArrival);
    Store(command, r);
    if (r.arrived && Snaps(command)) SetCenterXStop(targetX, command);
    return r.arrived;
}

bool cGameObject::ApproachY(cCommand& command, double targetY, bool noCompensation, bool testArrival) {
    const ApproachResult r = ApproachSpeedY(CentreY(), targetY, command.m_dSpeed, noCompensation, testArrival);
    Store(command, r);
    if (r.arrived && Snaps(command)) SetCenterYStop(targetY, command);
    return r.arrived;
}

namespace {
// The velocity along one axis; only the simple compensation applies.
double AxisSpeed(const cScroll& axis, bool scrollWith, double centre, double target, double speed,
                 bool noCompensation) {
    // A centre exactly on the target takes the first case: centre 100, target 100, speed 2 gives
    // -2, not 0.
    double v = centre >= target ? -speed : speed;
    if (g_SystemData.m_bScrollRide && !noCompensation && scrollWith && axis.IsMoving()) v += axis.m_dSpeed;
    return v;
}
}  // namespace

// The direction comes from the positions, not from the velocity. With centre 50, target 80 and
// speed -3 the object moves left at -3 while the direction is 2, toward the target.
ApproachResult cGameObject::ApproachSpeedX(double centre, double target, double speed, bool noCompensation,
                                           bool testArrival) const {
    ApproachResult r;
    r.vx = AxisSpeed(PlayScene().m_ScrollX, m_bScrollWith != 0, centre, target, speed, noCompensation);
    r.direction = centre >= target ? 1 : 2;
    // Arrival means that less than one step is left, and the scroll's share is not counted. At
    // speed 3 a distance of 2 arrives and a distance of 3 does not.
    r.arrived = testArrival && std::fabs(speed) > std::fabs(centre - target);
    return r;
}

ApproachResult cGameObject::ApproachSpeedY(double centre, double target, double speed, bool noCompensation,
                                           bool testArrival) const {
    ApproachResult r;
    r.vy = AxisSpeed(PlayScene().m_ScrollY, m_bScrollWith != 0, centre, target, speed, noCompensation);
    r.arrived = testArrival && std::fabs(speed) > std::fabs(centre - target);
    return r;
}

namespace {
// The map velocity whose difference with the scroll velocity (i, k) points at
// the target (a, b) away. False when the equation has no answer (a zero
// axis, a zero time, or a scroll too fast for the speed): the straight
// velocity stays.
bool SolveCompensated(double a, double b, double i, double k, double s, double cx, double cy, double tx,
                      double ty, double& vx, double& vy) {
    // With v = (a, b) / t + (i, k) and |v| = s, putting y for vy gives o*y*y - p*y + l/c - s*s =
    // 0. For (a, b) = (0, 100), scroll (3, 0) and s = 5: o = 1, p = 0, disc = 64, so y = 4, t = 25
    // and vx = 75 / 25 = 3. Less the scroll, (3, 4) leaves (0, 4), straight at the target.
    const double e = a * a, c = b * b;
    const double l = e * k * k + c * i * i - 2 * a * b * i * k, n = s;
    // The longer axis is the divisor. Here b is 0 only when a is too, which the next test catches;
    // in the other branch a cannot be 0.
    if (std::fabs(b) >= std::fabs(a)) {
        if (c == 0) return false;
        const double o = e / c + 1;
        const double p = (2 * k * e - 2 * a * b * i) / c;
        const double disc = p * p - 4 * o * (l / c - n * n);
        // In the example above a scroll of 6 against the speed 5 gives disc = -4 * (36 - 25) =
        // -44: no heading of that speed keeps up.
        if (disc < 0) return false;
        double y = (p + std::sqrt(disc)) / (2 * o);
        if (b < 0) y = -y;
        // Moving exactly with the scroll on this axis would make the time below a division by
        // zero.
        if (k - y == 0) return false;
        const double t = (cy - ty) / (k - y);
        if (t == 0) return false;
        // The outputs are written after the last test, so a false return leaves the caller's
        // values whole.
        vx = (a + i * t) / t;
        vy = y;
    } else {
        const double o = c / e + 1;
        const double p = (2 * c * i - 2 * a * b * k) / e;
        const double disc = p * p - 4 * o * (l / e - n * n);
        if (disc < 0) return false;
        double x = (p + std::sqrt(disc)) / (2 * o);
        if (a < 0) x = -x;
        if (i - x == 0) return false;
        const double t = (cx - tx) / (i - x);
        if (t == 0) return false;
        vy = (b + k * t) / t;
        vx = x;
    }
    return true;
}
}  // namespace

// Compensation needs an object that scrolls with the map, a scroll that is moving and a caller
// that did not switch it off. Speeds from 0 up go straight at the target; negative ones take the
// diagonal at the end unless forceStraight is set.
ApproachResult ApproachVelocity(double cx, double cy, double tx, double ty, double s, bool scrollWith,
                                bool noCompensation, bool forceStraight, bool testArrival) {
    const cPlayScene& scene = PlayScene();
    const cScroll &sx = scene.m_ScrollX, &sy = scene.m_ScrollY;
    const bool movingX = sx.IsMoving(), movingY = sy.IsMoving();
    const bool compensate = !noCompensation && scrollWith && (movingX || movingY);
    const double a = tx - cx, b = ty - cy;
    ApproachResult r;
    if (s >= 0 || forceStraight) {
        double d = std::sqrt(a * a + b * b);
        // On the target a and b are both 0; a divisor of 1 turns 0 / 0 into a velocity of 0.
        if (d == 0) d = 1;
        r.vx = s * a / d;
        r.vy = s * b / d;
        if (compensate) {
            const double i = movingX ? sx.m_dSpeed : 0, k = movingY ? sy.m_dSpeed : 0;
            // Riding adds the scroll on top, so the speed on the map may differ from s: (3, 4)
            // with a scroll of (1, 0) becomes (4, 4).
            if (g_SystemData.m_bScrollRide) {
                if (movingX) r.vx += i;
                if (movingY) r.vy += k;
            } else {
                // The result can be ignored: on false, r still holds the straight velocity set
                // above.
                SolveCompensated(a, b, i, k, s, cx, cy, tx, ty, r.vx, r.vy);
            }
        }
        // Taken after compensation, so it follows the movement on the map: -1 toward a target on
        // the left plus a scroll of 2 gives direction 2.
        r.direction = r.vx < 0 ? 1 : (r.vx > 0 ? 2 : 0);
        // Each axis is tested on its own, which makes a square around the target: at s = 5 an
        // offset of (4, 4) arrives although it is about 5.7 away, while (5, 0) does not.
        r.arrived = testArrival && std::fabs(a) < std::fabs(s) && std::fabs(b) < std::fabs(s);
        return r;
    }
    // A negative speed moves diagonally away from the target.
    const double w = s * g_InvSqrt2;
    // w is negative here, so a target on the left or level with the centre gives a positive vx, to
    // the right. The y axis works the same way.
    r.vx = tx <= cx ? -w : w;
    r.vy = ty <= cy ? -w : w;
    // The scroll is added outright here, whatever m_bScrollRide says.
    if (compensate) {
        if (movingX) r.vx += sx.m_dSpeed;
        if (movingY) r.vy += sy.m_dSpeed;
    }
    r.direction = r.vx < 0 ? 1 : (r.vx > 0 ? 2 : 0);
    return r;
}

namespace {
// The angle counts in sub-steps, so a full turn is 360 * n: with n = 4, 1438 + 5 wraps from 1443
// to 3. One turn at most is taken off, and negative angles are not wrapped.
void StepAngle(double& angle, double step, double n) {
    angle = angle + step;
    if (angle >= 360 * n) angle = angle - 360 * n;
}
}  // namespace

// This is the slope of radius * sin(h * (t + phase)) at t = a0 / n, shared out over n sub-steps.
// With h = 0.1, radius 100, n = 4 and angle and phase 0 it gives 0.1 * 100 / 4 = 2.5. It uses the
// angle from before the step, so the first call starts at the phase itself.
double CircleStep(double radius, double frequency, double& angle, double step, double phase) {
    const double n = g_StageData.m_dSubSteps;
    const double a0 = angle;
    StepAngle(angle, step, n);
    const double h = DegToRad(frequency);
    return h * std::cos(h * (a0 / n + phase)) * radius / n;
}

// The slope of CircleStep's result, hence the second factor h / n: it is a change of velocity per
// sub-step, not a velocity.
double WaveStep(double radius, double frequency, double& angle, double step, double phase) {
    const double n = g_StageData.m_dSubSteps;
    const double a0 = angle;
    StepAngle(angle, step, n);
    const double h = DegToRad(frequency);
    return -(h * std::sin(h * (a0 / n + phase)) * (h / n) * radius) / n;
}

// At 60 frames a second and 4 sub-steps a frame, 240 a second becomes 1.
double ToStepSpeed(double perSecond) { return perSecond / g_StageData.m_dSubSteps / 60; }

namespace {
// Existence and the screen are not tested here; a caller that cares must do so itself, as Nearest
// does through wanted.
bool Passes(const cCharaBase& c, const CharaFilter& f) {
    if (f.byId && c.m_Def.m_nCharaId != f.id) return false;
    if (c.m_bDead || c.m_bRemoved) return false;
    if (f.excludeSerial && c.m_nSerial == f.serial) return false;
    if (f.noInvincible1 && c.m_Def.m_nInvincible == 1) return false;
    if (f.noInvincible2 && c.m_Def.m_nInvincible == 2) return false;
    if (f.noBlockCharas && c.m_Def.m_bBlockChara) return false;
    return true;
}

// Distance is |dx| + |dy|, so an offset of (60, 0) beats (30, 40), 60 against 70. On a tie the
// earlier list entry stays, which makes list order matter.
template <class Wanted>
cCharaBase* Nearest(double px, double py, const cList<cCharaBase*>& list, const CharaFilter& filter,
                    Wanted wanted) {
    cCharaBase* best = nullptr;
    double bestDistance = 0;
    for (cCharaBase* c : list) {
        if (!c || !Passes(*c, filter) || !wanted(*c)) continue;
        const double distance = std::fabs(c->CentreX() - px) + std::fabs(c->CentreY() - py);
        if (!best || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}
}  // namespace

cCharaBase* FindNearestChara(double px, double py, const cList<cCharaBase*>& list, std::int32_t mode,
                             const CharaFilter& filter) {
    const auto existing = [](const cCharaBase& c) { return c.m_bExists != 0; };
    const auto onScreen = [](const cCharaBase& c) { return c.m_bExists && c.m_bOnScreen; };
    const auto offScreen = [](const cCharaBase& c) { return c.m_bExists && !c.m_bOnScreen; };
    switch (mode) {
        case 0:
            // Mode 0 takes someone on screen even when a character off screen is nearer.
            if (cCharaBase* c = Nearest(px, py, list, filter, onScreen)) return c;
            return Nearest(px, py, list, filter, offScreen);
        case 1: return Nearest(px, py, list, filter, existing);
        case 2: return Nearest(px, py, list, filter, onScreen);
        default: return nullptr;
    }
}

// The stage flag drops the fallback to characters off screen, so the result may then be null while
// some exist there.
cCharaBase* FindNearestCharaDefault(double px, double py, const cList<cCharaBase*>& list) {
    CharaFilter filter;
    filter.noInvincible2 = true;
    return FindNearestChara(px, py, list, g_StageData.m_bOnScreenOnly ? 2 : 0, filter);
}

cCharaBase* cGameObject::FindNearestToCentre(const cList<cCharaBase*>& list) const {
    return FindNearestCharaDefault(CentreX(), CentreY(), list);
}

// The first match in list order, with no test of m_bExists, so a character whose conditions fail
// can be returned.
cCharaBase* FindFirstChara(const cList<cCharaBase*>& list, const CharaFilter& filter) {
    for (cCharaBase* c : list)
        if (c && Passes(*c, filter)) return c;
    return nullptr;
}
