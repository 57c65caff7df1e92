// The player: the character the user steers. Over the character base it
// reads its input, moves the camera, takes its sizes from the stage's
// judgement settings, keeps a third box for items, jumps higher while the key
// is held, runs the effects of special blocks, remembers the items it
// touches, defers the flow-changing item commands to the end of its step and
// shows its judgement boxes.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"
#include "platform/base/checked.h"
#include "play/chara_base.h"

class cInput;

// How one of the player's four boxes is shown.
struct HitBoxView {
    std::int32_t m_nBox = 0;    // 0 body, 1 m_CharaBox, 2 m_ItemBox, 3 m_ShotBox
    std::int32_t m_nMode = 0;   // 0 off, 1 filled, 2 outline of 1 pixel
    std::int32_t m_nColor = 0;  // colour-table index
    std::int32_t m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_nPhase = 0;  // 0-31
};

class cPlayer : public cCharaBase {
public:
    cInput* m_pInput = nullptr;
    std::int32_t m_nJumpHold = 0;  // sub-steps the jump has been held
    std::int32_t m_bJumpReady = 0;
    std::int32_t m_bHoldBlock = 0;  // on a special block of kind 2: the jump counts as released
    double m_dRunAccel = 0;  // 4 / n
    std::int32_t m_bJumpDone = 0;
    std::int32_t m_nStepSpare1 = 0, m_nStepSpare2 = 0;  // cleared each step, never read
    std::int32_t m_bPrevFaceRight = 0;  // the facing at the start of the sub-step
    cList<std::int32_t> m_TouchedItems;  // serials of touched items of take kind 1
    std::int32_t m_nBlockKind = 0;  // the running special-block effect: 3, 4 or 5
    double m_dBlockParam = 0;
    std::int32_t m_nBlockSteps = 0;
    std::int32_t m_nEventWait = 0;
    std::int32_t m_nStepCount = 0;
    HitBox m_ItemBox;
    cVector<HitBoxView> m_BoxViews;
    cVector<cEdCommand> m_PendingItemCmds;

    cPlayer() = default;
    cPlayer(const cPlayer&) = default;
    cPlayer& operator=(const cPlayer&) = delete;
    ~cPlayer() override = default;

    void ScaleHitBoxes(std::int32_t scale) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;
    std::int32_t UpdateX() override;
    std::int32_t UpdateY() override;
    std::int32_t MoveX() override;
    std::int32_t MoveY() override;
    std::int32_t Act(std::int32_t dying) override;
    std::int32_t Jump(cCommand& command) override;
    std::int32_t Draw(SurfaceData& surface, std::int32_t freeze) override;

    void InitStage(std::int32_t serial, const cCharaData& def, double centreX, double centreY);
    // Offsets and size of the body walking or flying, from the stage.
    void BodySize(bool flying);
    void SetMoveMode(std::int32_t moveKind, bool scale);
    void UpdateDrawRect();
    std::int32_t RunItemCommands(const cVector<cEdCommand>& commands);
    bool IsNewTouch(std::int32_t serial) const;
    void EndTouch(std::int32_t serial);
    void ShowItemIcon(std::int32_t source, std::int32_t image, std::int32_t extra);
    void RebuildBoxList();
    void DrawBoxes(SurfaceData& surface);
    // The darkness around the player when its definition has a light: a
    // screen-sized window of the play scene's darkness bitmap, its light on
    // the sprite's centre (moved ahead for the lights ahead).
    void DrawDarkness(SurfaceData& surface);
    void SavePrevFacing() { m_bPrevFaceRight = m_bFaceRight; }

    // The colour-table index of a box colour choice 0-7 (赤, 緑, 青, 黄, 赤紫,
    // 青紫, 黒, 虹): the first of its four animated palette entries.
    static std::int32_t BoxColorIndex(std::int32_t choice);
};

// The players; sized once per stage before anything points to them.
extern cVector<cPlayer> Player;
inline constexpr std::int32_t P1 = 0;
