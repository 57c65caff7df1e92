/*
 * Brings the game up step by step and takes it down again. InitGame loads the project data first,
 * because the settings, screen mode, window title, fonts and sounds are derived from it; then come
 * the display, the key and option files, the sound and the last project files. A start file, if
 * there is one, is opened at the end and sets g_GameMain so that the first frame builds the play
 * scene instead of the title. UnInitGame releases sound and scenes before the fonts, surfaces and
 * display.
 */
#include "app/init_game.h"

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "app/start_stage_file.h"
#include "app/save_data.h"
#include "app/screen_mode.h"
#include "app/system_ini.h"
#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "data/project_read_context.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/clock.h"
#include "host/crt.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/path.h"
#include "platform/base/record.h"
#include "platform/display/color_table.h"
#include "platform/display/dd_init.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"
#include "platform/window/hook.h"

std::string g_strCommandLine;
std::int32_t g_bTestPlay = 0;
cVector<SoundDef> g_SoundDefs;

namespace {

// Parents stand before their subfolders, since the folders are created in this order and a
// subfolder needs its parent to exist.
constexpr const char* kWorkingFolders[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\kyl7", "data",
    "data\\database", "data\\lvl7", "data\\lvl7\\old_ver", "data\\work", "data\\hue7", "bmp", "bmp\\back",
    "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave",
    "bgm",
};

// A project file that cannot be read ends start-up with its message.
template <class Record>
bool LoadProjectFile(Record& record, std::int32_t pathIndex) {
    // The index picks the path from g_DataPath. On failure the close is only posted, so the caller
    // must still stop start-up by returning false itself.
    const std::string& path = VecAt(g_DataPath, pathIndex);
    if (record.Load(path)) return true;
    ErrorBoxF("%s のロードに失敗！", path.c_str());
    host::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
    return false;
}

// Definitions 0 to 16 are the system sounds; 16 + k is database sound k.
void BuildSoundTables() {
    // Element 0 of the database sounds is not used, so index 16 stays a system sound. With 10
    // database elements the count is 26: definitions 0 to 16 are system sounds and elements 1 to 9
    // fill 17 to 25. With none the count is 16, and the test against count stops the first loop at
    // 15.
    const std::int32_t count = VecSize(g_Database.m_Sounds) + 16;
    g_SoundTable.clear();
    g_SoundTable.resize(static_cast<std::size_t>(count));
    g_SoundDefs.assign(static_cast<std::size_t>(count), SoundDef{});
    for (std::int32_t i = 0; i <= 16 && i < count; ++i) VecAt(g_SoundDefs, i).szFileName = VecAt(g_SystemData.m_SoundFiles, i);
    for (std::int32_t k = 1; 16 + k < count; ++k)
        VecAt(g_SoundDefs, 16 + k).szFileName = VecAt(g_Database.m_Sounds, k).m_strFile;
    for (SoundDef& def : g_SoundDefs) {
        def.nBufferCount = 1;
        def.nVolume = 0;
        def.nExtra = 1;
    }
}

bool CreateGameFonts() {
    // The face name must be in every definition before CreateFonts reads them, and the digit
    // strips come last because they are made from the finished fonts.
    for (FontDef& def : g_FontDefTable) def.szFaceName = VecAt(g_FontFaces, g_SystemData.m_nFontFace);
    if (!CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount)) return false;
    g_FontTable[1].m_bCentre = g_SystemData.m_bMenuFontCentred;
    g_FontTable[1].m_bGlyphs = g_SystemData.m_bMenuFontGlyphs;
    return CreateDigitSurfaces(g_DigitSurfaces.data(), g_DigitSurfaceDefs.data(), kFontCount, g_FontTable.data(),
                               g_FontDefTable.data());
}

// The start file of System.ini or the command line: its newest numbered
// variant is test-played at once instead of the title.
void StartFreeStage() {
    // A reference, so the resolved name, or the cleared one after a failure, is what g_SystemIni
    // holds afterwards.
    std::string& stage = g_SystemIni.strFreeStage;
    if (stage.empty()) return;
    std::string latest;
    // When no numbered variant is found, the name stays as it was given and is tested for
    // existence itself.
    if (FindLatestNumberedFile(latest, stage, "lvl7")) stage = latest;
    if (!host::PathExists(stage)) {
        ErrorBoxF("「%s」の読み込みに失敗しました！", stage.c_str());
        stage.clear();
        return;
    }
    g_bTestPlay = 1;
    // The mode is changed only after this succeeds. An empty or missing start file leaves m_nMode
    // at 0, the title, while a stage that fails to start closes the program.
    if (!StartStageFile(stage, 1)) {
        host::PostMessage(g_hMainWnd, WM_CLOSE, 0, 0);
        return;
    }
    g_PlayData.m_bPartSequence = 0;
    g_GameMain.m_nPlayKind = 2;
    g_GameMain.m_bModeRanking = 1;
    g_GameMain.m_nTitleEntry = 3;
    // Only the number is set here; the play scene itself is made by SetMode in the first frame.
    g_GameMain.m_nMode = 4;
    g_GameMain.m_nPrevMode = 0;
}

}  // namespace

// Gives false at the first step that fails and undoes nothing itself; what was made up to then is
// left for UnInitGame.
bool InitGame(std::string_view commandLine, std::int32_t showCommand) {
    g_strCommandLine = commandLine;
    host::TraceF("InitGame %s", g_strCommandLine.c_str());
    // The host clock always has a resolution of one millisecond.
    crt::srand(host::Now());
    g_pfnPlaySE = &PlaySE;
    g_nDataVersion = 217;
    g_bStripCR = 1;
    if (!CreateDefaultData(g_hWnd)) {
        host::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        return false;
    }
    for (const char* folder : kWorkingFolders) host::CreateDirectory(folder);
    if (!g_Database.Load()) return false;
    // Needs the loaded database, so it cannot move above the load.
    BuildRuntimeTables();
    if (!LoadProjectFile(g_SystemData, 35)) return false;
    // From here on every definition and stage is read against this project.
    InstallProjectReadContext(g_bEditorLink.load() != 0);

    SetSystemIniDefault(&g_SystemIni, g_SystemData.m_IniKeys);
    if (!LoadSystemIni("System.ini", &g_SystemIni, g_SystemData.m_IniKeys)) {
        ErrorBoxF("System.ini の読み込みに失敗しました！");
        // Set a second time so that nothing a failed load may have stored remains in the settings.
        SetSystemIniDefault(&g_SystemIni, g_SystemData.m_IniKeys);
    }
    // After the load, so that the command line wins over the start file named in System.ini.
    if (!commandLine.empty()) g_SystemIni.strFreeStage = commandLine;
    g_GameMain.m_nFrameRate = 60;
    g_GameMain.m_nFadeStep = 10;
    // With these values cInput::Repeat lets a held direction through on the frame it is pressed,
    // then 18, 24, 30 and so on frames later.
    for (cInput& input : g_Input) input.SetRepeat(18, 6);

    const ScreenMode mode = DecideScreenMode(g_SystemIni, g_SystemData.m_nColorMode != 0, kDesktopBitCount,
                                             GetOSName(nullptr));
    // The decided mode is written back, so g_SystemIni tells what is in use and not what was asked
    // for.
    g_SystemIni.nBpp = mode.nBits;
    g_SystemIni.nVSync = mode.nVSync;
    g_bWindowed = mode.bWindowed ? 1 : 0;
    g_nBitDepth = mode.nBits;
    g_nVSync = mode.nVSync;
    g_nShowFps = g_SystemIni.nShowFps;
    if (!mode.bAccepted) {
        ErrorBoxF("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
        return false;
    }
    // The caller's show value counts only in a window; full screen uses a fixed one.
    host::ShowGameWindow(g_bWindowed ? showCommand : 3);

    g_MainWindow.Init(0, nullptr, &g_WindowGroup);
    // Must be set before DS_Init and StartFreeStage, which use this handle and not g_hWnd.
    g_hMainWnd = g_hWnd.load();
    host::SetGameWindowTitle(g_SystemData.m_strTitle);
    if (!DDInit(g_hWnd, 640, 480, g_nBitDepth, g_bWindowed, 1, 60, g_nVSync != 0, &g_SurfaceTable,
                &g_SurfaceDefTable, 69)) {
        ErrLogF("DDInit失敗");
        return false;
    }
    ErrLogF("DDInit成功");
    // Without a palette object, the palette and its transparent colour need no setting up.
    if (lpDDPal) {
        if (!DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp")) {
            ErrLogF("DDLoadPaletteFromFile失敗");
            return false;
        }
        // AnimatePalette turns the entries of this copy, so g_ColorTable is not changed by the
        // animation.
        g_SavedPalette = g_ColorTable;
        if (g_SystemData.m_nColorMode == 0) {
            if (!DDSetTransmit("bmp\\plt\\Palette.bmp")) {
                ErrLogF("DDSetTransmit失敗");
                return false;
            }
        } else {
            DDSetTransmitRGB(g_SystemData.m_TransparentRGB[0], g_SystemData.m_TransparentRGB[1],
                             g_SystemData.m_TransparentRGB[2]);
        }
    }
    // The presenter shows every frame at once: there is no monitor frequency
    // below the frame rate to fall back from.
    g_bBltPresent = (g_bWindowed || g_nVSync == 0) ? 1 : 0;
    // From here on Frame waits for its pace before each frame.
    g_bFrameLimit = 1;
    static constexpr std::int32_t kStartSurfaces[] = {1};
    if (!DDLoadSurfaces(g_SurfaceTable, kStartSurfaces)) return false;
    if (!CreateGameFonts()) return false;
    for (cInput& input : g_Input) input.SetJoyButtons();
    // A missing file gives the default keys. A short file counts as loaded, which is why the check
    // below runs in both cases.
    if (!LoadKeyConfig("user_data\\KeyConfig.dat", &g_KeyConfig)) SetDefaultKeyConfig(&g_KeyConfig);
    ValidateKeyConfig(&g_KeyConfig);
    // The record is replaced as a whole after a failed load, so no partly read options are left.
    if (!g_OptionData.Load("user_data\\Option.dat")) g_OptionData = cOptionData{};
    g_OptionData.Validate();
    if (g_nBitDepth == 8 && !LoadColourScheme(g_OptionData.m_nColorScheme)) return false;
    if (g_OptionData.m_bMusic) g_Bgm.Init(1, g_BgmOggFiles, g_BgmMidiFiles, 5);
    // Needs the sound names of both the system data and the database, and must come before
    // DS_LoadSounds, which is handed both tables.
    BuildSoundTables();
    if (!DS_Init(g_hMainWnd, 22050, 8, 1)) {
        ErrLogF("DS_Init失敗！");
        return false;
    }
    // The volume comes from the options, so they have to be loaded and validated by now.
    DS_LoadSounds(g_SoundTable, g_SoundDefs, OptionVolumeToDecibels(g_OptionData.m_nVolume));
    if (!LoadProjectFile(g_WorldMapData, 13)) return false;
    // Read in place: its templates are looked up in the list as it stands.
    if (!LoadProjectFile(g_CommonPalette, 7)) return false;
    StartFreeStage();
    // The wait for the stage loader serves messages: a close served there has
    // stopped the threads and destroyed the window, and nothing may start now.
    if (g_bClosing.load()) {
        Log("The program was closed while it started");
        return false;
    }
    WriteVideoReport();
    return true;
}

// The order matters: scenes are deleted while the fonts, surfaces and display they may use still
// exist, and the digit surfaces are dropped before the display is released.
void UnInitGame() {
    DS_Release();
    g_Bgm.Release();
    g_GameMain.Release();
    for (cFont& font : g_FontTable) font.Release();
    for (SurfaceData& strip : g_DigitSurfaces) strip.lpSurface.reset();
    if (g_bDDInit) {
        if (g_bWindowed)
            DDReleaseWindow();
        else
            DDReleaseFullScreen();
        // Cleared so that a second call does not release the display again; a start that failed
        // before the display was up skips the block the same way.
        g_bDDInit = false;
    }
    UnhookKeyboard();
}
