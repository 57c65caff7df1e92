#include "app/init_game.h"

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "host/clock.h"
#include "host/crt.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "platform/base/main_window.h"
#include "platform/base/record.h"

std::string g_strCommandLine;

// The steps the game loop needs; the data, display, fonts, input and sound
// steps come with their Parts.
bool InitGame(std::string_view commandLine, std::int32_t showCommand) {
    g_strCommandLine = commandLine;
    host::TraceF("InitGame %s", g_strCommandLine.c_str());
    // The host clock always has a resolution of one millisecond.
    crt::srand(host::Now());
    g_nDataVersion = 217;
    g_bStripCR = 1;
    g_GameMain.m_nFrameRate = 60;
    g_GameMain.m_nFadeStep = 10;
    for (cInput& input : g_Input) input.SetRepeat(18, 6);
    host::ShowGameWindow(showCommand);
    g_MainWindow.Init(0, nullptr, &g_WindowGroup);
    g_hMainWnd = g_hWnd.load();
    g_bBltPresent = 1;
    g_bFrameLimit = 1;
    for (cInput& input : g_Input) input.SetJoyButtons();
    if (!LoadKeyConfig("user_data\\KeyConfig.dat", &g_KeyConfig)) SetDefaultKeyConfig(&g_KeyConfig);
    return true;
}

void UnInitGame() { g_GameMain.Release(); }
