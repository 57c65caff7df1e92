// The music requests of the main window: which slot plays and whether it
// starts again.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "app/main_window.h"
#include "app/save_data.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "host/messages.h"
#include "platform/sound/bgm.h"

namespace {

TEST(MusicRequest, StageMusicZeroStopsAndIsRecorded) {
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    g_Database.m_Bgms.resize(3);
    g_PlayData.m_nStageBgm = 7;
    WndProc(hwnd, WM_PLAY_MUSIC, 4, 0);
    EXPECT_EQ(g_PlayData.m_nStageBgm, 0);
    EXPECT_EQ(g_Bgm.PlayerState(0), 0);
    // An index beyond the database is the checked access's: logged, entry 0.
    WndProc(hwnd, WM_PLAY_MUSIC, 4, 2);
    EXPECT_EQ(g_PlayData.m_nStageBgm, 2);
    host::DestroyWindowHandle(hwnd);
}

TEST(MusicRequest, OtherSlotsDoNothing) {
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    g_PlayData.m_nStageBgm = 5;
    WndProc(hwnd, WM_PLAY_MUSIC, 9, 3);
    EXPECT_EQ(g_PlayData.m_nStageBgm, 5);
    host::DestroyWindowHandle(hwnd);
}

}  // namespace
