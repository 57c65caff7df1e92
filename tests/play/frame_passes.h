// The passes of one sub-step as the frame of play runs them, for tests that
// drive the judgements in that order on the play fixture: the block
// characters move (at speeds the test gives), then the player with its death
// causes, then the other characters.
#pragma once

#include <string>

#include "play/judge_support.h"

namespace judgetest {

// A block character's pass, moved by (vx, vy) per sub-step through its own
// moves and block judgement.
inline void BlockCharaPass(cChara& x, double vx, double vy) {
    cPlayScene& scene = PlayScene();
    x.Act(0);
    x.m_dFriction = 0;
    x.m_dMoveX = vx;
    x.m_dMoveY = vy;
    x.MoveX();
    scene.BlockJudgeX(x);
    x.ApplyGravity();
    x.MoveY();
    scene.BlockJudgeY(x);
    x.DecayKnockX();
    x.DecayKnockY();
}

// The player's pass; the death cause ("1" to "9", "sp"), or "" when it lives.
inline std::string PlayerPass(cPlayer& player) {
    cPlayScene& scene = PlayScene();
    if (player.Act(0)) return "act";
    if (scene.BlockEffects(player) == 2) return "block";
    if (player.m_bRiding) scene.CarryPlayer(player);
    player.MoveX();
    scene.ScreenEdgeX(player);
    if (scene.BlockJudgeX(player) == 2) return "1";
    scene.ScreenEdgeX(player);
    player.ApplyGravity();
    if (player.MoveY() == 7) return "2";
    if (scene.ScreenEdgeY(player) == 2) return "3";
    if (scene.BlockJudgeY(player) == 2) return "4";
    if (scene.ScreenEdgeY(player) == 2) return "5";
    const auto squeezed = [&] {
        return (player.m_bEdgeL && player.m_bEdgeR) || (player.m_bEdgeU && player.m_bEdgeD);
    };
    const bool grace = player.m_nGrace != 0;
    if (squeezed() && !grace) return "sp";
    if (scene.SolidCharaJudge(player) == 2 && !grace) return "6";
    if ((player.m_bEdgeL || player.m_bEdgeR) && scene.BlockJudgeLR(player) == 2 && !grace) return "7";
    if ((player.m_bEdgeU || player.m_bEdgeD) && scene.BlockJudgeUD(player) == 2 && !grace) return "8";
    if (squeezed() && !grace) return "9";
    player.DecayKnockX();
    player.DecayKnockY();
    return "";
}

// Another character's pass: 2 when it is crushed or falls out (defeated),
// else 0.
inline std::int32_t CharaPass(cChara& chara) {
    cPlayScene& scene = PlayScene();
    if (chara.Act(0)) return 1;
    if (chara.m_bRiding) scene.CarryPlayer(chara);
    chara.MoveX();
    const std::int32_t b = scene.BlockJudgeX(chara);
    chara.ApplyGravity();
    const std::int32_t c = chara.MoveY();
    const std::int32_t d = scene.BlockJudgeY(chara);
    const std::int32_t e = scene.SolidCharaJudge(chara);
    scene.BlockJudgeLR(chara);
    scene.BlockJudgeUD(chara);
    const bool squeezed = (chara.m_bEdgeL && chara.m_bEdgeR) || (chara.m_bEdgeU && chara.m_bEdgeD);
    if (squeezed || c == 7 || b == 2 || d == 2 || e == 2) return 2;
    chara.DecayKnockX();
    chara.DecayKnockY();
    return 0;
}

}  // namespace judgetest
