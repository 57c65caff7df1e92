// The replay-save keys of play: F1 the current log, F2 the previous one.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "data/system/system_data.h"
#include "host/window/input.h"
#include "support/play_fixture.h"

namespace {

// {title entry, switch, F1, F2, current log, previous log} → {result, 0x404
// and its wParam, sound 1, sound 3}.
TEST(ReplayKeys, Table) {
    testplay::MainWindowRecorder window;
    struct Case {
        std::int32_t entry, replaySwitch, f1, f2, current, previous;
        std::int32_t result, saves, wParam, decide, error;
    } cases[] = {
        {0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0},  // F1: the current log
        {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0},  // F2: the previous one
        {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0},  // both: F1's
        {0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0},  // neither
        {4, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0},  // a playback saves nothing
        {0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0},  // the project keeps no replays
        {0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1},  // an empty log: the error sound
        {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        g_GameMain.m_nTitleEntry = c.entry;
        g_SystemData.m_bReplay = c.replaySwitch;
        g_Replay = cReplayData();
        g_PrevReplay = cReplayData();
        if (c.current) g_Replay.AddFrame(1, 0);
        if (c.previous) g_PrevReplay.AddFrame(2, 0);
        host::ReleaseAllKeys();
        g_SystemData.m_bReplay = 1;
        for (int i = 0; i < 60; ++i) CheckReplayKeys();  // the error sound's cool-down over
        g_SystemData.m_bReplay = c.replaySwitch;
        host::SetKeyHeld(host::VK_F1, c.f1 != 0);
        host::SetKeyHeld(host::VK_F2, c.f2 != 0);
        window.Clear();
        const std::string row = "case " + std::to_string(&c - cases);
        EXPECT_EQ(CheckReplayKeys(), c.result) << row;
        EXPECT_EQ(window.Count(WM_SAVE_REPLAY), c.saves) << row;
        EXPECT_EQ(window.Count(WM_SAVE_REPLAY, static_cast<WPARAM>(c.wParam)), c.saves) << row;
        EXPECT_EQ(window.Count(WM_PLAY_SOUND, 1), c.decide) << row;
        EXPECT_EQ(window.Count(WM_PLAY_SOUND, 3), c.error) << row;
    }
    host::ReleaseAllKeys();
    g_GameMain = cGameMain{};
    g_SystemData.SetDefault();
}

TEST(ReplayKeys, AnEmptyLogsErrorSoundsOnceIn60Calls) {
    testplay::MainWindowRecorder window;
    g_SystemData.m_bReplay = 1;
    g_Replay = cReplayData();
    for (int i = 0; i < 60; ++i) CheckReplayKeys();
    host::SetKeyHeld(host::VK_F1, true);
    for (int i = 0; i < 121; ++i) EXPECT_EQ(CheckReplayKeys(), 0);
    EXPECT_EQ(window.Count(WM_PLAY_SOUND, 3), 3) << "calls 1, 61 and 121";
    host::ReleaseAllKeys();
    g_SystemData.SetDefault();
}

}  // namespace
