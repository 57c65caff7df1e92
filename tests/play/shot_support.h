// A stage for the shot tests: open, no scroll, 16-pixel shots, an owner
// 32 × 32 at a screen point, and the parameters of a plain shot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "data/stage/stage_data.h"
#include "flow/chara_commands.h"
#include "flow/flow_runner.h"
#include "play/chara.h"
#include "play/shot.h"
#include "play/shot_launch.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"

namespace shottest {

// The character's sprite with its top-left at a screen point (the scroll at 0).
inline void PutOnScreen(cCharaBase& chara, std::int32_t left, std::int32_t top) {
    chara.m_dX = left + chara.m_nDrawOffX;
    chara.m_dY = top + chara.m_nDrawOffY;
    chara.UpdateX();
    chara.UpdateY();
    chara.UpdateDrawRect();
}

// 3 px a frame to the left, one shot a volley of size 1, no steering.
inline cEdShot PlainShot() {
    cEdShot p;
    p.m_nPerVolley = 1;
    p.m_nDirection = kDirLeft;
    p.m_nSpeed = 30;
    p.m_bOwnerLayer = 0;
    p.m_nLayer = 1;
    p.m_bMirrorX = 0;
    return p;
}

// The sword the sword command makes on its first run (the command's
// parameters are copied into it).
inline cShot& SwingSword(cCharaBase& owner, const cEdShot& params) {
    cEdCommand stored = testflow::Command(12);
    NewShot(stored.m_pShot);
    *stored.m_pShot = params;
    cCommand command;
    command.m_pEdCommand = &stored;
    CmdSword(owner, command);
    return PlayScene().m_Shots.back();
}

class ShotStage {
public:
    explicit ShotStage(std::int32_t level = 1, std::int32_t floorRow = -1)
        : fixture(testplay::OpenStage(40, 30, 1, 1, floorRow, level)) {
        Scene().m_ScrollX.m_dPos = 0;
        Scene().m_ScrollY.m_dPos = 0;
    }
    cPlayScene& Scene() { return fixture.Scene(); }
    // Sub-steps of the shot pass that are not a frame's first (no off-screen test).
    void Steps(std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k) {
            Scene().m_nSubStep = 2;
            Scene().StepShots();
        }
    }
    // A character of kind 1 whose sprite stands at the screen point.
    cChara& Owner(std::int32_t left = 300, std::int32_t top = 200) {
        cChara& owner = fixture.AddChara(testplay::CharaDef(), 5, 5);
        owner.m_bFaceRight = 0;
        owner.m_bExists = owner.m_bOnScreen = 1;
        PutOnScreen(owner, left, top);
        return owner;
    }
    testplay::PlayFixture fixture;
};

}  // namespace shottest
