// The application shell's global objects, made before the program entry runs.
#include "app/app_globals.h"

#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/ranking.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"

// A start value like the others here; InitGame refers to the window through g_hWnd instead.
void* g_hInstance = nullptr;
std::atomic<HWND> g_hWnd{nullptr};
std::atomic<std::int32_t> g_bEditorLink{0};
std::atomic<std::int32_t> g_bActive{0};
std::atomic<std::uint8_t> g_bPaintEnable{0};
host::Rect g_rcScreenClient;

// SendDialogRequest clears this before it sends and then polls it, so the code that serves the
// dialog must set g_bDialogChosen first and this flag last.
std::atomic<std::int32_t> g_bDialogDone{0};
std::atomic<std::int32_t> g_bDialogChosen{0};
std::atomic<std::int32_t> g_bNameEntryDone{0};
// g_strStageFileName and thStageLoad belong to the stage loader (data/stage/stage_file.h).

std::atomic<std::int32_t> g_bFrameLimit{0};
std::atomic<std::int32_t> g_bBltPresent{0};
// These four are start values only: InitGame overwrites them from System.ini and the decided
// screen mode before DDInit runs.
std::int32_t g_nShowFps = 0;
std::int32_t g_nVSync = 0;
std::int32_t g_bWindowed = 1;
std::int32_t g_nBitDepth = 32;

cWindowGroup g_WindowGroup;
cMainWindow g_MainWindow;
cThread thGame, thPause, thRanking;
// One element, the element 0 that cGameMain::UpdateInput polls.
cVector<cInput> g_Input(1);
cGameMain g_GameMain;
// Stored under g_PlaySceneLock after the scene is made and cleared under it before the delete;
// Frame loads it without the lock.
std::atomic<cPlayScene*> g_pPlayScene{nullptr};
std::mutex g_PlaySceneLock;
cReplayData g_Replay;
cReplayData g_PrevReplay;
cSaveData g_PlayData;
cSaveData g_StageStartData;
cSaveData g_PrevStageStartData;
cVector<cSaveSlot> g_SaveSlots(kSaveSlotCount);
cRanking g_Ranking;
cVector<SurfaceData> g_SceneSurfaces;
cVector<SurfaceDef> g_SceneSurfaceDefs;
