// Holding the game: the wait loop on thPause, its end by time, by a new
// press, by WM_QUIT and by a close; the ranking loop's table key.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "data/system/system_data.h"
#include "host/clock.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "platform/base/log.h"
#include "platform/base/timer.h"
#include "support/files.h"
#include "support/paced_holds.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// Frames paced on the virtual clock, so that each tick of a loop is one
// frame of the key script.
class HoldTest : public ::testing::Test, protected testplay::PacedHolds {
protected:
    PlayFixture fixture;
};

TEST_F(HoldTest, ATimedHoldDrawsItsLength) {
    cPlayScene& scene = fixture.Scene();
    for (const std::int32_t length : {0, 1, 5}) {
        scene.m_WaitState.Set(0, 0, length, 0);
        scene.RunWaitLoop(false);
        EXPECT_EQ(scene.HoldFrames(), length);
        EXPECT_FALSE(thPause.IsRunning());
    }
    scene.m_WaitState.Set(0, 0, 3, 0);
    scene.m_WaitState.m_nDelay = 4;
    scene.RunWaitLoop(true);
    EXPECT_EQ(scene.HoldFrames(), 4 + 3) << "the delay first";
    EXPECT_EQ(scene.m_bHoldRunning.load(), 0);
}

TEST_F(HoldTest, TheFirstMessageWaitsTenFramesChainedOnesDoNot) {
    cWaitState wait;
    wait.Set(1, 1, 7, 0);
    EXPECT_EQ(wait.m_nDelay, 10);
    wait.Set(1, 1, 7, 1);
    EXPECT_EQ(wait.m_nDelay, 0);
    wait.Set(0, 1, 7, 0);
    EXPECT_EQ(wait.m_nDelay, 0);
    EXPECT_EQ(wait.m_nLength, 7);
}

// The decide key held into the hold does not end it; released and pressed
// again it does, and the play then waits for every button to be let go.
TEST_F(HoldTest, AKeyWaitEndsOnANewPressOnly) {
    cPlayScene& scene = fixture.Scene();
    Keys("1 Z\n20\n25 Z\n");
    scene.m_WaitState.Set(1, 1, 0, 0);
    scene.m_bWaitRelease = 0;
    fixture.Window().Clear();
    scene.RunWaitLoop(true);
    EXPECT_EQ(scene.HoldFrames(), 24) << "ended by the press of frame 25";
    EXPECT_EQ(scene.m_bWaitRelease, 1);
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 1), 1);
}

// A chained message waits no delay, so the press that ended the message
// before is still down when it starts: it must be let go and pressed again.
TEST_F(HoldTest, AChainedKeyWaitIgnoresTheKeyStillHeld) {
    cPlayScene& scene = fixture.Scene();
    Keys("1 Z\n6\n9 Z\n");
    host::SetKeyHeld('Z', true);
    scene.m_WaitState.Set(1, 1, 0, 1);
    fixture.Window().Clear();
    scene.RunWaitLoop(true);
    EXPECT_EQ(scene.HoldFrames(), 8) << "ended by the press of frame 9";
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 1), 1);
}

TEST_F(HoldTest, WMQuitEndsTheHold) {
    cPlayScene& scene = fixture.Scene();
    scene.m_WaitState.Set(0, 1, 0, 0);
    std::thread quit = WhenHolding([] { host::PostThreadMessage(thPause.m_dwThreadId.load(), WM_QUIT, 0, 0); });
    scene.RunWaitLoop(false);
    quit.join();
    EXPECT_FALSE(thPause.IsRunning());
    EXPECT_EQ(fixture.Window().Count(WM_CLOSE), 0);
}

// The close path, while the hold runs, only asks the scene to close; the
// hold ends at its next tick, the close is posted again, and no hold starts
// while it is asked for. On the real clock, active and inactive.
TEST_F(HoldTest, ACloseEndsAKeyWaitAndStartsNoOther) {
    host::SetClockKind(host::ClockKind::Real);
    for (const std::int32_t active : {1, 0}) {
        cPlayScene& scene = fixture.Scene();
        scene.m_bCloseRequest = 0;
        g_bActive = active;
        fixture.Window().Clear();
        scene.m_WaitState.Set(1, 1, 0, 0);
        HWND window = g_hWnd.load();
        std::thread close = WhenHolding([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            g_MainWindow.MsgProc(window, WM_CLOSE, 0, 0);
        });
        scene.RunWaitLoop(true);
        close.join();
        EXPECT_EQ(scene.m_bCloseRequest.load(), 1);
        EXPECT_FALSE(thPause.IsRunning());
        EXPECT_EQ(fixture.Window().Count(WM_CLOSE), 1) << "posted again when the hold ended";
        const std::int32_t frames = scene.HoldFrames();
        scene.m_WaitState.Set(0, 0, 100, 0);
        scene.RunWaitLoop(false);
        EXPECT_EQ(scene.HoldFrames(), frames) << "no hold while a close is asked for";
        // Every state asks for the close again until it comes.
        fixture.Window().Clear();
        scene.m_nState = 2;
        scene.Run();
        EXPECT_EQ(fixture.Window().Count(WM_CLOSE), 1);
    }
}

TEST_F(HoldTest, TheRankingLoopTurnsTablesOnlyWhenThereAreTwo) {
    cPlayScene& scene = fixture.Scene();
    scene.m_RankPlaces.assign(5, 0);
    g_GameMain.m_nPlayKind = 2;
    g_SystemData.m_RankingKinds.resize(3);
    for (const std::int32_t tables : {1, 2}) {
        cModeChoiceData& kind = g_SystemData.m_RankingKinds[2];
        kind.m_bEnabled = 1;
        kind.m_Choices.assign(5, 0);
        for (std::int32_t t = 0; t < tables; ++t) kind.m_Choices[static_cast<std::size_t>(t)] = 1;
        g_PlayData.m_nRankTable = 0;
        host::ReleaseAllKeys();
        g_Input[0] = cInput();
        Keys("1 V\n2\n3 V\n4\n5 Z\n");
        fixture.Window().Clear();
        scene.RankingLoop();
        EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 6), tables == 2 ? 2 : 0) << tables << " tables";
        EXPECT_EQ(g_PlayData.m_nRankTable, 0) << "twice round two tables, or never";
        EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 1), 1);
    }
}

// The close path's test of the hold and the scene's deletion, racing: the
// request never reaches a scene being deleted.
TEST(PlaySceneLock, ACloseRacingTheScenesDeletion) {
    InitLog("Report_Game.txt");
    g_GameMain = cGameMain{};
    std::atomic<bool> done{false};
    thPause.Start(
        [](void* flag) {
            while (!static_cast<std::atomic<bool>*>(flag)->load()) std::this_thread::yield();
            return 0u;
        },
        &done);
    HWND window = host::CreateWindowHandle(&WndProc);
    std::thread closer([&] {
        for (int i = 0; i < 1000; ++i) g_MainWindow.MsgProc(window, WM_CLOSE, 0, 0);
    });
    for (int i = 0; i < 1000; ++i) {
        g_GameMain.SetMode(4);
        g_GameMain.SetMode(0);
    }
    closer.join();
    done = true;
    thPause.Wait();
    g_GameMain.Release();
    EXPECT_EQ(g_pPlayScene.load(), nullptr);
    host::DestroyWindowHandle(window);
}

}  // namespace
