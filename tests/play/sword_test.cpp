// Swords sub-step by sub-step against hand-computed values: how long their
// frames last, where each kind of frame puts them beside the owner, their
// owner leaving play, blocks, a type with no frames and a swing's one hit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "play/judge_support.h"
#include "play/removal.h"
#include "play/shot_support.h"
#include "support/files.h"
#include "support/trace_capture.h"

namespace {

using judgetest::BlockDef;
using shottest::ShotStage;

cSwordFrameData Frame(std::int32_t place, std::int32_t width, std::int32_t height, std::int32_t time = 1) {
    cSwordFrameData frame;
    frame.m_nPlace = place;
    frame.m_nWidth = width;
    frame.m_nHeight = height;
    frame.m_nTime = time;
    return frame;
}

// The sword parameters: layer 4, not the owner's, of the size.
cEdShot SwordParams(std::int8_t size = 1) {
    cEdShot p;
    p.m_nSteering = 0;
    p.m_bOwnerLayer = 0;
    p.m_nLayer = 4;
    p.m_nSize = size;
    return p;
}

// A stage whose sword-type list is the test's while it lives.
class SwordStage : public ShotStage {
public:
    explicit SwordStage(std::int32_t level = 1) : ShotStage(level), m_Saved(g_Database.m_SwordTypes) {}
    ~SwordStage() { g_Database.m_SwordTypes = m_Saved; }
    SwordStage(const SwordStage&) = delete;
    SwordStage& operator=(const SwordStage&) = delete;

    void Type(const cVector<cSwordFrameData>& frames) {
        cSwordTypeData type;
        type.m_Frames = frames;
        g_Database.m_SwordTypes = {type};
    }
    // The sword the sword command makes on its first run.
    static cShot& Swing(cCharaBase& owner, const cEdShot& params = SwordParams()) {
        return shottest::SwingSword(owner, params);
    }
    // The sub-step of the shot pass that removes the only sword.
    std::int32_t StepsToEnd(std::int32_t most) {
        for (std::int32_t k = 1; k <= most; ++k) {
            Steps(1);
            if (Scene().m_Shots.empty()) return k;
        }
        return 0;
    }

private:
    cVector<cSwordTypeData> m_Saved;
};

TEST(SwordSteps, AFrameLastsItsTimesSixTimesNPlusOneSubSteps) {
    struct Case {
        std::int32_t level;  // n sub-steps a frame
        std::vector<std::int32_t> times;
        std::int32_t removedAt;
    } cases[] = {
        {1, {1, 1}, 14},  // 7 + 7
        {3, {1, 1}, 38},  // 19 + 19
        {1, {0}, 1},
        {2, {0, 2, 0}, 1 + 25 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removedAt);
        SwordStage stage(c.level);
        cVector<cSwordFrameData> frames;
        for (const std::int32_t time : c.times) frames.push_back(Frame(0, 16, 8, time));
        stage.Type(frames);
        stage.Swing(stage.Owner());
        EXPECT_EQ(stage.StepsToEnd(200), c.removedAt);
    }
}

// The owner's sprite at screen (300, 200), 32 × 32, under a scroll of
// (10.5, 20.25): ox 300, oy 200, R 331, B 231. A frame of 15 × 9.
TEST(SwordSteps, EachKindOfFramePutsTheSwordBesideItsOwner) {
    struct Case {
        const char* what;
        std::int32_t place, ownerRight;
        std::int32_t stepX, stepY, mirrorX, mirrorY;
        std::int8_t size;
        double x, y;
        std::int32_t faceRight;
    } cases[] = {
        {"front, owner left", 0, 0, 0, 0, 0, 0, 1, 10.5 + 300 - 15, 20.25 + 200 + 16 - 4, 0},
        {"front, right, mirrored 8 back", 0, 1, 8, 0, 1, 0, 1, 10.5 + 332 - 8, 20.25 + 212, 1},
        {"front, left: mirrors unused", 0, 0, 8, 3, 1, 1, 1, 10.5 + 285 + 8, 20.25 + 212 + 3, 0},
        {"front, right, size 2", 0, 1, 8, 0, 1, 0, 2, 10.5 + 332 - 16, 20.25 + 216 - 9, 1},
        {"behind, owner left", 1, 0, 0, 0, 0, 0, 1, 10.5 + 332, 20.25 + 212, 1},
        {"behind, owner right", 1, 1, 0, 0, 0, 0, 1, 10.5 + 300 - 15, 20.25 + 212, 0},
        {"above", 2, 0, 0, 0, 0, 0, 1, 10.5 + 300 + 16 - 7, 20.25 + 200 - 9, 0},
        {"below, mirrored 2 up", 3, 1, 0, 2, 0, 1, 1, 10.5 + 309, 20.25 + 232 - 2, 1},
        {"another kind: only the steps", 7, 0, 5, 6, 0, 0, 1, 5, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwordStage stage;
        cSwordFrameData frame = Frame(c.place, 15, 9);
        frame.m_nStepX = c.stepX;
        frame.m_nStepY = c.stepY;
        frame.m_bMirrorStepX = c.mirrorX;
        frame.m_bMirrorStepY = c.mirrorY;
        stage.Type({frame});
        cChara& owner = stage.Owner();
        owner.m_bFaceRight = c.ownerRight;
        stage.Scene().m_ScrollX.m_dPos = 10.5;
        stage.Scene().m_ScrollY.m_dPos = 20.25;
        owner.m_dX += 10;
        owner.m_dY += 20;
        cShot& sword = stage.Swing(owner, SwordParams(c.size));
        stage.Steps(1);
        ASSERT_EQ(owner.m_rcScreen.left, 300);
        ASSERT_EQ(owner.m_rcScreen.bottom, 231);
        EXPECT_DOUBLE_EQ(sword.m_dX, c.x);
        EXPECT_DOUBLE_EQ(sword.m_dY, c.y);
        EXPECT_EQ(sword.m_bFaceRight, c.faceRight);
        EXPECT_EQ(sword.m_nWidth, 15 * c.size);
        EXPECT_EQ(sword.m_nDrawH, 9 * c.size);
        EXPECT_EQ(sword.m_nBaseDrawW, 15);
        EXPECT_DOUBLE_EQ(sword.m_rcAttack.left, static_cast<double>(static_cast<std::int32_t>(c.x)));
        EXPECT_DOUBLE_EQ(sword.m_rcAttack.bottom, static_cast<std::int32_t>(c.y) + 9.0 * c.size - 1);
    }
}

// The player's own rectangle is centred on the screen while the view
// scrolls; the sword goes by the plain one, which the step writes back.
TEST(SwordSteps, ThePlayersPlainRectangleIsTheOneUsed) {
    SwordStage stage;
    stage.Type({Frame(2, 16, 8)});
    cPlayer& hero = stage.fixture.Hero();
    hero.m_bExists = 1;
    cShot& sword = stage.Swing(hero);
    const RectI plain = hero.ScreenRect();
    hero.m_rcScreen.left = plain.left + 50;
    hero.m_rcScreen.right = plain.right + 50;
    stage.Steps(1);
    EXPECT_EQ(hero.m_rcScreen.left, plain.left);
    EXPECT_DOUBLE_EQ(sword.m_dX, plain.left + (plain.right - plain.left + 1) / 2 - 8);
}

// It turns with the owner, and goes the sub-step after its owner leaves play.
TEST(SwordSteps, ItFollowsItsOwnerAndGoesWhenTheOwnerHasGone) {
    testfiles::Traced trace;
    SwordStage stage;
    stage.Type({Frame(0, 16, 8, 5)});
    cChara& owner = stage.Owner();
    cShot& sword = stage.Swing(owner);
    stage.Steps(2);
    EXPECT_DOUBLE_EQ(sword.m_dX, 300 - 16);
    owner.m_bFaceRight = 1;
    owner.m_dX += 4;
    stage.Steps(1);
    EXPECT_DOUBLE_EQ(sword.m_dX, 304 + 32);
    EXPECT_EQ(sword.m_bFaceRight, 1);
    RemoveChara(g_CharaList, owner);
    ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
    stage.Steps(1);
    EXPECT_TRUE(stage.Scene().m_Shots.empty());
    EXPECT_EQ(trace.Count("shot- 0 owner\n"), 1u);
    // A sword that lives through its frames ends with "end".
    stage.Type({Frame(0, 16, 8, 0)});
    stage.Swing(stage.Owner());
    stage.Steps(1);
    EXPECT_EQ(trace.Count("shot- 1 end\n"), 1u);
}

// Block mode 1 goes through blocks; the others stop on a solid cell.
TEST(SwordSteps, ABlockStopsASwordUnlessItsModeIsOne) {
    for (const std::uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        SwordStage stage;
        stage.Type({Frame(0, 16, 8, 5)});
        cChara& owner = stage.Owner();
        const std::int32_t column = (owner.m_rcScreen.left - 16) / 32 - 10;
        const std::int32_t row = (owner.m_rcScreen.top + 12) / 32 - 10;
        judgetest::SetCell(column, row, BlockDef(1));
        cEdShot params = SwordParams();
        params.m_nBlockMode = mode;
        stage.Swing(owner, params);
        stage.Steps(1);
        EXPECT_EQ(stage.Scene().m_Shots.size(), mode == 1 ? 1u : 0u);
    }
}

// The command's checked access reports the missing frame 0 and asks the game
// to close; the sword then goes at its first step with one line of its own.
TEST(SwordSteps, ATypeWithoutFramesEndsAtTheFirstStep) {
    SwordStage stage;
    stage.Type({});
    const std::size_t before = testfiles::Read("Report_Game.txt").size();
    stage.Swing(stage.Owner());
    EXPECT_EQ(stage.fixture.Window().Count(WM_CLOSE), 1);
    ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
    EXPECT_EQ(stage.StepsToEnd(5), 1);
    const std::string log = testfiles::Read("Report_Game.txt").substr(before);
    EXPECT_NE(log.find("err V[0]"), std::string::npos);
    const std::string line = "sword type 0 has no frame 0";
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
}

// A sword whose frames all cover the enemy hurts it once in the swing, even
// with the enemy's invincibility over every sub-step.
TEST(SwordSteps, AnEnemyUnderTheWholeSwingIsHurtOnce) {
    SwordStage stage(2);
    stage.Type({Frame(0, 40, 40, 1), Frame(0, 48, 40, 1)});
    g_StageData.m_bOnScreenOnly = 0;
    cChara& owner = stage.Owner();
    cCharaData def = testplay::CharaDef(10);
    def.m_nLayer = 2;
    cChara& enemy = stage.fixture.AddChara(def, 0, 0);
    enemy.m_bExists = enemy.m_bOnScreen = 1;
    shottest::PutOnScreen(enemy, 300 - 36, 200);
    cEdShot params = SwordParams();
    params.m_nPower = 3;
    cShot& sword = stage.Swing(owner, params);
    sword.m_bExists = sword.m_bOnScreen = 1;
    std::int32_t steps = 0;
    while (!stage.Scene().m_Shots.empty() && steps < 100) {
        stage.Steps(1);
        stage.Scene().AttackJudge();
        enemy.m_nInvincible = 0;
        ++steps;
    }
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(enemy.m_nHP, 7);
}

}  // namespace
