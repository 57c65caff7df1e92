// The frame of play: sub-steps in their order on hand-made stages, the
// player's death, the timers, life times, activity and the removals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "data/system/system_data.h"
#include "data/stage/stage_data.h"
#include "host/window/frame_seams.h"
#include "platform/base/timer.h"
#include "support/files.h"
#include "support/play_fixture.h"
#include "support/trace_capture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

using testfiles::Traced;

StageLayout Empty(std::int32_t level, double gravity = 0.4) {
    StageLayout layout;
    layout.grid = {"H..", "...", "..."};
    layout.level = level;
    layout.gravity = gravity;
    return layout;
}

// Frames of play until the player dies; 0 when it lives through them all.
std::int32_t FramesToDeath(PlayFixture& fixture, std::int32_t frames) {
    cPlayScene& scene = fixture.Scene();
    scene.m_nState = 2;
    for (std::int32_t frame = 1; frame <= frames; ++frame) {
        scene.PlayFrame();
        if (fixture.Hero().m_bDead) return frame;
    }
    return 0;
}

// The hero falls from its cell: its bottom (y 351) must reach the stage's
// end at 416, 65 pixels down, gravity added before each move. At n = 1 the
// speed 0.4 k reaches the limit 6 at sub-step 15: 42 + 6 + 6 + 6 + 6 = 66 px
// after 18 sub-steps, 60 after 17. At n = 10 (0.004 a sub-step²) 180
// sub-steps give 65.16, 179 give 64.44. Both are frame 18.
TEST(PlayFrame, AHeroOverAnEmptyMapDiesOnceByFallingOut) {
    for (const std::int32_t n : {1, 10}) {
        Traced trace;
        PlayFixture fixture(Empty(n));
        EXPECT_EQ(FramesToDeath(fixture, 40), 18) << "n = " << n;
        for (std::int32_t frame = 0; frame < 20; ++frame) fixture.Scene().PlayFrame();
        EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 8), 1) << "once";
        EXPECT_EQ(Traced::Count("player dies 2\n"), 1u);
        EXPECT_EQ(Traced::Count(" digest "), 17u + 20u) << "the frames whose sub-steps ran, not the 18th";
    }
}

TEST(PlayFrame, PlayTimeStopsAtItsLimit) {
    PlayFixture fixture;
    cPlayScene& scene = fixture.Scene();
    struct Case {
        std::int32_t frames, time;
    } cases[] = {{1, 1}, {60, 100}, {359999, 599998}, {360000, 599999}};
    for (const Case& c : cases) {
        scene.m_nFrames = c.frames - 1;
        scene.m_nPlayTime = 0;
        scene.PlayTimeStep();
        EXPECT_EQ(scene.m_nPlayTime, c.time) << c.frames;
    }
    scene.PlayTimeStep();
    EXPECT_EQ(scene.m_nFrames, 360000) << "the count stops with the time";
}

TEST(PlayFrame, ATimerOfTwoKillsAtCall120Once) {
    Traced trace;
    PlayFixture fixture(Empty(1, 0));
    cPlayScene& scene = fixture.Scene();
    scene.m_bTimerStopped = 0;
    scene.m_nTimer = 2;
    FrameCounter(0, 0);
    EXPECT_EQ(FramesToDeath(fixture, 300), 120);
    EXPECT_EQ(scene.m_nTimer, 0);
    for (std::int32_t frame = 0; frame < 130; ++frame) scene.PlayFrame();
    EXPECT_EQ(Traced::Count("player dies time\n"), 1u) << "a dead player's frame goes on";
    EXPECT_EQ(scene.m_nTimer, 0);
}

TEST(PlayFrame, LifeTimesCountSubSteps) {
    PlayFixture fixture(Empty(3, 0));
    cChara& brief = fixture.AddChara(testplay::CharaDef(), 1, 1);
    brief.m_nLife = 4;  // removed in the fifth sub-step: the second frame
    cChara& lasting = fixture.AddChara(testplay::CharaDef(), 2, 1);
    g_ItemList.emplace_back();
    g_ItemList.back().m_nLife = 1;
    fixture.Scene().m_nState = 2;
    fixture.Scene().PlayFrame();
    EXPECT_EQ(g_CharaList.size(), 2u);
    EXPECT_EQ(brief.m_nLife, 1);
    EXPECT_TRUE(g_ItemList.empty()) << "the item went below 0 in the second sub-step";
    fixture.Scene().PlayFrame();
    ASSERT_EQ(g_CharaList.size(), 1u);
    EXPECT_EQ(&g_CharaList.front(), &lasting) << "a life of 0 is no life time";
    EXPECT_EQ(fixture.Scene().m_LayerLists[1].size(), 2u) << "the hero and the lasting one";
}

// The screen moves right 40 pixels a sub-step; a character whose right edge
// lies between the scroll at the frame's start and after its first sub-step
// is on the screen in sub-step 1 and beyond the limit in sub-step 2, which
// does not look: it goes in the next frame's first sub-step.
TEST(PlayFrame, OffScreenRemovalOnlyInTheFirstSubStep) {
    StageLayout layout;
    layout.grid.assign(10, std::string(100, '.'));
    layout.grid[5][50] = 'H';
    layout.level = 2;
    layout.gravity = 0;
    PlayFixture fixture(layout);
    cPlayScene& scene = fixture.Scene();
    g_StageData.m_ScreenOut[0].Set(1, 0, 0, 0, 0, 0, 0, 0);
    scene.m_bRemoveCharas = 1;
    cScroll& x = scene.m_ScrollX;
    x.m_bAuto = 1;
    x.m_dSpeed = 40;
    x.m_dPos = 1000;
    x.m_bAtEdge = 0;
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 0, 5);
    chara.m_dX = 1000;
    chara.m_dRight = 1000 + chara.m_nWidth - 1;  // 1015: behind the screen after 40
    scene.m_nState = 2;
    scene.PlayFrame();
    EXPECT_EQ(g_CharaList.size(), 1u);
    scene.PlayFrame();
    EXPECT_TRUE(g_CharaList.empty());
    EXPECT_FALSE(fixture.Hero().m_bDead);
}

TEST(PlayFrame, AGroupActsTogetherThoughItsOffScreenMemberComesFirst) {
    StageLayout layout;
    layout.grid.assign(20, std::string(60, '.'));
    layout.grid[5][5] = 'H';
    PlayFixture fixture(layout);
    cCharaData grouped = testplay::CharaDef();
    grouped.m_bGroupOn = 1;
    grouped.m_nGroup = 7;
    cChara& far = fixture.AddChara(grouped, 55, 5);
    cChara& near = fixture.AddChara(grouped, 6, 5);
    cChara& alone = fixture.AddChara(testplay::CharaDef(), 56, 5);
    fixture.Scene().UpdateActive();
    EXPECT_EQ(near.m_bActing, 1);
    EXPECT_EQ(far.m_bActing, 1);
    EXPECT_EQ(far.m_bOnScreen, 0);
    EXPECT_EQ(alone.m_bActing, 0);
    EXPECT_EQ(fixture.Hero().m_bExists + fixture.Hero().m_bOnScreen, 2);
}

// A zero-HP check in the middle of the block characters' pass removes the
// one being stepped and the one after it; neither is touched again.
TEST(PlayFrame, AZeroHPCheckRemovesTheCurrentAndTheNextCharacter) {
    PlayFixture fixture(Empty(1, 0));
    cPlayScene& scene = fixture.Scene();
    cCharaData block = testplay::CharaDef();
    block.m_bBlockChara = 1;
    cChara& first = fixture.AddChara(block, 1, 0);
    cChara& second = fixture.AddChara(testplay::CharaDef(), 2, 0);
    cChara& third = fixture.AddChara(testplay::CharaDef(), 1, 1);
    first.m_nHP = 0;
    second.m_bVanish = 1;
    scene.m_bCheckHP = 1;
    scene.m_nState = 2;
    scene.PlayFrame();
    ASSERT_EQ(g_CharaList.size(), 1u);
    EXPECT_EQ(&g_CharaList.front(), &third);
    for (const cList<cCharaBase*>& layer : scene.m_LayerLists)
        for (const cCharaBase* c : layer) EXPECT_TRUE(c == &fixture.Hero() || c == &third);
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 8), 0) << "no character death is the player's";
}

// The key log: a recorded stage keeps its seed and one word a frame, the
// previous log is kept; played back, the log gives the input and its end
// sends the scene to itself again.
TEST(PlayFrame, TheKeyLogIsRecordedAndPlayedBack) {
    struct Restore {
        ~Restore() {
            g_SystemData.m_bReplay = 0;
            g_GameMain.m_nTitleEntry = 0;
            g_Replay = cReplayData();
            g_PrevReplay = cReplayData();
            g_RecordedStage.SetDefault();
            g_PrevRecordedStage.SetDefault();
        }
    } restore;
    PlayFixture fixture(Empty(1, 0));
    cPlayScene& scene = fixture.Scene();
    cInput& input = g_Input[0];
    g_Replay.AddFrame(7, 7);
    g_SystemData.m_bReplay = 1;
    scene.SetStage(0, 0);
    EXPECT_EQ(g_Replay.m_nSeed, scene.m_nSeed);
    EXPECT_EQ(g_PrevReplay.m_DirWords, (cVector<std::uint16_t>{7})) << "the previous stage's log";
    // Each log keeps the stage it was recorded on: another stage set up
    // makes this one the previous log's.
    const std::int32_t level = g_StageData.m_nHitLevel;
    EXPECT_EQ(g_RecordedStage.m_nHitLevel, level);
    g_StageData.m_nHitLevel = level + 1;
    scene.SetStage(0, 0);
    EXPECT_EQ(g_PrevRecordedStage.m_nHitLevel, level);
    EXPECT_EQ(g_RecordedStage.m_nHitLevel, level + 1);
    g_Replay.Clear();
    scene.m_nState = 2;
    const std::uint16_t words[][2] = {{4, 0}, {4, 0}, {8, 1}};
    for (const auto& [dir, button] : words) {
        input.m_wDir = dir;
        input.m_wButton = button;
        scene.PlayFrame();
    }
    EXPECT_EQ(g_Replay.m_DirWords, (cVector<std::uint16_t>{4, 8}));
    EXPECT_EQ(g_Replay.m_DirRuns, (cVector<std::int32_t>{2, 1}));

    const std::int32_t seed = g_Replay.m_nSeed;
    g_GameMain.m_nTitleEntry = 4;
    scene.m_nSeed = seed + 1;
    g_Replay.m_nDirIndex = 1;
    scene.SetStage(0, 0);
    EXPECT_EQ(scene.m_nSeed, seed) << "the log's seed, played from its start";
    scene.m_nState = 2;
    for (const auto& [dir, button] : words) {
        input.m_wDir = input.m_wButton = 0xFFFF;
        scene.PlayFrame();
        EXPECT_EQ(input.m_wDir, dir);
        EXPECT_EQ(input.m_wButton, button);
        EXPECT_EQ(scene.m_nState, 2);
    }
    EXPECT_EQ(g_Replay.m_DirRuns.size(), 2u) << "nothing recorded while playing back";
    g_GameMain.m_nNextMode = 0;
    scene.PlayFrame();
    EXPECT_EQ(scene.m_nState, 7) << "the log is used up";
    EXPECT_EQ(g_GameMain.m_nNextMode, 4);
    EXPECT_EQ(g_GameMain.m_nPrevMode, 4);
}

}  // namespace
