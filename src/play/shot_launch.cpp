// The volleys of a shot command and the summons: the six firing patterns
// place each object of a volley and CreateShot makes it.
#include "play/shot_launch.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/flow/command_info.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "play/chara.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"
#include "play/targets.h"

using crt::DoubleToInt;

namespace {

// The share of a diagonal length that falls on each axis, about 0.707.
constexpr double K = g_InvSqrt2;

// One firing: what it makes, for whom, and how many it may still make.
struct Firing {
    // The owner and parameters are held by reference, so a firing must not outlive the call that
    // set it up.
    cCharaBase& owner;
    const cEdShot& params;
    std::int32_t type;
    // CreateShot casts this by the firing's type, so the two must be set as a matching pair; it
    // stays null for shots.
    const void* def = nullptr;  // the summoned definition
    std::int64_t budget = kMaxFiringObjects;
    std::vector<ShotLaunch>* plan = nullptr;  // placements handed back, nothing made
};

// The owner's sprite rectangle on the screen and the scroll, truncated.
struct OwnerBox {
    // R and B are the last pixels inside the sprite, hence the + 1 where something is placed
    // beyond them. All but sx and sy are screen positions; adding those two gives map pixels.
    std::int32_t ox, oy, R, B, ow, oh, sx, sy;
};

OwnerBox BoxOf(const cGameObject& owner) {
    const cPlayScene& scene = PlayScene();
    return {owner.m_rcScreen.left,
            owner.m_rcScreen.top,
            owner.m_rcScreen.right,
            owner.m_rcScreen.bottom,
            owner.m_nDrawW,
            owner.m_nDrawH,
            DoubleToInt(scene.m_ScrollX.m_dPos),
            DoubleToInt(scene.m_ScrollY.m_dPos)};
}

void AngleVelocity(ShotLaunch& launch, double theta, double speed) {
    // Angles start at left and run clockwise on the screen, which is why both parts are negated: 0
    // gives (-speed, 0), 90 gives (0, -speed), straight up, and 180 flies right.
    const double r = DegToRad(theta);
    launch.vx = -speed * std::cos(r);
    launch.vy = -speed * std::sin(r);
}

bool IsLeftward(std::int32_t code) { return code == kDirLeft || code == kDirUpLeft || code == kDirDownLeft; }
// Relies on the four diagonal codes standing together in the enumeration, from up-left to
// down-right.
bool IsDiagonal(std::int32_t code) { return code >= kDirUpLeft && code <= kDirDownRight; }

cCharaBase* TargetOf(const cCharaBase& owner) { return owner.m_pTarget; }

// The target's sprite centre in map pixels (the scroll truncated).
void TargetCentre(const cCharaBase& target, std::int32_t& x, std::int32_t& y) {
    const cPlayScene& scene = PlayScene();
    x = target.CentreX() + DoubleToInt(scene.m_ScrollX.m_dPos);
    y = target.CentreY() + DoubleToInt(scene.m_ScrollY.m_dPos);
}

void Trace(const char* what, const ShotLaunch& launch) { host::TraceF("summon %s %d %d", what, launch.x, launch.y); }

template <class Def>
const Def* SummonDef(const cVector<Def>& common, const cVector<Def>& stage, const cEdShot& params) {
    const cVector<Def>& list = params.m_bStagePalette ? stage : common;
    // The index is a stored number, so one outside the chosen palette gives null and the summon
    // functions then do nothing. The result points into the palette's own list.
    if (params.m_nSummonIndex < 0 || static_cast<std::size_t>(params.m_nSummonIndex) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(params.m_nSummonIndex)];
}

std::int32_t SummonLayer(const Firing& f, const cCharaData& def) {
    switch (f.params.m_nSummonLayer) {
        case 1: return f.owner.m_Def.m_nLayer;
        case 2: return f.params.m_nLayer;
        default: return def.m_nLayer;  // 0, and a stored choice above 2
    }
}

// The object the firing's type asks for at the launch's current position;
// false once the firing may make no more.
bool CreateShot(Firing& f, const ShotLaunch& launch) {
    cPlayScene& scene = PlayScene();
    // False tells the patterns to stop their loops. The budget is set once for the firing, and the
    // second test watches the shot list itself.
    if (f.budget <= 0) return false;
    if (f.type == kCmdShot && scene.m_Shots.size() >= kMaxShotsInPlay) return false;
    // Spent before anything is made, so a planned or refused object counts as well.
    --f.budget;
    if (f.plan) {
        // A copy of the launch as it stands, since the pattern goes on changing the same object
        // for the next placement.
        f.plan->push_back(launch);
        return true;
    }
    switch (f.type) {
        case kCmdShot: {
            // Built in place because the layer list keeps this address. Init has to come before
            // AddShotToList, since it settles the layer that picks the list.
            cShot& shot = scene.m_Shots.emplace_back();
            shot.Init(scene.m_nNextShotSerial, f.owner, kCmdShot, f.params, launch);
            AddShotToList(shot);
            ++scene.m_nNextShotSerial;
            // Init copied the owner's target without registering it. It is cleared first, then set
            // through SetTarget for the two kinds that follow a target; the others keep null.
            cCharaBase* target = shot.m_pTarget;
            shot.m_pTarget = nullptr;
            const std::int32_t steering = shot.m_Shot.m_nSteering;
            if (target && (steering == kSteerAimTarget || steering == kSteerHomeTarget)) SetTarget(shot, target);
            // Formatting reals costs more than making the shot: only for a trace.
            if (host::TraceEnabled())
                host::TraceF("shot+ %d %d %.2f %.2f %.4f %.4f", shot.m_nSerial, shot.m_nOwnerSerial, shot.m_dX,
                             shot.m_dY, shot.m_dVelX, shot.m_dVelY);
            break;
        }
        case kCmdSummonBlock:
            scene.ChangeBlock(launch.x, launch.y, f.params, *static_cast<const cBlockData*>(f.def));
            Trace("block", launch);
            break;
        case kCmdSummonChara: {
            const auto& def = *static_cast<const cCharaData*>(f.def);
            const std::int32_t facing = f.params.m_bSummonReversed ? !f.owner.m_bFaceRight : f.owner.m_bFaceRight;
            const cVector<cChara*> added = scene.AddChara(g_CharaList, launch.x, launch.y, facing, SummonLayer(f, def),
                                                         f.params, def, scene.m_nNextSerial);
            // One summon can add several characters or none. Each is linked both ways, as the
            // owner's child and with the owner as its parent.
            for (cChara* chara : added) {
                chara->m_pParent = &f.owner;
                f.owner.m_Children.push_back(chara);
            }
            Trace(added.empty() ? "refused" : "chara", launch);
            break;
        }
        case kCmdSummonItem: {
            const auto& def = *static_cast<const cItemData*>(f.def);
            const cItem* item = scene.AddItem(g_ItemList, launch.x, launch.y, f.owner.m_bFaceRight, f.params, def,
                                              scene.m_nNextItemSerial);
            Trace(item ? "item" : "refused", launch);
            break;
        }
        default: break;
    }
    return true;
}

// Makes n objects from the current position on, each step further; false
// once the firing may make no more.
bool PlaceRow(Firing& f, ShotLaunch& launch, std::int32_t n) {
    // The launch moves on after each object, so it ends one step past the last one. A count of 0
    // or less makes nothing and still returns true.
    for (std::int32_t k = 0; k < n; ++k) {
        if (!CreateShot(f, launch)) return false;
        launch.x += launch.stepX;
        launch.y += launch.stepY;
    }
    return true;
}

// The straight patterns' row from its start: every shot at the angle (aimed
// from the first shot's centre, or the code's base angle, plus the volley's)
// when it has one, else by the code.
void PlaceStraightRow(Firing& f, ShotLaunch& launch, bool angled) {
    const cEdShot& p = f.params;
    if (angled) {
        // Worked out once, so the whole row flies in parallel. AimAngle may replace the launch
        // speed, which is why it has its own statement before the speed is read.
        const std::int32_t from = p.m_bAim ? AimAngle(launch.x + launch.width / 2, launch.y + launch.height / 2,
                                                      f.owner, p, launch)
                                           : BaseAngle(launch.code);
        AngleVelocity(launch, from + launch.angle, launch.speed);
    } else {
        DirectionStep(launch.code, launch.speed, launch.vx, launch.vy);
    }
    PlaceRow(f, launch, p.m_nPerVolley);
}

// In map pixels, with the half width rounded down like the other placements.
double OwnerCentreX(const OwnerBox& b) { return b.sx + b.ox + b.ow / 2; }
double OwnerCentreY(const OwnerBox& b) { return b.sy + b.oy + b.oh / 2; }

// 直進A: a row across the flight, centred on the edge point.
void PatternStraightA(Firing& f, ShotLaunch& launch) {
    const cEdShot& p = f.params;
    const OwnerBox b = BoxOf(f.owner);
    // The gap between neighbours is given in 16-pixel units, so a parameter of 1 leaves 16 pixels
    // between the objects of a row.
    const std::int32_t n = p.m_nPerVolley, s = p.m_PatternParams[0] * 16, W = launch.width, H = launch.height;
    const std::int32_t code = launch.code;
    const bool angled = launch.angle != 0 || p.m_bAim;
    if (angled && p.m_bRotateLaunch) {
        double theta1 = 0;
        // Aiming takes two passes. The first angle, from the owner's centre, finds where around
        // the owner the launch point lies; the second, from the centre of a shot at that point, is
        // the one flown.
        if (p.m_bAim)
            theta1 = AimAngle(OwnerCentreX(b) + launch.offX, OwnerCentreY(b) + launch.offY, f.owner, p, launch) +
                     launch.angle;
        else
            theta1 = launch.angle + BaseAngle(code);
        std::int32_t x = 0, y = 0;
        RotateLaunchPoint(f.owner, launch, theta1, x, y);
        double theta = theta1;
        if (p.m_bAim)
            theta = AimAngle(x + launch.offX + W / 2, y + launch.offY + H / 2, f.owner, p, launch) + launch.angle;
        const double d = std::sin(DegToRad(theta)), c = std::cos(DegToRad(theta));
        const double across = (n - 1);
        // The row runs at right angles to the flight and starts half its length back. At angle 0
        // with 3 shots of 16 and a gap of 16, it begins 32 below the launch point and steps 32 up:
        // +32, 0, -32. The signs of sine and cosine choose which end comes first, and so the order
        // in which the objects are made.
        if ((d >= 0) == (c >= 0)) {
            x = DoubleToInt(x - d * (s / 2 + W / 2) * across);
            y = DoubleToInt(y + c * (s / 2 + H / 2) * across);
            launch.stepX = DoubleToInt(d * (s + W));
            launch.stepY = DoubleToInt(-c * (s + H));
        } else {
            x = DoubleToInt(x + d * (s / 2 + W / 2) * across);
            y = DoubleToInt(y - c * (s / 2 + H / 2) * across);
            launch.stepX = DoubleToInt(-d * (s + W));
            launch.stepY = DoubleToInt(c * (s + H));
        }
        launch.x = launch.startX = x + launch.offX;
        launch.y = launch.startY = y + launch.offY;
        AngleVelocity(launch, theta, launch.speed);
        PlaceRow(f, launch, n);
        return;
    }
    std::int32_t x = 0, y = 0;
    EdgePoint(f.owner, launch, code, x, y);
    if (code == kDirLeft || code == kDirRight) {
        // Half a step back for each gap keeps the row centred: 3 shots of 16 with a gap of 16
        // start 32 above the edge point and step 32 down. The vertical flights do the same along
        // X.
        y -= (n - 1) * (s / 2 + H / 2);
        launch.stepX = 0;
        launch.stepY = s + H;
    } else if (code == kDirUp || code == kDirDown) {
        x -= (n - 1) * (s / 2 + W / 2);
        launch.stepX = s + W;
        launch.stepY = 0;
    } else if (IsDiagonal(code)) {
        // The row lies along the other diagonal, so both the shift and the step are shortened by
        // K: 3 shots of 16 with a gap of 16 start 22 back and step 22, again -22, 0, +22 on each
        // axis.
        const std::int32_t ax = DoubleToInt(K * (n - 1) * (s / 2 + W / 2));
        const std::int32_t ay = DoubleToInt(K * (n - 1) * (s / 2 + H / 2));
        launch.stepX = DoubleToInt(K * (s + W));
        const std::int32_t dy = DoubleToInt(K * (s + H));
        // 左上 and 右下 run up-right, 左下 and 右上 down-right.
        const bool upRight = code == kDirUpLeft || code == kDirDownRight;
        x -= ax;
        y += upRight ? ay : -ay;
        launch.stepY = upRight ? -dy : dy;
    }
    // The offsets go on after the row is centred, so they move it as a whole.
    launch.x = launch.startX = x + launch.offX;
    launch.y = launch.startY = y + launch.offY;
    PlaceStraightRow(f, launch, angled);
}

// 直進B: a column standing on the owner's bottom line.
void PatternStraightB(Firing& f, ShotLaunch& launch) {
    const cEdShot& p = f.params;
    const OwnerBox b = BoxOf(f.owner);
    const std::int32_t s = p.m_PatternParams[0] * 16, W = launch.width, H = launch.height;
    const std::int32_t code = launch.code;
    const bool vertical = code == kDirUp || code == kDirDown;
    // Up and down say nothing about a side, so the column stands on the side the owner faces.
    const bool left = IsLeftward(code) || (vertical && !f.owner.m_bFaceRight);
    // On the left the column's last pixel lies on the owner's first one; on the right it begins
    // just past the owner's last.
    launch.x = launch.startX = (left ? b.sx + b.ox + 1 - W : b.sx + b.R + 1) + launch.offX;
    launch.y = launch.startY = b.sy + b.B - H + 1 + launch.offY;
    launch.stepX = 0;
    // The first object's bottom row is level with the owner's, and the negative step stacks the
    // rest upward with the gap between them.
    launch.stepY = -(s + H);
    PlaceStraightRow(f, launch, launch.angle != 0 || p.m_bAim);
}

// 拡散: a fan from one point.
void PatternSpread(Firing& f, ShotLaunch& launch) {
    const cEdShot& p = f.params;
    const OwnerBox b = BoxOf(f.owner);
    const std::int32_t n = p.m_nPerVolley, W = launch.width, H = launch.height, code = launch.code;
    // The fan's directions come from the angles alone; a negative speed would turn each of them
    // round.
    const double speed = std::fabs(launch.speed);
    std::int32_t x = 0, y = 0;
    EdgePoint(f.owner, launch, code, x, y);
    // The launch point turns around the owner only when there is an angle or an aim to turn it by;
    // otherwise the edge point of the direction stands.
    if (p.m_bRotateLaunch && (launch.angle != 0 || p.m_bAim)) {
        const std::int32_t from =
            p.m_bAim ? AimAngle(OwnerCentreX(b) + launch.offX, OwnerCentreY(b) + launch.offY, f.owner, p, launch)
                     : BaseAngle(code);
        RotateLaunchPoint(f.owner, launch, from + launch.angle, x, y);
    }
    launch.x = launch.startX = x + launch.offX;
    launch.y = launch.startY = y + launch.offY;
    launch.stepX = launch.stepY = 0;
    // Measured again from the final launch point, offsets included, because the first aim was
    // taken from the owner's centre.
    const double centre =
        p.m_bAim ? AimAngle(launch.x + W / 2, launch.y + H / 2, f.owner, p, launch) : BaseAngle(code);
    const double c = p.m_PatternParams[0];
    // Centres the fan on the aim. With 5 shots 10 degrees apart it runs from -20 to +20, one
    // straight ahead; with 4 it is -15, -5, 5, 15, and the aim falls in the gap.
    const double first = centre + launch.angle - c * (n % 2 ? n / 2 : n / 2 - 0.5);
    for (std::int32_t k = 0; k < n; ++k) {
        AngleVelocity(launch, first + c * k, speed);
        if (!CreateShot(f, launch)) return;
    }
}

// 落雷: columns from the screen edge behind the flight, on the line through
// the target's centre.
void PatternThunder(Firing& f, ShotLaunch& launch) {
    const cEdShot& p = f.params;
    const cCharaBase* target = TargetOf(f.owner);
    // With no target there is no line to place the columns on, so nothing is made.
    if (!target) return;
    const OwnerBox b = BoxOf(f.owner);
    const std::int32_t n = p.m_nPerVolley, rows = p.m_PatternParams[1], c = p.m_PatternParams[2] * 16;
    if (rows < 1) return;
    const std::int32_t W = launch.width, H = launch.height, sx = b.sx, sy = b.sy;
    const std::int32_t cx = target->CentreX(), cy = target->CentreY();
    // Half the spread of the rows, to be taken off so that they lie evenly about the line: 3 rows
    // 32 apart give 32, 4 rows give 32 + 16 = 48.
    const std::int32_t fHalf = ((rows - 1) / 2) * c + (rows % 2 == 0 ? c / 2 : 0);
    const auto k = [](double v) { return DoubleToInt(K * v); };
    std::int32_t x = 0, y = 0, colX = 0, colY = 0, rowX = 0, rowY = 0, shiftX = 0, shiftY = 0;
    switch (launch.code) {
        // Columns start flush inside the edge the flight comes from and each lies one object
        // further along it, so they touch end to end. The rows are spaced across the flight. The
        // screen is 640 by 480.
        case kDirLeft: x = sx + 640 - W, y = sy + cy - H / 2, colX = -W, rowY = c, shiftY = -fHalf; break;
        case kDirRight: x = sx, y = sy + cy - H / 2, colX = W, rowY = c, shiftY = -fHalf; break;
        case kDirUp: x = sx + cx - W / 2, y = sy + 480 - H, colY = -H, rowX = c, shiftX = -fHalf; break;
        case kDirDown: x = sx + cx - W / 2, y = sy, colY = H, rowX = c, shiftX = -fHalf; break;
        case kDirUpLeft: {
            const std::int32_t a = 640 - cx, bb = 480 - cy;
            // Follows the diagonal back from the target to whichever screen edge it meets first. A
            // target at (500, 200) is 140 from the right edge and 280 from the bottom, so the
            // start is on the right edge at height 340. The other diagonals do the same with their
            // own two edges.
            if (a < bb)
                x = sx + 640 - W, y = sy + cy + a - H;
            else
                x = sx + cx + bb - W, y = sy + 480 - H;
            colX = k(-W), colY = k(-H), rowX = k(c), rowY = k(-c), shiftX = k(-fHalf), shiftY = k(fHalf);
            break;
        }
        case kDirDownLeft: {
            const std::int32_t a = 640 - cx, bb = cy;
            if (a < bb)
                x = sx + 640 - W, y = sy + cy - a;
            else
                x = sx + cx + bb - W, y = sy;
            colX = k(-W), colY = k(H), rowX = k(c), rowY = k(c), shiftX = k(-fHalf), shiftY = k(-fHalf);
            break;
        }
        case kDirUpRight: {
            const std::int32_t a = cx, bb = 480 - cy;
            if (a < bb)
                x = sx, y = sy + cy + a - H;
            else
                x = sx + cx - bb, y = sy + 480 - H;
            colX = k(W), colY = k(-H), rowX = k(c), rowY = k(c), shiftX = k(-fHalf), shiftY = k(-fHalf);
            break;
        }
        case kDirDownRight: {
            const std::int32_t a = cx, bb = cy;
            if (a < bb)
                x = sx, y = sy + cy - a;
            else
                x = sx + cx - bb, y = sy;
            colX = k(W), colY = k(H), rowX = k(c), rowY = k(-c), shiftX = k(-fHalf), shiftY = k(fHalf);
            break;
        }
        default: return;
    }
    launch.startX = x + launch.offX;
    launch.startY = y + launch.offY;
    launch.stepX = colX, launch.stepY = colY;
    // A single row has neither a step nor a shift; the test in the column loop must agree with
    // this one.
    launch.rowStepX = rows >= 2 ? rowX : 0;
    launch.rowStepY = rows >= 2 ? rowY : 0;
    // One velocity serves the whole grid. It comes from the direction and angle, since the target
    // already fixed the placement.
    if (launch.angle != 0)
        AngleVelocity(launch, BaseAngle(launch.code) + launch.angle, launch.speed);
    else
        DirectionStep(launch.code, launch.speed, launch.vx, launch.vy);
    for (std::int32_t column = 0; column < n; ++column) {
        // Each column is placed from the start point, because the row loop has moved the launch
        // away from it.
        launch.x = launch.startX + column * launch.stepX;
        launch.y = launch.startY + column * launch.stepY;
        if (rows >= 2) {
            launch.x += shiftX;
            launch.y += shiftY;
        }
        for (std::int32_t row = 0; row < rows; ++row) {
            if (!CreateShot(f, launch)) return;
            launch.x += launch.rowStepX;
            launch.y += launch.rowStepY;
        }
    }
}

// 爆発: a ring from the owner's centre.
void PatternBurst(Firing& f, ShotLaunch& launch) {
    const OwnerBox b = BoxOf(f.owner);
    const std::int32_t n = f.params.m_nPerVolley;
    // The object's half size is taken off so that its middle, not its corner, sits on the owner's
    // centre; the offsets then move the whole ring.
    launch.x = launch.startX = b.sx + b.ox + b.ow / 2 - launch.width / 2 + launch.offX;
    launch.y = launch.startY = b.sy + b.oy + b.oh / 2 - launch.height / 2 + launch.offY;
    launch.stepX = launch.stepY = 0;
    const double speed = std::fabs(launch.speed);
    // Equal shares of the circle: 8 objects stand 45 degrees apart, the first along the direction
    // plus the angle. A count of 0 would otherwise divide by 0.
    const double turn = n > 0 ? 360.0 / n : 0;
    for (std::int32_t k = 0; k < n; ++k) {
        AngleVelocity(launch, BaseAngle(launch.code) + launch.angle + k * turn, speed);
        if (!CreateShot(f, launch)) return;
    }
}

// 包囲: a ring around the target, closing in on it.
void PatternSurround(Firing& f, ShotLaunch& launch) {
    const cCharaBase* target = TargetOf(f.owner);
    if (!target) return;
    const std::int32_t n = f.params.m_nPerVolley;
    std::int32_t tx = 0, ty = 0;
    TargetCentre(*target, tx, ty);
    // The corner an object would have if centred on the target; the ring is drawn about this
    // point, so the offsets shift its middle away from the target.
    const std::int32_t cx = tx - launch.width / 2 + launch.offX, cy = ty - launch.height / 2 + launch.offY;
    const double r = f.params.m_PatternParams[0] * 16;
    const double speed = std::fabs(launch.speed);
    const double turn = n > 0 ? 360.0 / n : 0;
    launch.startX = cx, launch.startY = cy;
    launch.stepX = launch.stepY = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        const double theta = BaseAngle(launch.code) + launch.angle + k * turn;
        const double rad = DegToRad(theta);
        // The same angle gives both place and flight. AngleVelocity negates its direction, so an
        // object put at angle 0, to the right of the centre, flies left, back toward the middle.
        launch.x = cx + DoubleToInt(r * std::cos(rad) + 0.5);
        launch.y = cy + DoubleToInt(r * std::sin(rad) + 0.5);
        AngleVelocity(launch, theta, speed);
        if (!CreateShot(f, launch)) return;
    }
}

using Pattern = void (*)(Firing&, ShotLaunch&);
// Indexed by the stored pattern number. The order matters: VolleyCount knows the thunder pattern
// as 3, and kPatternCount must equal the number of entries, since ValidPattern guards the index
// with it.
constexpr Pattern kPatterns[] = {PatternStraightA, PatternStraightB, PatternSpread,
                                 PatternThunder,   PatternBurst,     PatternSurround};
constexpr std::int32_t kPatternCount = 6;

// How many objects a volley of the pattern makes, in 64 bits.
std::int64_t VolleyCount(const cEdShot& p) {
    const std::int64_t n = p.m_nPerVolley;
    // Pattern 3 makes a grid, so its rows multiply the count; fewer than 1 row makes nothing
    // there, and so counts 0 here.
    if (p.m_nPattern == 3) return p.m_PatternParams[1] < 1 ? 0 : n * p.m_PatternParams[1];
    return n;
}

// The firing's budget; one log line when the bound cuts it.
void SetBudget(Firing& f, std::int64_t volleys) {
    const std::int64_t wanted = volleys * VolleyCount(f.params);
    // Summons are held to the bound of one firing alone; shots must also fit in the play list.
    // With 16380 in play there is room for 4, so a command for 10 makes 4 and logs the cut.
    std::int64_t room = kMaxFiringObjects;
    if (f.type == kCmdShot) {
        const std::int64_t left = static_cast<std::int64_t>(kMaxShotsInPlay) -
                                  static_cast<std::int64_t>(PlayScene().m_Shots.size());
        if (left < room) room = left < 0 ? 0 : left;
    }
    f.budget = wanted < room ? wanted : room;
    if (wanted > room)
        Log("Character \"%s\" (%d) fires %lld objects in one command; %lld are made (at most %d a firing, %zu shots "
            "in play)",
            f.owner.m_Def.m_strName.c_str(), f.owner.m_nSerial, static_cast<long long>(wanted),
            static_cast<long long>(f.budget), kMaxFiringObjects, kMaxShotsInPlay);
}

bool ValidPattern(const cEdShot& p) { return p.m_nPattern < kPatternCount; }

void RefreshRects(cCharaBase& owner) {
    // The patterns read screen rectangles, so those of kind 1 are brought up to date before
    // anything is placed or aimed.
    if (owner.m_nKind == 1) owner.UpdateDrawRect();
    if (cCharaBase* target = owner.m_pTarget; target && target->m_nKind == 1) target->UpdateDrawRect();
}

std::int32_t ShotSize(const cEdShot& p) { return p.m_nSize < 1 ? 1 : p.m_nSize; }

void Fire(Firing& f) {
    const cEdShot& p = f.params;
    if (!ValidPattern(p)) return;
    // The stored number counts repeats, so 0 still fires one volley.
    const std::int32_t volleys = p.m_nExtraVolleys + 1;
    SetBudget(f, volleys);
    const std::int32_t size = ShotSize(p) * 16;
    // Resolved once, so the volleys of a command share one direction even though their angles may
    // step.
    const std::int32_t code = LaunchDirectionCode(f.owner, p.m_nDirection);
    RefreshRects(f.owner);
    const bool right = f.owner.m_bFaceRight != 0;
    for (std::int32_t i = 0; i < volleys && f.budget > 0; ++i) {
        // A fresh launch for each volley, because the patterns move its position and may change
        // its speed.
        ShotLaunch launch;
        launch.volley = i;
        launch.width = launch.height = size;
        launch.code = code;
        // Speeds are stored in tenths: 40 with a step of 5 gives 5.0 in volley 2.
        launch.speed = (p.m_nSpeed + p.m_nSpeedStep * i) * 0.1;
        std::int32_t angle = p.m_nAngle + p.m_nAngleStep * i;
        // Keeps up as up when the owner turns round. Facing left, 30 on a base of 0 flies left and
        // up; facing right, 30 on a base of 180 would dip down, while 330 gives 510, the same as
        // 150, right and up.
        if (p.m_bMirrorAngle && right) angle = 360 - angle;
        // Applied after the mirroring. A spread of 10 adds a whole number from -10 to 10. One
        // number is drawn per volley, and none when the spread is 0, so changing this alters the
        // random sequence that later draws see.
        if (p.m_nSpread != 0) angle += crt::rand() % (2 * p.m_nSpread + 1) - p.m_nSpread;
        launch.angle = angle;
        launch.range = p.m_nRange + p.m_nRangeStep * i;
        launch.life = p.m_nLife + p.m_nLifeStep * i;
        launch.offX = p.m_nOffsetX + p.m_nOffsetXStep * i;
        launch.offY = p.m_nOffsetY + p.m_nOffsetYStep * i;
        // Offsets are written for an owner facing left and change sign when it faces right, each
        // axis by its own flag.
        if (p.m_bMirrorX && right) launch.offX = -launch.offX;
        if (p.m_bMirrorY && right) launch.offY = -launch.offY;
        kPatterns[p.m_nPattern](f, launch);
    }
}

// One placement: size, speed 1, angle 0, no spread, volley 0's offsets.
void Summon(Firing& f, std::int32_t size) {
    const cEdShot& p = f.params;
    if (!ValidPattern(p)) return;
    // A summon is one volley, though its pattern may still place several objects.
    SetBudget(f, 1);
    f.owner.UpdateDrawRect();
    const bool right = f.owner.m_bFaceRight != 0;
    ShotLaunch launch;
    launch.width = launch.height = size;
    launch.code = LaunchDirectionCode(f.owner, p.m_nDirection);
    // The summoned objects take their place and not their velocity from the launch; a nonzero
    // speed merely keeps the pattern's arithmetic ordinary.
    launch.speed = 1.0;
    launch.offX = p.m_nOffsetX;
    launch.offY = p.m_nOffsetY;
    if (p.m_bMirrorX && right) launch.offX = -launch.offX;
    if (p.m_bMirrorY && right) launch.offY = -launch.offY;
    kPatterns[p.m_nPattern](f, launch);
}

}  // namespace

std::int32_t LaunchDirectionCode(const cCharaBase& owner, std::int32_t choice) {
    // A choice outside the known range counts as front.
    std::int32_t code = owner.ResolveDirection(choice > kDirInput || choice < 0 ? kDirFront : choice);
    // The input direction's 前 (no key held) faces as the owner does.
    if (code == kDirFront || code == kDirBack || code == kDirFrontY || code == kDirBackY)
        code = owner.ResolveDirection(code);
    return code;
}

// Degrees as AngleVelocity reads them: left is 0 and also the answer for a code not listed, and
// the rest run clockwise in steps of 45.
std::int32_t BaseAngle(std::int32_t code) {
    switch (code) {
        case kDirRight: return 180;
        case kDirUp: return 90;
        case kDirDown: return 270;
        case kDirUpLeft: return 45;
        case kDirDownLeft: return 315;
        case kDirUpRight: return 135;
        case kDirDownRight: return 225;
        default: return 0;
    }
}

std::int32_t AimAngle(double x, double y, const cCharaBase& owner, const cEdShot& params, ShotLaunch& launch) {
    const cCharaBase* target = owner.m_pTarget;
    // Without a target the aim is straight ahead: 180 is right and 0 left.
    if (!target) return owner.m_bFaceRight ? 180 : 0;
    const cPlayScene& scene = PlayScene();
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    const double tx = target->CentreX() + sx, ty = target->CentreY() + sy;
    const bool scrolling = scene.m_ScrollX.IsMoving() || scene.m_ScrollY.IsMoving();
    // While the screen scrolls and the target moves with it, the course is worked out in screen
    // coordinates by ApproachVelocity. The speed it returns replaces the launch's, so callers must
    // read the speed after this call. A result that is not finite falls through to the plain aim.
    if (scrolling && !params.m_bPlainAim && target->m_bScrollWith) {
        // The provisional shot flies with the parameters' own scroll flag.
        const ApproachResult r = ApproachVelocity(x - sx, y - sy, tx - sx, ty - sy, launch.speed,
                                                  params.m_bPlainAim != 0, false, false, false);
        const double angle = std::atan2(r.vy, r.vx) * 180 / std::numbers::pi + 180;
        const double speed = std::sqrt(r.vx * r.vx + r.vy * r.vy);
        if (std::isfinite(angle) && std::isfinite(speed)) {
            launch.speed = speed;
            return DoubleToInt(angle);
        }
    }
    // The half turn moves the angle to the scale where left is 0: a target straight above gives
    // -90, so 90. The sum before the 0.5 is above 0, so truncating rounds to the nearest degree.
    return DoubleToInt(std::atan2(ty - y, tx - x) * 180 / std::numbers::pi + 180 + 0.5);
}

void RotateLaunchPoint(const cCharaBase& owner, const ShotLaunch& launch, double theta, std::int32_t& x,
                       std::int32_t& y) {
    const OwnerBox b = BoxOf(owner);
    const cPlayScene& scene = PlayScene();
    const std::int32_t W = launch.width, H = launch.height;
    // Half the owner's width plus half the object's, scaled by K; the next line does the same for
    // the heights. Together they make a corner vector that is turned about the owner's centre.
    const double r = K * (W / 2 + b.R - b.ox - b.ow / 2 + 1);
    const double o = K * (H / 2 + b.B - b.oy - b.oh / 2 + 1);
    // The 225 turns that corner so that angle 0 falls on the left. For a square owner of 32 and an
    // object of 16, the half sizes add to 24: angle 0 puts the object's centre 24 left of the
    // owner's, and 90 puts it 24 above.
    const double phi = DegToRad(theta + 225);
    x = DoubleToInt(b.ox + b.ow / 2 + scene.m_ScrollX.m_dPos + o * std::sin(phi) + r * std::cos(phi) - W / 2);
    y = DoubleToInt(b.oy + b.oh / 2 + scene.m_ScrollY.m_dPos + r * std::sin(phi) - o * std::cos(phi) - H / 2);
}

void EdgePoint(const cCharaBase& owner, const ShotLaunch& launch, std::int32_t code, std::int32_t& x,
               std::int32_t& y) {
    const OwnerBox b = BoxOf(owner);
    const std::int32_t W = launch.width, H = launch.height;
    // Top-left corners that centre the object on the owner; a straight direction replaces one of
    // the two and keeps the other.
    const std::int32_t midX = b.sx + b.ox + b.ow / 2 - W / 2, midY = b.sy + b.oy + b.oh / 2 - H / 2;
    switch (code) {
        // On the left the object's last column lies on the owner's first one; the other three
        // sides begin just outside the sprite.
        case kDirLeft: x = b.sx + b.ox + 1 - W, y = midY; return;
        case kDirRight: x = b.sx + b.R + 1, y = midY; return;
        case kDirUp: x = midX, y = b.sy + b.oy - H; return;
        case kDirDown: x = midX, y = b.sy + b.B + 1; return;
        default: break;
    }
    const bool left = code == kDirUpLeft || code == kDirDownLeft;
    const bool top = code == kDirUpLeft || code == kDirUpRight;
    // Diagonals move along both axes by the half sizes times K, so the object sits about as far
    // out as in the straight directions, not at the sprite's corner.
    x = left ? DoubleToInt(midX - K * (b.ow / 2 + W / 2 - 1)) : DoubleToInt(midX + K * (b.R - b.ox + 1 - b.ow / 2 + W / 2));
    y = top ? DoubleToInt(midY - K * (b.oh / 2 + H / 2)) : DoubleToInt(midY + K * (b.B - b.oy + 1 - b.oh / 2 + H / 2));
}

void FireShots(cCharaBase& owner, const cEdShot& params) {
    Firing f{owner, params, kCmdShot};
    Fire(f);
}

std::vector<ShotLaunch> PlanShots(cCharaBase& owner, const cEdShot& params) {
    std::vector<ShotLaunch> plan;
    Firing f{owner, params, kCmdShot};
    // With a plan set, Fire runs the same path and CreateShot stores placements instead of making
    // shots. It still draws random numbers for a spread, refreshes the rectangles and is bound by
    // the shots in play.
    f.plan = &plan;
    Fire(f);
    return plan;
}

void SummonBlock(cCharaBase& owner, const cEdShot& params) {
    const cBlockData* def = SummonDef(g_CommonPalette.m_Blocks, g_StageData.m_PaletteBlocks, params);
    if (!def) return;
    // Emptied after the definition is found and before anything is placed, so a bad index leaves
    // the list as it was.
    if (params.m_nBlockSummon == 2) PlayScene().m_ChangedCells.clear();
    Firing f{owner, params, kCmdSummonBlock, def};
    // A block fills one cell of the map, 32 pixels each way.
    Summon(f, 32);
}

void SummonChara(cCharaBase& owner, const cEdShot& params) {
    const cCharaData* def = SummonDef(g_CommonPalette.m_Charas, g_StageData.m_PaletteCharas, params);
    // Only definitions of kind 1 can be summoned; others are passed over without a word.
    if (!def || def->m_nKind != 1) return;
    Firing f{owner, params, kCmdSummonChara, def};
    // The size counts 32-pixel units, so a character of size 2 is placed as a square of 64. Items
    // are measured in the same way.
    Summon(f, def->m_nSize * 32);
}

void SummonItem(cCharaBase& owner, const cEdShot& params) {
    const cItemData* def = SummonDef(g_CommonPalette.m_Items, g_StageData.m_PaletteItems, params);
    if (!def) return;
    Firing f{owner, params, kCmdSummonItem, def};
    Summon(f, def->m_nSize * 32);
}
