// The player: set-up, shape, camera and movement.
#include "play/player.h"

#include "app/input.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/play_scene.h"

using crt::DoubleToInt;

namespace {
// Sets the player up for a stage, shapes its body and boxes from the stage's settings and moves it
// one axis at a time, taking the camera along. InitStage goes through SetMoveMode, which rebuilds
// unscaled sizes and boxes for walking or flying; scaling comes after that, so it starts from base
// values each time. MoveX and MoveY settle the speed, change the position and then call UpdateX or
// UpdateY, which place the camera through Follow and clamp the player.
struct Body {
    std::int32_t offX, offY, width, height;
};
// Offsets lie within a 32 by 32 cell. A body of 20 by 28 gets offX 6, and offY 4 when
// bottom-aligned or 2 when centred. A body larger than the cell gets a negative offset and sticks
// out of it.
Body BodyOf(std::int32_t width, std::int32_t height, std::int32_t bottomAligned) {
    return {(32 - width) >> 1, bottomAligned ? 32 - height : (32 - height) >> 1, width, height};
}
Body HeroBody(bool flying) {
    const cStageData& s = g_StageData;
    return flying ? BodyOf(s.m_nHeroBodyFlyW, s.m_nHeroBodyFlyH, s.m_bHeroBodyFlyBottom)
                  : BodyOf(s.m_nHeroBodyW, s.m_nHeroBodyH, s.m_bHeroBodyBottom);
}
}  // namespace

void cPlayer::InitStage(std::int32_t serial, const cCharaData& def, double centreX, double centreY) {
    // Setup has to come first, since the lines below read m_Def, and a size below 1 is raised
    // before any of them uses it.
    Setup(&def, centreX, centreY, 0);
    if (m_Def.m_nSize < 1) m_Def.m_nSize = 1;
    const Body body = HeroBody(false);
    Init(serial, m_Def.m_nKind, m_Def.m_nInput, m_Def.m_nLayer, m_Def.m_nImage, nullptr, 0, body.offX, body.offY,
         body.width, body.height, 32, 32, 1, 0, 0);
    m_pInput = &VecAt(g_Input, m_nInputNo);
    // Init was given the walking body; this puts in the one for the real move kind. It passes
    // false because SetScale on the next line applies the scale.
    SetMoveMode(m_Def.m_nMove, false);
    SetScale(Scale(), 1);
    m_bFaceRight = m_Def.m_nFacing;
    m_bJumpReady = 1;
    m_nJumpHold = 0;
    m_bHoldBlock = 0;
    m_bJumpDone = 0;
    m_bDirLock = m_bButtonLock = 0;
    // The acceleration is shared out over the sub-steps: with 4 of them it is 1.0.
    m_dRunAccel = 4 / g_StageData.m_dSubSteps;
    m_nBlockKind = 0;
    m_dBlockParam = 0;
    m_nBlockSteps = 0;
    m_nEventWait = 0;
    RebuildBoxList();
    // Serials left from the last life would make IsNewTouch take an item as already touched.
    m_TouchedItems.clear();
    // A queue that an Act cut short (the player died in its own flows) never
    // reaches the next life.
    m_PendingItemCmds.clear();
    // Flows come last, when position, shape and flags are those of the new stage.
    AddFlows(m_Def.m_FlowList, m_bFaceRight, false);
}

// Base and current values are both set unscaled, so a scale in force is lost until ScaleSizes runs
// again.
void cPlayer::BodySize(bool flying) {
    const Body body = HeroBody(flying);
    m_nBaseWidth = m_nWidth = body.width;
    m_nBaseHeight = m_nHeight = body.height;
    m_nBaseDrawOffX = m_nDrawOffX = body.offX;
    m_nBaseDrawOffY = m_nDrawOffY = body.offY;
}

void cPlayer::SetMoveMode(std::int32_t moveKind, bool scale) {
    m_Def.m_nMove = static_cast<std::uint8_t>(moveKind);
    // Taken before SetMoveKind, which may change m_bFlying; the comparison below finds a real
    // switch between walking and flying.
    const std::int32_t wasFlying = m_bFlying;
    SetMoveKind(moveKind);
    if (m_bFlying != wasFlying) {
        m_nGrace = 2;
        // On the change to walking, speed left from flight is dropped so that it does not carry
        // into the walk.
        if (!m_bFlying) m_dSpeedX = m_dSpeedY = m_dMoveX = m_dMoveY = 0;
    }
    BodySize(m_bFlying != 0);
    m_nBaseDrawW = m_nDrawW = 32;
    m_nBaseDrawH = m_nDrawH = 32;
    const cStageData& s = g_StageData;
    SetCharaBoxByKind({s.m_nHeroCharaBoxW, s.m_nHeroCharaBoxH, s.m_bHeroCharaBoxBottom, s.m_nHeroCharaBoxFlyW,
                       s.m_nHeroCharaBoxFlyH, s.m_bHeroCharaBoxFlyBottom, s.m_nHeroShotBoxW, s.m_nHeroShotBoxH,
                       s.m_nShotAttackW, s.m_nShotAttackH});
    PlaceBox(m_ShotBox, *this, false, s.m_nHeroShotBoxW, s.m_nHeroShotBoxH);
    PlaceBox(m_ItemBox, *this, false, s.m_nHeroItemBoxW, s.m_nHeroItemBoxH);
    // Everything above was rebuilt at base size, so scaling here never piles up on an earlier
    // scale.
    if (scale) {
        ScaleSizes(Scale());
        ScaleHitBoxes(Scale());
    }
    RebuildBoxList();
}

// The base version is not called, so all three boxes must be named here; one left out would keep
// its unscaled size. The same holds for the two position updates below, where it would stay
// behind.
void cPlayer::ScaleHitBoxes(std::int32_t scale) {
    m_CharaBox.Scale(scale);
    m_ShotBox.Scale(scale);
    m_ItemBox.Scale(scale);
}

void cPlayer::UpdateHitRectX() {
    m_CharaBox.UpdateX(m_dX);
    m_ShotBox.UpdateX(m_dX);
    m_ItemBox.UpdateX(m_dX);
}

void cPlayer::UpdateHitRectY() {
    m_CharaBox.UpdateY(m_dY);
    m_ShotBox.UpdateY(m_dY);
    m_ItemBox.UpdateY(m_dY);
}

namespace {
// Without auto-scroll the camera keeps the player's body in the middle of
// the screen, as far as the scroll range lets it.
void Follow(cScroll& axis, double position, std::int32_t size) {
    if (axis.m_bAuto) return;
    // The position is the body's near edge. With a screen of 640, a size of 20 and a position of
    // 1000, the camera goes to 1000 - (320 - 10) = 690, which puts the body's middle at 320. Clamp
    // then keeps the camera within the scroll range.
    axis.m_dPos = position - ((axis.m_nScreen >> 1) - (size >> 1));
    axis.Clamp();
}
}  // namespace

std::int32_t cPlayer::UpdateX() {
    // The camera is set from the position as it stands before ClampX.
    Follow(PlayScene().m_ScrollX, m_dX, m_nWidth);
    return ClampX(m_bFlying ? 0 : 1);
}

std::int32_t cPlayer::UpdateY() {
    Follow(PlayScene().m_ScrollY, m_dY, m_nHeight);
    return ClampY(m_bFlying ? 0 : 1);
}

void cPlayer::UpdateDrawRect() {
    cGameObject::UpdateDrawRect();
    const cScroll& axis = PlayScene().m_ScrollX;
    // While the camera is strictly inside its range the sprite is pinned to the middle, so
    // fractions of the position cannot make it shake. A width of 32 gives 304 to 335, the right
    // edge included. At either end of the range the base rectangle stands.
    if (!axis.m_bAuto && axis.m_nMin < axis.m_dPos && axis.m_dPos < static_cast<double>(axis.m_nMax) - 640) {
        m_rcScreen.left = 320 - (m_nDrawW >> 1);
        m_rcScreen.right = (m_nDrawW >> 1) + 319;
    }
}

std::int32_t cPlayer::MoveX() {
    // A knock replaces the speed outright, and the player's own run is neither added nor slowed by
    // friction meanwhile.
    if (m_dKnockX != 0) {
        m_dSpeedX = m_dKnockX;
    } else if (m_dMoveX != 0) {
        ApplyFriction(m_dMoveX, m_bFrictionX);
        // Tested again because friction may just have brought the run to 0; a standing player
        // would otherwise be pushed left by the subtraction below.
        if (m_nBlockKind == 3 && m_nBlockSteps > 0 && m_dMoveX != 0) {
            // A speed block: the run speed grows (or shrinks) toward its factor.
            const double delta = ToStepSpeed(m_dRunAccel) * (m_dBlockParam - 1);
            const double before = m_dMoveX;
            m_dMoveX = before > 0 ? before + delta : before - delta;
            // A slowing block may stop the run but not turn it: 0.3 with a delta of -0.5 would
            // become -0.2, so it is set to 0.
            if ((before > 0) != (m_dMoveX > 0)) m_dMoveX = 0;
        }
        m_dSpeedX += m_dMoveX;
    }
    LimitStepSpeed(m_dSpeedX);
    m_dX += m_dSpeedX;
    UpdateX();
    return 0;
}

std::int32_t cPlayer::MoveY() {
    ApplyKnockY();
    if (m_dKnockY == 0 && m_bFlying) {
        ApplyFriction(m_dMoveY, m_bFrictionY);
        m_dSpeedY += m_dMoveY;
    }
    std::int32_t code = StepY(m_bFlying ? 0 : 2);
    UpdateY();
    // Codes 5 and 6 reach the caller only in flight; for a walking player both are reported as 7.
    if (!m_bFlying && (code == 5 || code == 6)) code = 7;
    return code;
}
