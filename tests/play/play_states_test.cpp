// The states around play: the banner, the pause menus, game over, the
// fade-out's hand-over and the scene's start when it follows itself.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/input.h"
#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "host/window/input.h"
#include "platform/display/display_fixture.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

class StatesTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_bTestPlay = 0;
        g_bEditorLink = 0;
        g_GameMain = cGameMain{};
        host::ReleaseAllKeys();
    }
};

TEST_F(StatesTest, TheBannerShowsFor79FramesOf80) {
    for (const bool hidden : {false, true}) {
        PlayFixture fixture;
        cPlayScene& scene = fixture.Scene();
        g_StageData.m_bStartBanner = 1;
        g_bEditorLink = hidden ? 1 : 0;
        g_bTestPlay = hidden ? 1 : 0;
        scene.m_nState = 1;
        std::int32_t calls = 0;
        while (scene.m_nState == 1 && calls < 200) {
            scene.StateStart();
            ++calls;
        }
        EXPECT_EQ(calls, hidden ? 1 : 80) << "editor link and test play show none";
        EXPECT_EQ(scene.m_nCounter, 0);
        EXPECT_EQ(fixture.Hero().m_Anim.m_nSequence, 0);
    }
}

// {lines, row, key} → {state, step, release flag, requested mode, WM_CLOSE}.
TEST_F(StatesTest, ThePauseMenus) {
    struct Case {
        std::int32_t titleEntry, testPlay, row;
        std::uint16_t button;
        std::int32_t state, step, release, nextMode, closes;
    } cases[] = {
        {3, 0, 1, 1, 2, 5, 1, -1, 0},  // three lines: continue
        {3, 0, 0, 1, 7, 0, 0, 0, 0},   // quit to the title
        {3, 1, 0, 1, 7, 1, 0, -1, 1},  // quit a test play: the program closes
        {3, 0, 2, 2, 2, 5, 0, -1, 0},  // cancel keeps the saved step
        {0, 0, 1, 1, 2, 5, 0, -1, 0},  // two lines: continue
        {0, 0, 0, 1, 7, 0, 0, 0, 0},   // quit
        {0, 0, 1, 2, 2, 0, 1, -1, 0},  // cancel starts the saved state again
    };
    for (const Case& c : cases) {
        PlayFixture fixture;
        cPlayScene& scene = fixture.Scene();
        g_GameMain.m_nTitleEntry = c.titleEntry;
        g_GameMain.m_nNextMode = -1;
        g_bTestPlay = c.testPlay;
        scene.m_nSavedState = 2;
        scene.m_nSavedStep = 5;
        scene.m_nState = 3;
        scene.m_nStep = 0;
        scene.StatePause();  // step 0: the cursor on row 1
        EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1);
        g_MenuCursor.m_pCurrent->nRow = c.row;
        cInput& input = g_Input[0];
        input = cInput();
        input.m_wButton = c.button;
        fixture.Window().Clear();
        scene.StatePause();
        const auto row = [&] { return "row " + std::to_string(c.row) + " key " + std::to_string(c.button); };
        EXPECT_EQ(scene.m_nState, c.state) << row();
        EXPECT_EQ(scene.m_nStep, c.step) << row();
        EXPECT_EQ(scene.m_bWaitRelease, c.release) << row();
        EXPECT_EQ(g_GameMain.m_nNextMode, c.nextMode) << row();
        EXPECT_EQ(fixture.Window().Count(WM_CLOSE), c.closes) << row();
        EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, c.button == 1 ? 1 : 2), 1) << row();
    }
}

TEST_F(StatesTest, RetryFromThePauseMenuReadsTheStageAgain) {
    PlayFixture fixture;
    cPlayScene& scene = fixture.Scene();
    ASSERT_TRUE(g_StageData.Save("retry.lvl7_000"));
    g_strStageFileName = "retry.lvl7_000";
    g_GameMain.m_nTitleEntry = 3;
    scene.m_nSavedState = 2;
    scene.m_nState = 3;
    scene.m_nStep = 0;
    scene.StatePause();
    g_MenuCursor.m_pCurrent->nRow = 2;
    g_Input[0] = cInput();
    g_Input[0].m_wButton = 1;
    fixture.Hero().m_dX += 100;
    scene.StatePause();
    EXPECT_EQ(scene.m_nState, 1) << "the banner again, without a fade";
    EXPECT_EQ(scene.m_nStep, 0);
    EXPECT_EQ(scene.m_bWaitRelease, 1);
    EXPECT_EQ(scene.m_bBroken, 0);
    EXPECT_DOUBLE_EQ(fixture.Hero().m_dX, 320 + 8 + 0.5) << "the player set up again";

    // A reload that fails plays nothing more: every frame only clears.
    g_strStageFileName = "missing.lvl7_000";
    scene.m_nState = 3;
    scene.StatePause();
    g_MenuCursor.m_pCurrent->nRow = 2;
    g_Input[0] = cInput();
    g_Input[0].m_wButton = 1;
    scene.StatePause();
    EXPECT_EQ(scene.m_bBroken, 1);
    EXPECT_GE(fixture.Window().Count(WM_CLOSE), 1);
    scene.m_nState = 2;
    EXPECT_EQ(scene.Run(), 1);
    EXPECT_EQ(scene.m_nState, 2);
}

TEST_F(StatesTest, GameOver) {
    PlayFixture fixture;
    cPlayScene& scene = fixture.Scene();
    scene.m_nState = 6;
    g_Input[0] = cInput();
    scene.StateGameOver();
    EXPECT_EQ(scene.m_nState, 6);
    g_Input[0].m_wButton = 1;
    g_GameMain.m_nNextMode = -1;
    scene.StateGameOver();
    EXPECT_EQ(scene.m_nState, 7);
    EXPECT_EQ(g_GameMain.m_nNextMode, 0);
    scene.m_nState = 6;
    scene.m_nStep = 3;
    host::SetKeyHeld(host::VK_SPACE, true);
    scene.StateGameOver();
    EXPECT_EQ(scene.m_nState, 3);
    EXPECT_EQ(scene.m_nStep, 0);
    EXPECT_EQ(scene.m_nSavedState, 6);
}

class FadeTest : public display_test::DepthTest {
protected:
    void TearDown() override {
        g_GameMain = cGameMain{};
        display_test::DepthTest::TearDown();
    }
};

// At the end of the fade-out the requested mode takes over; a free play of
// a stage file starts that file again.
TEST_P(FadeTest, TheFadeOutHandsOver) {
    for (const std::int32_t titleEntry : {0, 3}) {
        PlayFixture fixture;
        cPlayScene& scene = fixture.Scene();
        g_GameMain.m_nMode = 4;
        g_GameMain.m_nNextMode = 1;
        g_GameMain.m_nFadeStep = 30;
        g_GameMain.m_nTitleEntry = titleEntry;
        g_strStageFileName = "gone.lvl7_000";
        scene.m_nState = 7;
        std::int32_t steps = 0;
        while (scene.m_nState == 7 && steps++ < 20) scene.FadeOut();
        EXPECT_EQ(scene.m_nState, -1);
        EXPECT_EQ(g_GameMain.m_nMode, 1);
        EXPECT_EQ(g_GameMain.m_nPrevMode, 4);
        EXPECT_EQ(fixture.Window().Count(WM_CLOSE), titleEntry == 3 ? 1 : 0) << "its file cannot start";
    }
}

// Following itself the scene loads only the background layers that have an
// image, and sets the stage up.
TEST_P(FadeTest, ASceneThatFollowsItselfLoadsTheBackgroundsOnly) {
    PlayFixture::BuildStage({});
    cBackgroundData image;
    image.m_strImage = "bmp\\sky.bmp";
    g_StageData.m_Backgrounds = {cBackgroundData(), image};
    g_StageData.m_Backgrounds[0].m_nFillKind = 1;
    testplay::MainWindowRecorder window;
    cPlayScene scene;
    g_pPlayScene.store(&scene);
    g_GameMain.m_nPrevMode = 4;
    VecAt(g_SurfaceTable, 2) = SurfaceData{};
    scene.Init();
    EXPECT_EQ(scene.m_bBroken, 0);
    EXPECT_EQ(VecAt(g_SurfaceDefTable, 55).szFileName, "");
    EXPECT_EQ(VecAt(g_SurfaceDefTable, 56).szFileName, "bmp\\sky.bmp");
    EXPECT_EQ(VecAt(g_SurfaceTable, 2).lpSurface, nullptr) << "the play surfaces stay as they were";
    EXPECT_EQ(Player.size(), 1u) << "set up";
    EXPECT_EQ(window.Count(WM_CLOSE), 0);
    // Entered from another scene it loads the play's surfaces, which are
    // not there: the close, and nothing plays.
    g_GameMain.m_nPrevMode = 0;
    cPlayScene second;
    g_pPlayScene.store(&second);
    second.Init();
    EXPECT_EQ(second.m_bBroken, 1);
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    g_pPlayScene.store(nullptr);
    g_CharaList.clear();
    Player.clear();
}

INSTANTIATE_TEST_SUITE_P(Depth, FadeTest, ::testing::Values(32));

}  // namespace
