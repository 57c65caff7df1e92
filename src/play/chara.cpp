// The characters other than the player.
#include "play/chara.h"

#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/play_scene.h"
#include "platform/display/display.h"
#include "platform/display/surface_table.h"

// The order matters: Setup copies the definition into m_Def, from which everything below reads;
// the base Init then fixes the body and its offsets, and the hit boxes are placed relative to
// those.
void cChara::Init(std::int32_t serial, const cCharaData& def, const cItem* item, double centreX, double centreY,
                  std::int32_t copyIndex) {
    Setup(&def, centreX, centreY, copyIndex);
    if (m_Def.m_nSize < 1) m_Def.m_nSize = 1;
    const cStageData& s = g_StageData;
    const bool flying = m_Def.m_nMove != 0;
    std::int32_t w = 32, h = 32, bottom = 0;
    if (!IsBlockChara()) {
        w = flying ? s.m_nCharaBodyFlyW : s.m_nCharaBodyW;
        h = flying ? s.m_nCharaBodyFlyH : s.m_nCharaBodyH;
        bottom = flying ? s.m_bCharaBodyFlyBottom : s.m_bCharaBodyBottom;
    }
    // Centres the body in a 32-pixel cell, or stands it on the cell's bottom. A body of 20 x 28
    // gets offX 6 and offY 2 when centred, 4 when bottom-aligned.
    const std::int32_t offX = (32 - w) >> 1, offY = bottom ? 32 - h : (32 - h) >> 1;
    cGameObject::Init(serial, m_Def.m_nKind, m_Def.m_nInput, m_Def.m_nLayer, m_Def.m_nImage, nullptr, 0, offX, offY,
                      w, h, 32, 32, m_Def.m_nFacing, m_Def.m_nMove, copyIndex);
    if (IsBlockChara()) {
        m_CharaBox.Set(0, 0, 0, 0);
        m_ShotBox.Set(0, 0, 32, 32);
    } else {
        SetCharaBoxByKind({s.m_nCharaBoxW, s.m_nCharaBoxH, s.m_bCharaBoxBottom, s.m_nCharaBoxFlyW,
                           s.m_nCharaBoxFlyH, s.m_bCharaBoxFlyBottom, s.m_nCharaShotBoxW, s.m_nCharaShotBoxH,
                           s.m_nCharaShotAttackW, s.m_nCharaShotAttackH});
        PlaceBox(m_ShotBox, *this, false, s.m_nCharaShotBoxW, s.m_nCharaShotBoxH);
    }
    // Body and boxes above are laid out at scale 1, so the old scale passed here is 1.
    SetScale(Scale(), 1);
    m_bActing = 0;
    m_nItemBlink = 0;
    m_Item = item ? *item : cItem();
    // Range 0 leaves both axes tested, 1 frees the vertical, 2 the horizontal and 3 both.
    m_bFreeX = m_Def.m_nActRange == 2 || m_Def.m_nActRange == 3;
    m_bFreeY = m_Def.m_nActRange == 1 || m_Def.m_nActRange == 3;
    m_bActivated = 0;
    m_nInitSpare1 = m_nInitSpare2 = 0;
    m_Anim.Set(m_bFlying ? 0 : 1, true);
    AddFlows(m_Def.m_FlowList, m_bFaceRight, false);
}

void cChara::ScaleHitBoxes(std::int32_t scale) {
    if (IsBlockChara()) {
        // A block character is solid over its whole body.
        m_CharaBox.m_nOffX = m_CharaBox.m_nOffY = 0;
        // Takes the body's current size and ignores the scale argument, so the body must have its
        // new size before this runs.
        m_CharaBox.m_nWidth = m_nWidth;
        m_CharaBox.m_nHeight = m_nHeight;
        m_ShotBox.m_nOffX = m_ShotBox.m_nOffY = 0;
        m_ShotBox.m_nWidth = m_nWidth;
        m_ShotBox.m_nHeight = m_nHeight;
        return;
    }
    m_CharaBox.Scale(scale);
    m_ShotBox.Scale(scale);
}

void cChara::UpdateHitRectX() {
    m_CharaBox.UpdateX(m_dX);
    m_ShotBox.UpdateX(m_dX);
}

void cChara::UpdateHitRectY() {
    m_CharaBox.UpdateY(m_dY);
    m_ShotBox.UpdateY(m_dY);
}

std::int32_t cChara::UpdateX() { return ClampX(2); }
std::int32_t cChara::UpdateY() { return ClampY(2); }

void cChara::PlaceAtCell(std::int32_t column, std::int32_t row) {
    const cPlayScene& scene = PlayScene();
    // Places the unscaled body first; KeepAnchor then corrects for the real scale. Column 3 with
    // margin 2 and draw offset 6 gives 5 * 32 + 6 + 0.5 = 166.5.
    m_dX = (static_cast<std::int64_t>(column) + scene.m_ScrollX.m_nMargin) * 32.0 + m_nBaseDrawOffX + 0.5;
    m_dY = (static_cast<std::int64_t>(row) + scene.m_ScrollY.m_nMargin) * 32.0 + m_nBaseDrawOffY;
    KeepAnchor(Scale(), 1);
    UpdateX();
    UpdateY();
}

std::int32_t cChara::MoveX() {
    // Knock-back replaces the speed outright, while ordinary movement is added to it after
    // friction.
    if (m_dKnockX != 0) {
        m_dSpeedX = m_dKnockX;
    } else if (m_dMoveX != 0) {
        ApplyFriction(m_dMoveX, m_bFrictionX);
        m_dSpeedX += m_dMoveX;
    }
    // The step's own code: only it tells the map border (3) apart.
    const std::int32_t code = StepX(2);
    UpdateX();
    return code == 3 ? 4 : code;
}

std::int32_t cChara::MoveY() {
    ApplyKnockY();
    // Only a flying character without knock-back is driven by m_dMoveY.
    if (m_dKnockY == 0 && m_bFlying && m_dMoveY != 0) {
        ApplyFriction(m_dMoveY, m_bFrictionY);
        m_dSpeedY += m_dMoveY;
    }
    const std::int32_t code = StepY(2);
    UpdateY();
    // Code 6 depends on the state: 8 for a flyer, 7 otherwise. Code 3 is changed only for flyers
    // and code 5 only for the others.
    if (m_bFlying) return code == 3 || code == 6 ? 8 : code;
    return code == 5 || code == 6 ? 7 : code;
}

std::int32_t cChara::Act(std::int32_t dying) {
    cPlayScene& scene = PlayScene();
    const CurrentPointers found = CurrentPointers::Save(scene);
    scene.m_pCurChara = this;
    BeginStep();
    StartScheduledAnims();
    // A nonzero result ends the step here, so neither the flow finish nor the idle animation runs.
    if (StepFlows(dying)) return 1;
    found.Restore(scene);
    FinishFlowStep();
    SetIdleAnimation();
    return 0;
}

std::int32_t cChara::Jump(cCommand& command) {
    // A refused jump returns the first blocker's own value, so 5 air steps return 5. A jump that
    // starts returns 1.
    for (const std::int32_t blocked : {m_bFalling, m_bCeilingJump, m_bKnocked, m_nAirSteps})
        if (blocked != 0) return blocked;
    PlayDataSE(command.m_pEdCommand->m_nSound);
    m_dSpeedY = command.m_dSpeed;
    m_bJumping = 1;
    m_bJumpMark = 1;
    m_bRiding = 0;
    return 1;
}

std::int32_t cChara::Group() const { return m_Def.m_bGroupOn ? m_Def.m_nGroup : -1; }

std::int32_t cChara::UpdateActive(cVector<std::uint8_t>& groups) {
    m_bActive = IsOnScreenAxes(m_bFreeX != 0, m_bFreeY != 0) ? 1 : 0;
    // The mark counts for the whole group, so the characters' marks must be set before TryActivate
    // reads them.
    if (m_bActive && Group() >= 0) VecAt(groups, Group()) = 1;
    return m_bActive;
}

std::int32_t cChara::TryActivate(const cVector<std::uint8_t>& groups) {
    const bool groupActive = Group() >= 0 && VecAt(groups, Group()) != 0;
    // Keeps a walker going in mid-jump or mid-fall after it has left the screen. Falling alone is
    // not enough, because Setup starts every character with m_bFalling set.
    const bool carriedOn = !m_bFlying && (m_bJumping || (m_bActivated && m_bFalling));
    if (!(m_bActive || groupActive || carriedOn)) return 0;
    m_bActivated = 1;
    // With this option the first activation frees both axes, so later calls of UpdateActive test
    // neither.
    if (m_Def.m_nActOption == 1) m_bFreeX = m_bFreeY = 1;
    UpdateDrawRect();
    return 1;
}

// The held item blinks above the character: drawn 32 frames of every 96.
void cChara::DrawHeldItem(SurfaceData& surface) {
    if (m_Item.m_nImage == 0 || !m_bOnScreen || m_Def.m_bHidden || m_Item.m_Def.m_bHidden) return;
    // Counts 1 to 63 draw nothing, 64 to 95 draw, and 96 starts over. The count stands still while
    // the test above returns early.
    if (++m_nItemBlink >= 96) {
        m_nItemBlink = 0;
        return;
    }
    if (m_nItemBlink < 64) return;
    const std::int32_t image = m_Item.m_nImage;
    // The picture is drawn 16 pixels wide: for an item width of 32 the quarter, 8, is half of that
    // and centres it.
    const std::int32_t x = CentreX() - (m_Item.m_nWidth >> 2);
    const std::int32_t y = m_rcScreen.top - (m_Item.m_nHeight >> 1);
    // Source cells lie 32 pixels apart across and 16 down, 15 to a column: image 37 is read from x
    // 64, y 112.
    DDBlt(surface, x, y, 16, 16, VecAt(g_SurfaceTable, 42), (image / 15) * 32, (image % 15) * 16,
          DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

bool IsInRect(const cGameObject& object, double left, double top, double right, double bottom) {
    return IsHitRect(RectD{object.m_dX, object.m_dY, object.m_dRight, object.m_dBottom},
                     RectD{left, top, right, bottom});
}
