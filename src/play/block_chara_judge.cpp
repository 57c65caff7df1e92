// Block characters: characters that behave as moving solid blocks. Others
// ride them and are carried, are pushed by them from the sides and from
// above and below, and die when squeezed between two of them or between one
// and a block.
//
// A walking object's contact is classified from both rectangles at the start
// of the sub-step (m_PrevPos, saved before anything moved) and the motions
// since: an object that was above the block character, over it, and does not
// rise away from it faster than 2 / n per sub-step lands on it (a rider's own
// ride, a platform rising under a standing walker and a slow fall onto a
// platform level with the ground all land); one that was below it, or meets
// its underside with a wide overlap, is hit from below; every other contact
// is a push from the side the block character came from. What holds the
// object on the far side counts as a second pusher: a block that a side push
// drives it into beyond the push-out's reach (15 steps of 0.1), something
// over a landing place that the block character lifts it into, anything
// under the place a push from above would put it. So the judgement says 2
// exactly when the object is squeezed between block characters or between
// one and a block.
#include <algorithm>
#include <array>
#include <cstdint>

#include "data/stage/stage_data.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {

RectD Body(const cGameObject& object) { return {object.m_dX, object.m_dY, object.m_dRight, object.m_dBottom}; }
RectD StartRect(const cCharaBase& chara) {
    return {chara.m_PrevPos[0], chara.m_PrevPos[1], chara.m_PrevPos[2], chara.m_PrevPos[3]};
}
double MotionX(const cCharaBase& chara) { return chara.m_dX - chara.m_PrevPos[0]; }
double MotionY(const cCharaBase& chara) { return chara.m_dY - chara.m_PrevPos[1]; }

// A block character takes part in the judgement of another object.
bool TakesPart(const cChara& x, std::int32_t judgedSerial) {
    return !x.m_bRemoved && x.m_bExists && !x.m_bDead && x.m_nSerial != judgedSerial;
}

bool Contains(const cGameObject& x, double px, double py) {
    return !(px < x.m_dX) && !(px > x.m_dRight) && !(py < x.m_dY) && !(py > x.m_dBottom);
}

// Where an object would stand after a landing or a push under a block
// character: its geometry alone (position, edges, tiles, layer, move kind,
// serial), moved by the object's own clamp. A copy of the whole character
// would copy its definition and flows, and the player's clamp would move the
// camera while probing.
class cGeometryProbe : public cGameObject {
public:
    explicit cGeometryProbe(const cCharaBase& object) {
        m_nSerial = object.m_nSerial;
        m_nKind = object.m_nKind;
        m_nLayer = object.m_nLayer;
        m_dX = object.m_dX;
        m_dY = object.m_dY;
        m_dRight = object.m_dRight;
        m_dBottom = object.m_dBottom;
        m_nTileL = object.m_nTileL;
        m_nTileT = object.m_nTileT;
        m_nTileR = object.m_nTileR;
        m_nTileB = object.m_nTileB;
        m_nWidth = object.m_nWidth;
        m_nHeight = object.m_nHeight;
        m_nBaseWidth = object.m_nBaseWidth;
        m_nBaseHeight = object.m_nBaseHeight;
        m_bFlying = object.m_bFlying;
        m_nBlockMode = object.m_nBlockMode;
        const bool player = dynamic_cast<const cPlayer*>(&object) != nullptr;
        m_nClamp = player ? (m_bFlying ? 0 : 1) : 2;
    }
    void MoveToX(double x) {
        m_dX = x;
        ClampX(m_nClamp);
    }
    void MoveToY(double y) {
        m_dY = y;
        ClampY(m_nClamp);
    }

private:
    std::int32_t m_nClamp = 2;
};

// A candidate position from a contact: the one farthest out wins (the
// largest or the smallest), with the block character that gave it.
struct Candidate {
    bool found = false;
    double pos = 0;
    double speed = 0;
    cChara* from = nullptr;

    void Offer(double position, cChara& x, double xSpeed, bool largest) {
        if (found && !(largest ? position > pos : position < pos)) return;
        found = true;
        pos = position;
        speed = xSpeed;
        from = &x;
    }
};

enum class Contact { Land, FromBelow, FromLeft, FromRight };

Contact Classify(const cCharaBase& object, const cChara& x, double riseLimit, double margin) {
    const RectD o0 = StartRect(object), x0 = StartRect(x);
    const bool overX0 = !(o0.left > x0.right) && o0.right >= x0.left;
    if (overX0 && o0.top < x0.top && MotionY(object) - MotionY(x) > -riseLimit) return Contact::Land;
    const double width = std::min(object.m_dRight, x.m_dRight) - std::max(object.m_dX, x.m_dX);
    const double height = std::min(object.m_dBottom, x.m_dBottom) - std::max(object.m_dY, x.m_dY);
    if ((overX0 && o0.top > x0.bottom) || (width > height + margin && object.m_dBottom > x.m_dBottom))
        return Contact::FromBelow;
    // From the side it stood on at the start, else from the side the motions
    // bring together, else from the half of the object it meets.
    if (o0.right < x0.left) return Contact::FromRight;
    if (o0.left > x0.right) return Contact::FromLeft;
    const double closing = MotionX(object) - MotionX(x);
    if (closing > 0) return Contact::FromRight;
    if (closing < 0) return Contact::FromLeft;
    return x.m_dX + x.m_dRight > object.m_dX + object.m_dRight ? Contact::FromRight : Contact::FromLeft;
}

// A flyer's candidate on the side (1 the block character on its left or top,
// -1 on its right or bottom): taken, and the flyer moved there, when the
// block character does not move away from it or the flyer moves into it.
bool TakeFlyingCandidate(cCharaBase& object, const Candidate& candidate, bool onX, double side) {
    (onX ? object.m_dMoveX : object.m_dMoveY) = 0;
    const double speed = onX ? object.m_dSpeedX : object.m_dSpeedY;
    if (side * candidate.speed < 0 && !(side * speed < 0)) return false;
    if (onX) {
        object.m_dX = candidate.pos;
        object.m_bRideEnded = 1;
        object.UpdateX();
    } else {
        object.m_dY = candidate.pos;
        object.UpdateY();
    }
    return true;
}

// Whether 15 steps of 0.1 away from a block leave the probe inside one.
bool StaysInBlock(cGeometryProbe& probe, double step) {
    for (std::int32_t i = 0; i < 15 && probe.IsInSolidBlock(); ++i) probe.MoveToX(probe.m_dX + step);
    return probe.IsInSolidBlock();
}

}  // namespace

std::int32_t cPlayScene::CarryPlayer(cCharaBase& object) {
    if (object.m_bFlying) return 0;
    cChara* ride = nullptr;
    for (cChara* x : m_BlockCharas)
        if (x->m_nSerial == object.m_nRideSerial && TakesPart(*x, object.m_nSerial)) ride = x;
    if (!ride) return 0;
    object.m_dSpeedX += ride->m_dX - object.m_dRideX;
    object.m_dSpeedY = ride->m_dY - object.m_dRideY;
    if (object.m_nKind == 0) ride->StartFlows(16);
    ride->StartFlows(17);
    return 0;
}

bool cPlayScene::HitsBlockChara(const cGameObject& object, std::int32_t excludedSerial) {
    if (object.m_bFlying && object.m_nBlockMode == 0) return false;
    const RectD body = Body(object);
    for (const cChara* x : m_BlockCharas)
        if (TakesPart(*x, object.m_nSerial) && x->m_nSerial != excludedSerial && IsHitRect(Body(*x), body))
            return true;
    return false;
}

bool cPlayScene::OverlapsBlockChara(const cGameObject& object) { return HitsBlockChara(object, object.m_nSerial); }

cChara* cPlayScene::IsOnRiddenChara(const cCharaBase& object) {
    const RectD strip{object.m_dX, object.m_dBottom, object.m_dRight, object.m_dBottom + 5};
    for (cChara* x : m_BlockCharas)
        if (x->m_nSerial == object.m_nRideSerial && TakesPart(*x, object.m_nSerial) && IsHitRect(Body(*x), strip))
            return x;
    return nullptr;
}

cChara* cPlayScene::IsOnAnyBlockChara(const cCharaBase& object) {
    const RectD strip{object.m_dX, object.m_dBottom, object.m_dRight, object.m_dBottom + 5};
    for (cChara* x : m_BlockCharas)
        if (TakesPart(*x, object.m_nSerial) && IsHitRect(Body(*x), strip)) return x;
    return nullptr;
}

bool cPlayScene::IsCrushedByBlockCharas(const cCharaBase& object, const RectD& rect) {
    if (object.m_bFlying && object.m_nBlockMode == 0) return false;
    const RectD now = Body(object);
    // Top-left, top-right, bottom-left, bottom-right; the bottom corners a
    // pixel above the bottom edge.
    const auto corner = [](const RectD& r, std::int32_t k) {
        return std::array<double, 2>{k % 2 ? r.right : r.left, k < 2 ? r.top : r.bottom - 1};
    };
    for (std::int32_t k = 0; k < 4; ++k) {
        const auto [nx, ny] = corner(now, k);
        const auto [gx, gy] = corner(rect, k);
        bool holds = false;
        for (const cChara* x : m_BlockCharas)
            if (TakesPart(*x, object.m_nSerial) && (Contains(*x, nx, ny) || Contains(*x, gx, gy))) holds = true;
        if (!holds) return false;
    }
    return true;
}

// The object goes to the side of each overlapping block character that it
// stood on at the start of the sub-step; the edge of that side is touched.
void cPlayScene::ResolveBlockCharaAxis(cCharaBase& object, std::int32_t axis) {
    const bool onX = axis == 0;
    const RectD body = Body(object), o0 = StartRect(object);
    Candidate before, after;
    for (cChara* x : m_BlockCharas) {
        if (!TakesPart(*x, object.m_nSerial) || !IsHitRect(Body(*x), body)) continue;
        const RectD x0 = StartRect(*x);
        const bool ahead = onX ? o0.left + o0.right < x0.left + x0.right : o0.top + o0.bottom < x0.top + x0.bottom;
        if (ahead)
            before.Offer(onX ? x->m_dX - object.m_nWidth : x->m_dY - object.m_nHeight, *x, 0, false);
        else
            after.Offer(onX ? x->m_dRight + 1 : x->m_dBottom + 1, *x, 0, true);
    }
    std::int32_t& nearEdge = onX ? object.m_bEdgeR : object.m_bEdgeD;
    std::int32_t& farEdge = onX ? object.m_bEdgeL : object.m_bEdgeU;
    if (before.found) nearEdge = 1;
    if (after.found) farEdge = 1;
    // Between two, the object stays where it is: squeezed.
    if (before.found == after.found) return;
    const double to = before.found ? before.pos : after.pos;
    if (onX) {
        object.m_dX = to;
        object.UpdateX();
    } else {
        object.m_dY = to;
        object.UpdateY();
    }
}

std::int32_t cPlayScene::SolidCharaJudge(cCharaBase& object) {
    if (!object.m_bFlying) return WalkingBlockCharaJudge(object);
    if (object.m_nBlockMode == 0) return 0;
    return FlyingBlockCharaJudge(object);
}

std::int32_t cPlayScene::FlyingBlockCharaJudge(cCharaBase& object) {
    cListWalk walk;
    Candidate left, right, top, bottom;
    bool contact = false;
    const RectD body = Body(object);
    for (cChara* x : m_BlockCharas) {
        if (!TakesPart(*x, object.m_nSerial) || !IsHitRect(Body(*x), body)) continue;
        contact = true;
        const double width = std::min(object.m_dRight, x->m_dRight) - std::max(object.m_dX, x->m_dX);
        const double height = std::min(object.m_dBottom, x->m_dBottom) - std::max(object.m_dY, x->m_dY);
        if (width > height) {
            if (x->m_dY + x->m_dBottom < object.m_dY + object.m_dBottom) {
                object.m_bEdgeU = 1;
                top.Offer(x->m_dBottom + 1, *x, x->m_dSpeedY, true);
            } else {
                object.m_bEdgeD = 1;
                bottom.Offer(x->m_dY - object.m_nHeight, *x, x->m_dSpeedY, false);
            }
        } else if (x->m_dX + x->m_dRight < object.m_dX + object.m_dRight) {
            object.m_bEdgeL = 1;
            left.Offer(x->m_dRight + 1, *x, x->m_dSpeedX, true);
        } else {
            object.m_bEdgeR = 1;
            right.Offer(x->m_dX - object.m_nWidth, *x, x->m_dSpeedX, false);
        }
    }
    if (contact) object.StartFlows(5);
    if (object.m_nBlockMode == 2) return left.found || right.found || top.found || bottom.found ? 2 : 0;
    // A candidate is taken when the block character pushes the object or the
    // object moves into it; moving apart, the overlap is resolved again.
    if (left.found && !TakeFlyingCandidate(object, left, true, 1)) {
        object.m_bEdgeL = 0;
        ResolveBlockCharaAxis(object, 0);
    }
    if (right.found && !TakeFlyingCandidate(object, right, true, -1)) {
        object.m_bEdgeR = 0;
        ResolveBlockCharaAxis(object, 0);
    }
    if (top.found && !TakeFlyingCandidate(object, top, false, 1)) {
        object.m_bEdgeU = 0;
        ResolveBlockCharaAxis(object, 1);
    }
    if (bottom.found && !TakeFlyingCandidate(object, bottom, false, -1)) {
        object.m_bEdgeD = 0;
        ResolveBlockCharaAxis(object, 1);
    }
    return 0;
}

std::int32_t cPlayScene::WalkingBlockCharaJudge(cCharaBase& object) {
    cListWalk walk;
    const double n = g_StageData.m_dSubSteps;
    const RectD start = Body(object);
    Candidate land, below, left, right;
    bool contact = false;
    for (cChara* x : m_BlockCharas) {
        if (!TakesPart(*x, object.m_nSerial) || !IsHitRect(Body(*x), start)) continue;
        contact = true;
        switch (Classify(object, *x, 2 / n, 0.4 / n)) {
            case Contact::Land:
                land.Offer(x->m_dY - object.m_nHeight, *x, x->m_dSpeedY, false);
                if (MotionY(*x) < 0) object.m_bEdgeD = 1;
                break;
            case Contact::FromBelow:
                if (MotionY(*x) > 0) object.m_bEdgeU = 1;
                below.Offer(x->m_dBottom + 1, *x, x->m_dSpeedY, true);
                // A rider carried up into it is pressed from both sides.
                if (object.m_bRiding && object.m_dSpeedY < 0) object.m_bEdgeD = 1;
                break;
            case Contact::FromLeft:
                object.m_bEdgeL = 1;
                left.Offer(x->m_dRight + 1.5, *x, x->m_dSpeedX, true);
                break;
            case Contact::FromRight:
                object.m_bEdgeR = 1;
                right.Offer(x->m_dX - object.m_nWidth - 0.5, *x, x->m_dSpeedX, false);
                break;
        }
    }

    bool landed = false, pushedDown = false;
    if (land.found) {
        cGeometryProbe probe(object);
        probe.MoveToY(land.pos);
        if (!probe.IsInSolidBlock() && !HitsBlockChara(probe, land.from->m_nSerial)) {
            landed = true;
            object.m_dMoveY = 0;
            if (!object.m_bRiding) {
                object.m_bRiding = 1;
                if (object.m_nKind == 0) land.from->StartFlows(16);
                land.from->StartFlows(17);
            }
            object.m_nRideSerial = land.from->m_nSerial;
            object.m_dRideX = land.from->m_dX;
            object.m_dRideY = land.from->m_dY;
            object.m_dY = land.pos;
            object.UpdateY();
            object.m_dSpeedY = 0;
            object.m_nAirSteps = 0;
            object.m_bJumping = 0;
            object.m_bJumpMark = 0;
            object.m_bFalling = 0;
            object.m_bKnocked = 0;
            if (object.m_nKind == 1) object.m_bCeilingJump = 0;
            if (object.m_nKind == 0) VecAt(Player, P1).m_bHoldBlock = 0;
        } else if (MotionY(*land.from) < 0) {
            // Lifted into what holds it from above.
            object.m_bEdgeU = 1;
        }
    }
    if (below.found) {
        cGeometryProbe probe(object);
        probe.MoveToY(below.pos);
        if (!probe.IsInSolidBlock() && !HitsBlockChara(probe, below.from->m_nSerial)) {
            pushedDown = true;
            object.m_bJumping = 1;
            object.m_bJumpMark = 1;
            object.m_bCeilingJump = 1;
            object.m_dMoveY = 0;
            object.m_dSpeedY = below.speed;
            object.m_dY = below.pos;
            object.UpdateY();
            BlockJudgeUD(object);
        } else {
            // No room under it: held between it and what lies below.
            object.m_bEdgeU = 1;
            object.m_bEdgeD = 1;
        }
    }
    const auto push = [&](const Candidate& side, std::int32_t& farEdge, double outStep) {
        if (!side.found) return;
        object.m_dMoveX = 0;
        if (!(object.m_bRiding && side.from->m_nSerial == object.m_nRideSerial)) object.m_bRideEnded = 1;
        object.m_dX = side.pos;
        object.UpdateX();
        object.m_bWallHit = 1;
        // Pushed into a block that the push-out cannot leave: the block holds
        // it on the far side.
        cGeometryProbe probe(object);
        if (StaysInBlock(probe, outStep)) farEdge = 1;
    };
    push(left, object.m_bEdgeR, -0.1);
    push(right, object.m_bEdgeL, 0.1);

    if (contact || object.m_bRiding) object.StartFlows(5);
    if (object.m_bRiding) object.StartFlows(6);

    // Without a contact nothing moved it and no corner lies in a block character.
    if ((object.m_bEdgeL && object.m_bEdgeR) || (object.m_bEdgeU && object.m_bEdgeD) ||
        (contact && IsCrushedByBlockCharas(object, start)))
        return 2;

    // Out of the blocks, back toward the block character, by 15 steps of 0.1 at most.
    const auto pushOut = [&](bool pushed, double dx, double dy) {
        if (!pushed) return;
        for (std::int32_t i = 0; i < 15 && object.IsInSolidBlock(); ++i) {
            if (dx != 0) {
                object.m_dX += dx;
                object.UpdateX();
            } else {
                object.m_dY += dy;
                object.UpdateY();
            }
        }
    };
    pushOut(left.found, -0.1, 0);
    pushOut(right.found, 0.1, 0);
    pushOut(pushedDown, 0, -0.1);
    pushOut(landed, 0, 0.1);

    if (object.m_bRiding && !landed) {
        // The ride is the block character under the feet now; the rider keeps
        // it unless it rises away from it.
        cChara* ride = IsOnRiddenChara(object);
        if (!ride) ride = IsOnAnyBlockChara(object);
        if (ride && !(object.m_dSpeedY < MotionY(*ride))) {
            object.m_nAirSteps = 0;
            object.m_bKnocked = 0;
            object.m_nRideSerial = ride->m_nSerial;
            object.m_dRideX = ride->m_dX;
            object.m_dRideY = ride->m_dY;
            return 0;
        }
        object.EndRide(true);
    }
    return 0;
}
