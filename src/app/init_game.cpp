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
#include "platform/base/log.h"
#include "platform/base/record.h"
#include "platform/display/color_table.h"
#include "platform/display/dd_init.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"

std::string g_strCommandLine;

// The steps the game loop needs; the data, display, fonts, input and sound
// steps come with their Parts.
bool InitGame(std::string_view commandLine, std::int32_t showCommand) {
    g_strCommandLine = commandLine;
    host::TraceF("InitGame %s", g_strCommandLine.c_str());
    // The host clock always has a resolution of one millisecond.
    crt::srand(host::Now());
    // Sound effects asked for by the game side go to the UI thread.
    g_pfnPlaySE = &PlaySE;
    g_nDataVersion = 217;
    g_bStripCR = 1;
    g_GameMain.m_nFrameRate = 60;
    g_GameMain.m_nFadeStep = 10;
    for (cInput& input : g_Input) input.SetRepeat(18, 6);
    // Until System.ini is read here, the game runs windowed at 32 bits.
    g_bWindowed = 1;
    g_nBitDepth = 32;
    host::ShowGameWindow(showCommand);
    g_MainWindow.Init(0, nullptr, &g_WindowGroup);
    g_hMainWnd = g_hWnd.load();
    if (!DDInit(g_hWnd, 640, 480, g_nBitDepth, g_bWindowed, 1, 60, g_nVSync != 0, &g_SurfaceTable,
                &g_SurfaceDefTable, 69)) {
        ErrLogF("DDInit失敗");
        return false;
    }
    ErrLogF("DDInit成功");
    if (lpDDPal) {
        if (!DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp")) {
            ErrLogF("DDLoadPaletteFromFile失敗");
            return false;
        }
        g_SavedPalette = g_ColorTable;
        if (!DDSetTransmit("bmp\\plt\\Palette.bmp")) {
            ErrLogF("DDSetTransmit失敗");
            return false;
        }
    }
    g_bBltPresent = 1;
    g_bFrameLimit = 1;
    static constexpr std::int32_t kStartSurfaces[] = {1};
    if (!DDLoadSurfaces(g_SurfaceTable, kStartSurfaces)) return false;
    for (cInput& input : g_Input) input.SetJoyButtons();
    if (!LoadKeyConfig("user_data\\KeyConfig.dat", &g_KeyConfig)) SetDefaultKeyConfig(&g_KeyConfig);
    WriteVideoReport();
    return true;
}

void UnInitGame() {
    DS_Release();
    g_Bgm.Release();
    g_GameMain.Release();
    for (cFont& font : g_FontTable) font.Release();
    for (SurfaceData& strip : g_DigitSurfaces) strip.lpSurface.reset();
    if (!g_bDDInit) return;
    if (g_bWindowed)
        DDReleaseWindow();
    else
        DDReleaseFullScreen();
    g_bDDInit = false;
}
