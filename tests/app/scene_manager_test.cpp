/*
 * Drives g_GameMain through SetMode() and Frame() on the virtual clock and checks when scenes are
 * made, switched and deleted. A scene defined here replaces the title, asks for another mode from
 * its state handler and counts its live objects, which shows the moment of deletion. The fixture
 * resets the shared g_GameMain before a test and releases its scenes afterwards.
 */
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/scene.h"
#include "host/clock.h"
#include "platform/base/log.h"
#include "support/main_window_probe.h"

namespace {

// A scene that leaves for a chosen mode as soon as it has faded in.
class LeavingScene : public cScene {
public:
    LeavingScene(std::int32_t mode, std::int32_t next, bool throwInInit)
        : cScene(mode), m_nNext(next), m_bThrow(throwInInit) {
        SetStates({static_cast<Handler>(&LeavingScene::Leave)});
        ++s_alive;
    }
    ~LeavingScene() override { --s_alive; }
    void Init() override {
        // This throws a const char*, not a std::exception, so it is caught by a handler for that
        // type or by catch (...).
        if (m_bThrow) throw "scene set-up failed 100%";
    }
    static int s_alive;

private:
    std::int32_t Leave() {
        g_GameMain.m_nNextMode = m_nNext;
        m_nState = 2;  // its fade-out
        return 1;
    }
    std::int32_t m_nNext;
    bool m_bThrow;
};
int LeavingScene::s_alive = 0;

class SceneManager : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetClockKind(host::ClockKind::Virtual);
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        // The assignment wipes what an earlier test left, so the frame rate and fade step have to
        // be set after it.
        g_GameMain = cGameMain{};
        g_GameMain.m_nFrameRate = 60;
        g_GameMain.m_nFadeStep = 10;
        g_bFrameLimit = 1;
    }
    void TearDown() override {
        g_GameMain.Release();
        host::SetClockKind(host::ClockKind::Real);
    }
};

// Runs frames until the condition holds; false after 100 frames.
template <class F>
bool FramesUntil(F condition) {
    // A frame runs before the condition is looked at, so even a condition that already holds costs
    // one frame. A Frame() result other than 1 gives up at once.
    for (int i = 0; i < 100; ++i) {
        if (g_GameMain.Frame() != 1) return false;
        if (condition()) return true;
    }
    return false;
}

TEST_F(SceneManager, AFadeOutHandsOverAndTheOldSceneGoesAtTheNextFrame) {
    g_GameMain.m_nMode = 0;
    g_GameMain.SetMode(0);
    ASSERT_NE(g_GameMain.m_pTitle, nullptr);
    // The title made by SetMode(0) is freed before its pointer is overwritten. The new scene then
    // belongs to g_GameMain, and the test must not delete it.
    delete g_GameMain.m_pTitle;
    auto* title = new LeavingScene(0, 1, false);
    g_GameMain.m_pTitle = title;

    // Ten fade steps of 10 degrees, then the scene leaves for mode 1.
    ASSERT_TRUE(FramesUntil([&] { return title->m_nState == 1; }));
    EXPECT_EQ(g_GameMain.m_nMode, 0);
    ASSERT_TRUE(FramesUntil([&] { return g_GameMain.m_nNextMode == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return g_GameMain.m_nMode == 1; }));
    EXPECT_EQ(g_GameMain.m_nPrevMode, 0);
    EXPECT_EQ(g_GameMain.m_pTitle, title) << "deleted only at the next frame";
    EXPECT_EQ(g_GameMain.m_pWorldMap, nullptr);

    ASSERT_EQ(g_GameMain.Frame(), 1);
    EXPECT_EQ(g_GameMain.m_pTitle, nullptr);
    EXPECT_NE(g_GameMain.m_pWorldMap, nullptr);
    EXPECT_EQ(LeavingScene::s_alive, 0);
}

TEST_F(SceneManager, SetModeKeepsOnlyTheModesScene) {
    // Nothing is released between the passes, so each SetMode() must also remove the scene of the
    // mode before it.
    for (std::int32_t mode = 0; mode <= 5; ++mode) {
        g_GameMain.SetMode(mode);
        for (std::int32_t other = 0; other <= 5; ++other)
            EXPECT_EQ(g_GameMain.SceneOf(other) != nullptr, other == mode) << mode << " " << other;
    }
    g_GameMain.SetMode(6);
    for (std::int32_t other = 0; other <= 5; ++other) EXPECT_EQ(g_GameMain.SceneOf(other), nullptr);
}

TEST_F(SceneManager, AThrowingInitIsLoggedClosesAndStillEntersStateZero) {
    MainWindowProbe window;
    g_hWnd = window.Handle();
    InitErrLog(1, "EC_Game.txt");
    LeavingScene scene(0, 0, true);
    scene.Run();
    EXPECT_EQ(scene.m_nState, 0) << "the fade-in runs after a failed set-up";
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    InitErrLog(0, "EC_Game.txt");
    // Cleared before the probe goes out of scope, so the global does not keep the handle of a
    // window that is gone.
    g_hWnd = nullptr;
}

TEST_F(SceneManager, InactiveGameRunsNoFrame) {
    g_bActive = 0;
    std::atomic<bool> done{false};
    cThread game;
    ASSERT_TRUE(game.Start(&GameLoop, nullptr));
    // The loop waits for activation; its quit ends it with no frame run.
    game.Exit();
    EXPECT_EQ(g_GameMain.SceneOf(0), nullptr);
    (void)done;
}

}  // namespace
