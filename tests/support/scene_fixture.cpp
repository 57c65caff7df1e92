/*
 * Builds the game's global state for one test, drives it frame by frame, and resets it afterwards.
 * SetUp puts the sample's files into the current folder, loads the project, creates a window
 * handle that carries the fixture as its user data, and then makes the display and the fonts. The
 * frame helpers call g_GameMain.Frame() on the calling thread; messages to the window reach Proc,
 * and Sounds, Music and Closes report from what it noted. The globals outlive the fixture object,
 * so what SetUp changes must be undone in TearDown, or the next test inherits it.
 */
#include "support/scene_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "app/ranking.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "app/title.h"
#include "app/world_map.h"
#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "data/project_read_context.h"
#include "data/read_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/clock.h"
#include "host/dialogs.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"
#include "support/files.h"
#include "support/screen.h"

namespace scenetest {

namespace fs = std::filesystem;

namespace {

const fs::path kSample = QUORVEL_SAMPLE_DIR;

void LinkOrCopy(const fs::path& from, const fs::path& to, bool copy) {
    std::error_code ec;
    // On a link this removes the link alone and leaves the sample's files, which lets CopyBitmaps
    // turn the linked bmp into a copy.
    fs::remove_all(to, ec);
    if (copy)
        fs::copy(from, to, fs::copy_options::recursive, ec);
    else
        fs::create_directory_symlink(from, to, ec);
    ASSERT_FALSE(ec) << to << ": " << ec.message();
}

void SetUpDisplay(int bits) {
    g_dFadeOutAngle = 90.0;
    g_dFadeInAngle = 0.0;
    ASSERT_EQ(testscreen::MakeScreen(bits, 0), 0);
    ASSERT_TRUE(DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp"));
    // PaletteColour reads this copy, so it is taken only once the palette has been loaded.
    g_SavedPalette = g_ColorTable;
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    if (bits == 8) {
        ASSERT_EQ(LoadColourScheme(0), 1);
    }
}

void SetUpFonts() {
    for (FontDef& def : g_FontDefTable) def.szFaceName = VecAt(g_FontFaces, g_SystemData.m_nFontFace);
    ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
    g_FontTable[1].m_bCentre = g_SystemData.m_bMenuFontCentred;
    g_FontTable[1].m_bGlyphs = g_SystemData.m_bMenuFontGlyphs;
    ASSERT_TRUE(CreateDigitSurfaces(g_DigitSurfaces.data(), g_DigitSurfaceDefs.data(), kFontCount,
                                    g_FontTable.data(), g_FontDefTable.data()));
}

void SetUpProject() {
    ASSERT_TRUE(g_Database.Load());
    BuildRuntimeTables();
    ASSERT_TRUE(g_SystemData.Load(VecAt(g_DataPath, 35)));
    InstallProjectReadContext(false);
    ASSERT_TRUE(g_WorldMapData.Load(VecAt(g_DataPath, 13)));
    ASSERT_TRUE(g_CommonPalette.Load(VecAt(g_DataPath, 7)));
    // The sound table's entries as start-up makes them, silent until a test
    // gives them buffers.
    g_SoundTable.clear();
    // Resizing without the clear would keep the entries an earlier test left. With 20 sounds in
    // the database the table gets 36 entries.
    g_SoundTable.resize(VecSize(g_Database.m_Sounds) + 16);
}

// The values a run of the game leaves behind in the scenes' module globals.
void ResetSceneGlobals() {
    g_nTitleMenuX = 192;
    g_nMapMarkerCount = 0;
    g_bMapStageLoaded = 0;
    VecAt(g_SurfaceDefTable, 54).szFileName = "bmp\\WorldBack.bmp";
}

}  // namespace

void SceneTest::SetUp() {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    host::SetClockKind(host::ClockKind::Virtual);
    setenv("QUORVEL_TRACE", "trace.txt", 1);
    host::ResetFrameSeams();
    host::ReleaseAllKeys();
    host::SetDialogAnswers({});

    LinkOrCopy(kSample / "default", "data", true);
    for (const char* shared : {"bmp", "wave", "bgm"}) LinkOrCopy(kSample / shared, shared, false);
    for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free", "user_data/kyl7"})
        fs::create_directories(folder);
    SetUpProject();
    // A failed ASSERT leaves only the helper it stands in, so SetUp has to ask after each stage.
    // This first check also catches a LinkOrCopy that failed above.
    if (HasFatalFailure()) return;

    m_hWindow = host::CreateWindowHandle(&Proc, this);
    g_hWnd = m_hWindow;
    g_hMainWnd = m_hWindow;
    g_pfnPlaySE = &PlaySE;

    SetUpDisplay(Bits());
    if (HasFatalFailure()) return;
    // The font face and the menu font's flags come from g_SystemData, so SetUpProject must have
    // run before this.
    SetUpFonts();
    if (HasFatalFailure()) return;

    ResetSceneGlobals();
    g_GameMain.Release();
    g_GameMain = cGameMain{};
    g_GameMain.m_nFrameRate = 60;
    g_GameMain.m_nFadeStep = 10;
    g_bFrameLimit = 1;
    g_bActive = 1;
    g_PlayData = cSaveData();
    g_OptionData = cOptionData();
    InitSaveSlots(kSaveSlotCount);
    g_MenuCursor.Reset();
    SetDefaultKeyConfig(&g_KeyConfig);
    VecAt(g_Input, 0) = cInput();
    VecAt(g_Input, 0).SetRepeat(18, 6);
    VecAt(g_Input, 0).SetJoyButtons();
}

void SceneTest::TearDown() {
    g_GameMain.Release();
    // Leaving the options starts the title music again: it goes with the test.
    g_Bgm.Release();
    DS_Release();
    ReleaseSceneSurfaces();
    for (cFont& font : g_FontTable) font = cFont{};
    for (SurfaceData& strip : g_DigitSurfaces) strip = SurfaceData{};
    for (SurfaceData& entry : g_SurfaceTable) entry = SurfaceData{};
    g_sdPrimary = g_sdBack = g_sdWork = SurfaceData{};
    lpDDPal.reset();
    g_nScreenMode = 1;
    ResetSceneGlobals();

    // The globals let go of the window before it is destroyed, so none of them is left holding a
    // dead handle.
    g_hWnd = nullptr;
    g_hMainWnd = nullptr;
    g_pfnPlaySE = nullptr;
    // GoogleTest calls TearDown even when SetUp stopped at a fatal failure, so the window may
    // never have been made.
    if (m_hWindow) host::DestroyWindowHandle(m_hWindow);
    m_hWindow = nullptr;
    g_StageData.SetDefault();
    g_StageData.m_bLoaded = 0;
    g_CommonPalette = cCommonPalette();
    g_WorldMapData.SetDefault();
    g_SystemData.SetDefault();
    g_Database.SetDefault();
    SetReadContext(nullptr);
    g_PlayData = cSaveData();
    g_OptionData = cOptionData();
    g_Replay.Clear();
    g_Ranking.Init();
    g_SoundTable.clear();
    host::ReleaseAllKeys();
    host::SetDialogAnswers({});
    unsetenv("QUORVEL_TRACE");
    host::ResetFrameSeams();
    host::SetClockKind(host::ClockKind::Real);
}

LRESULT SceneTest::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<SceneTest*>(host::GetWindowUserData(hwnd));
    if (self == nullptr) return 0;
    if (message == WM_CLOSE) {
        ++self->m_nCloses;
        return 0;
    }
    // Noted before it is served, so a request that the handler itself sends comes later in the
    // list. Messages outside the served range are noted as well.
    self->m_Requests.push_back({message, wParam, lParam});
    if (message >= WM_NAME_ENTRY && message <= WM_PLAY_MUSIC) return g_MainWindow.MsgProc(hwnd, message, wParam, lParam);
    return 0;
}

void SceneTest::Frames(int n) {
    // A failure ends this loop only; the caller runs on unless it checks HasFatalFailure.
    for (int i = 0; i < n; ++i) ASSERT_EQ(g_GameMain.Frame(), 1);
}

bool SceneTest::FramesUntil(const std::function<bool()>& condition, int max) {
    // The condition is tested after a frame, so one frame runs even if it already holds, and a max
    // of 0 gives false.
    for (int i = 0; i < max; ++i) {
        if (g_GameMain.Frame() != 1) return false;
        if (condition()) return true;
    }
    return false;
}

bool SceneTest::StartMode(std::int32_t mode) {
    g_GameMain.m_nMode = mode;
    return FramesUntil([mode] {
        const cScene* scene = g_GameMain.SceneOf(mode);
        // The mode is compared again because a frame may have switched to another one, and the
        // scene is tested for null before its state is read.
        return g_GameMain.m_nMode == mode && scene != nullptr && scene->m_nState == 1;
    });
}

void SceneTest::Hold(std::initializer_list<int> keys) {
    // Letting go first makes the list the whole set of held keys: Hold({a}) and then Hold({b})
    // leaves only b down.
    host::ReleaseAllKeys();
    for (const int key : keys) host::SetKeyHeld(key, true);
}

void SceneTest::Tap(int key, int after) {
    Hold({key});
    Frames(1);
    Hold({});
    // With after at 0 no frame runs with the key up, so a second tap of the same key would
    // continue the first press.
    Frames(after);
}

std::vector<int> SceneTest::Sounds() const {
    std::vector<int> sounds;
    for (const Request& r : m_Requests)
        if (r.message == WM_PLAY_SOUND) sounds.push_back(static_cast<int>(r.wParam));
    return sounds;
}

std::vector<int> SceneTest::Music() const {
    std::vector<int> music;
    for (const Request& r : m_Requests)
        if (r.message == WM_PLAY_MUSIC) music.push_back(static_cast<int>(r.wParam));
    return music;
}

int SceneTest::Closes() {
    // A posted WM_CLOSE is counted only when it is dispatched, so the queue is emptied first.
    // Other posted messages reach Proc here too and can lengthen the request list.
    MSG msg;
    while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::DispatchMessage(msg);
    return m_nCloses;
}

std::string SceneTest::Trace() { return testfiles::Read("trace.txt"); }
std::string SceneTest::Report() { return testfiles::Read("Report_Game.txt"); }

std::uint32_t SceneTest::PixelOf(SurfaceData& entry, int x, int y) {
    cSurfaceLock lock(entry);
    // A failed lock or a point outside the surface gives 0xFFFFFFFF, which no 8 or 16 bit pixel
    // can equal.
    if (!lock.IsLocked() || x < 0 || y < 0 || x >= lock.Width() || y >= lock.Height()) return 0xFFFFFFFF;
    switch (g_nBitCount) {
        case 8: return lock.Row<std::uint8_t>(y)[x];
        case 16: return lock.Row<std::uint16_t>(y)[x];
        default: return lock.Row<std::uint32_t>(y)[x];
    }
}

std::uint32_t SceneTest::Shown(int x, int y) {
    const std::vector<std::uint32_t> frame = host::PresentedFrame();
    // Rows are 640 pixels long, so (10, 2) is entry 2 * 640 + 10 = 1290. An index past the end, as
    // with an empty frame, gives 0xFFFFFFFF, which a masked colour cannot equal.
    const std::size_t at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
    return at < frame.size() ? frame[at] & 0xFFFFFF : 0xFFFFFFFF;
}

std::uint32_t SceneTest::PaletteColour(int index) {
    // At 32 bits the colour 0x102030 lies in the entry as red 0x30, green 0x20, blue 0x10, so red
    // and blue change places to give 0x102030 again.
    const host::PaletteEntry& e = ColorEntryAt(g_SavedPalette, index);
    // The table holds the pixel's bytes at 32 bits (blue first).
    if (g_nBitCount == 32) return std::uint32_t{e.blue} << 16 | std::uint32_t{e.green} << 8 | e.red;
    return std::uint32_t{e.red} << 16 | std::uint32_t{e.green} << 8 | e.blue;
}

void SceneTest::CopyBitmaps() { LinkOrCopy(kSample / "bmp", "bmp", true); }

}  // namespace scenetest
