// The play scene as a scene: its states, its set-up when it starts, its
// fade-out, and the removal of objects from play.
#include "play/play_scene.h"

#include <utility>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/start_stage_file.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "host/clock.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/targets.h"

cPlayScene::cPlayScene() : cScene(4) {
    SetStates({static_cast<Handler>(&cPlayScene::StateStart), static_cast<Handler>(&cPlayScene::PlayFrame),
               static_cast<Handler>(&cPlayScene::StatePause), static_cast<Handler>(&cPlayScene::StateStageEnd),
               static_cast<Handler>(&cPlayScene::StateMissMenu), static_cast<Handler>(&cPlayScene::StateGameOver)});
    m_LayerLists.resize(kLayerCount);
    m_ShotLayers.resize(kLayerCount);
    m_StageVars.assign(kStageVarCount, 0);
    m_ActivationGroups.assign(kActivationGroups, 0);
    m_ColorFlash = cColorFlash{};
    // A stage that records no replay keeps this seed.
    m_nSeed = static_cast<std::int32_t>(host::Now());
    g_PlayData.m_nStageBgm = 0;
}

cPlayScene::~cPlayScene() {
    // The characters outlive the scene: no shot may stay in their lists.
    ClearShots();
    for (const std::int32_t index : kPlaySurfaces) VecAt(g_SurfaceTable, index).lpSurface.reset();
    DDReleaseSurfaceVec(g_SpecialSurfaces);
    DDReleaseSurfaceVec(g_SwordSurfaces);
    DDReleaseSurfaceVec(g_EffectSurfaces);
    DDReleaseSurfaceVec(g_PictureSurfaces);
    DDReleaseSurfaceList(g_PopupSurfaces);
}

std::int32_t cPlayScene::Run() {
    // A close asked for during a hold is asked again in every state until
    // the close path runs.
    if (m_bCloseRequest.load()) PostCloseToMainWindow();
    if (m_nState == -1) {
        try {
            Init();
        } catch (const char* text) {
            ErrLogAndClose(g_hWnd, "%s", text);
            m_bBroken = 1;
        }
        m_nState = 0;
    }
    if (m_nState != m_nTracedState) {
        host::TraceF("play state %d -> %d", m_nTracedState, m_nState);
        m_nTracedState = m_nState;
    }
    // A stage not set up whole never plays: the screen is cleared until the
    // close that its failure asked for.
    if (m_bBroken) {
        DDClear(g_sdBack, 16);
        return 1;
    }
    const Handler handler = VecAt(m_StateTable, m_nState);
    const std::int32_t result = handler ? (this->*handler)() : 0;
    if (m_nState != m_nTracedState) {
        host::TraceF("play state %d -> %d", m_nTracedState, m_nState);
        m_nTracedState = m_nState;
    }
    return result;
}

void cPlayScene::Init() {
    m_RankPlaces.assign(5, 0);
    m_RankValues.assign(5, 0);
    // The background layers: an image layer names its file, every other
    // loads nothing.
    for (std::int32_t i = 0; i < 8; ++i) {
        SurfaceDef& def = VecAt(g_SurfaceDefTable, 55 + i);
        const bool image = i < static_cast<std::int32_t>(g_StageData.m_Backgrounds.size()) &&
                           g_StageData.m_Backgrounds[static_cast<std::size_t>(i)].m_nFillKind == 0;
        if (!image) {
            def.szFileName.clear();
            continue;
        }
        def.szFileName = g_StageData.m_Backgrounds[static_cast<std::size_t>(i)].m_strImage;
        std::int32_t larger = 0;
        DDCheckBitmapSize(larger, def.szFileName, 640, 480);
        def.nMemoryKind = larger ? DD_MEMORY_SYSTEM : DD_MEMORY_DRIVER;
    }
    // A background layer without an image has no surface and loads nothing.
    cVector<std::int32_t> surfaces, backgrounds;
    for (const std::int32_t index : kPlaySurfaces) {
        const bool background = index >= 55 && index <= 62;
        if (background && VecAt(g_SurfaceDefTable, index).szFileName.empty()) {
            VecAt(g_SurfaceTable, index).lpSurface.reset();
            continue;
        }
        surfaces.push_back(index);
        if (background) backgrounds.push_back(index);
    }
    if (g_GameMain.m_nPrevMode != 4) {
        if (!DDLoadSurfaces(g_SurfaceTable, surfaces)) {
            PostCloseToMainWindow();
            m_bBroken = 1;
            return;
        }
        BuildShotSheets();
        LoadSpecialBitmaps();
        LoadSwordBitmaps();
        LoadEffectBitmaps();
        ResetPlay();
        LoseLife(g_PlayData);
    } else if (!DDLoadSurfaces(g_SurfaceTable, backgrounds)) {
        PostCloseToMainWindow();
        m_bBroken = 1;
        return;
    }
    SetStage(0, 1);
    g_MenuCursor.Reset();
    m_nStep = 0;
}

void cPlayScene::Draw() { DrawHeld(); }

std::int32_t cPlayScene::FadeOut() {
    DrawHeld();
    if (!FadeOutStep()) return 1;
    DDClear(g_sdBack, 16);
    if (m_bNextPartRead) {
        std::swap(g_StageData, g_NextPartStage);
        m_bNextPartRead = 0;
    }
    // A free play of a stage file starts it again.
    if (g_GameMain.m_nTitleEntry == 3 && !g_PlayData.m_bPartSequence) {
        const std::string name = g_strStageFileName;
        if (!StartStageFile(name, 0)) PostCloseToMainWindow();
    }
    g_GameMain.m_nMode = g_GameMain.m_nNextMode;
    g_GameMain.m_nPrevMode = 4;
    m_nState = -1;
    return 1;
}
