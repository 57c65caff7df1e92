// The world map scene's walking, its stage entries and its hand-over to play.
#include "app/world_map.h"

#include <algorithm>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/ranking.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "data/compare_code.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "data/system/system_menu.h"
#include "data/world_map/world_map_data.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"

std::int32_t g_nMapQuestionX = 0, g_nMapQuestionY = 260;
std::int32_t g_nMapRankingX = 367, g_nMapRankingY = 64;
std::int32_t g_bMapStageLoaded = 0;
std::int32_t g_nMapMarkerCount = 0;

namespace {

// The marker always stands here; the view is laid around it.
constexpr std::int32_t kMarkerX = 288, kMarkerY = 224;
constexpr std::int32_t kViewLeft = 9, kViewTop = 7;
constexpr std::int32_t kWall = 2;
constexpr std::int32_t kAccessory = 49;  // the cursors

const cWorldChipData& ChipAt(std::int32_t x, std::int32_t y) {
    return VecAt(g_WorldMapData.m_Chips, VecAt(g_WorldMapData.m_Cells, CellIndex(x, y)));
}

bool IsStage(const cWorldStageData* entry) { return entry != nullptr && entry->m_nKind == 0; }

void ShowStageFileError(const std::string& file) {
    ErrorBoxF("ステージファイル %s が読み込めません！", file.c_str());
}

}  // namespace

std::int32_t CellIndex(std::int32_t x, std::int32_t y) {
    const cWorldMapData& map = g_WorldMapData;
    x = std::clamp(x, 0, std::max(map.m_nWidth - 1, 0));
    y = std::clamp(y, 0, std::max(map.m_nHeight - 1, 0));
    return x + (y << map.m_nPitchShift);
}

cWorldMap::cWorldMap() : cScene(1) {
    m_nTriggerMask = 15;
    SetStates({static_cast<Handler>(&cWorldMap::Move), static_cast<Handler>(&cWorldMap::EnterStage)});
}

cWorldMap::~cWorldMap() {
    ReleaseSceneBitmaps(kWorldMapSurfaces);
    ReleaseSceneSurfaces();
}

const cWorldStageData* cWorldMap::ActiveEntry(const cWorldPointData* point) {
    if (point == nullptr) return nullptr;
    for (const cWorldStageData& entry : point->m_Stages) {
        if (entry.m_nNeedSwitch > 0 && VecAt(g_PlayData.m_Switches, entry.m_nNeedSwitch) == 0) continue;
        if (entry.m_nNeedVar != 0 &&
            !CompareByCode(entry.m_nNeedCompare, VecAt(g_PlayData.m_CommonVars, entry.m_nNeedVar), entry.m_nNeedValue))
            continue;
        if (g_PlayData.m_nBestSum < entry.m_nNeedTotal) continue;
        return &entry;
    }
    return nullptr;
}

bool cWorldMap::IsCleared(const cWorldStageData& entry) { return VecAt(g_PlayData.m_Switches, entry.m_nStageNo) != 0; }

bool cWorldMap::NeedsDecide(const cWorldStageData& entry) { return entry.m_bAlwaysOpen != 0 || IsCleared(entry); }

void cWorldMap::Init() {
    VecAt(g_SurfaceDefTable, 54).szFileName = g_WorldMapData.m_strBackPicture;
    BeginMenuScene(1, kWorldMapSurfaces);
    CursorLevel& level = *g_MenuCursor.m_pCurrent;
    level = {g_PlayData.m_nMapX, g_PlayData.m_nMapY, kMarkerX, kMarkerY};
    m_nDir = g_PlayData.m_nMapDir;
    TakeMarkerCell();
    m_Backup = level;
    if (MakeSceneSurface(272, 352, 1)) DrawRankingWindow();
    if (IsStage(m_pEntry)) {
        ShowStageInfo();
        m_InfoLevel = level;
    }
    // Back from a stage, the play is kept in its slot when the player asked for it.
    if (g_PlayData.m_bAutoSave && g_GameMain.m_nPrevMode == 4) {
        const std::int32_t slot = ChosenSlot(g_PlayData);
        if (slot >= 0) SaveSlotReported(g_PlayData, slot);
    }
    m_nStep = 0;
    TraceMarker();
}

void cWorldMap::TakeMarkerCell() {
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    m_pPoint = g_WorldMapData.FindEntryAt(level.nColumn, level.nRow);
    m_pEntry = ActiveEntry(m_pPoint);
    m_nViewX = level.nColumn - kViewLeft;
    m_nViewY = level.nRow - kViewTop;
}

void cWorldMap::TraceMarker() {
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    if (level.nColumn == m_nTracedX && level.nRow == m_nTracedY) return;
    m_nTracedX = level.nColumn;
    m_nTracedY = level.nRow;
    host::TraceF("map %d %d", m_nTracedX, m_nTracedY);
}

void cWorldMap::MoveStep(std::uint16_t direction) {
    CursorLevel& level = *g_MenuCursor.m_pCurrent;
    if (direction & (DIR_LEFT | DIR_RIGHT | DIR_UP | DIR_DOWN)) {
        g_PlayData.m_nPrevMapX = level.nColumn;
        g_PlayData.m_nPrevMapY = level.nRow;
        m_Backup = level;
    }
    // One direction a frame; the marker turns even where it cannot go.
    cWorldMapData& map = g_WorldMapData;
    if (direction & DIR_LEFT) {
        m_nDir = 2;
        if (level.nColumn - 1 >= 0) --level.nColumn;
    } else if (direction & DIR_RIGHT) {
        m_nDir = 3;
        if (level.nColumn + 1 < map.m_nWidth) ++level.nColumn;
    } else if (direction & DIR_UP) {
        m_nDir = 1;
        if (level.nRow - 1 >= 0) --level.nRow;
    } else if (direction & DIR_DOWN) {
        m_nDir = 0;
        if (level.nRow + 1 < map.m_nHeight) ++level.nRow;
    }
    const cWorldStageData* entry = ActiveEntry(map.FindEntryAt(level.nColumn, level.nRow));
    // A wall entry blocks even a free cell; without an entry the cell decides.
    const bool refused = entry != nullptr ? entry->m_nKind == kWall : ChipAt(level.nColumn, level.nRow).m_bBlocked != 0;
    if (refused) level = m_Backup;
    level.nX = kMarkerX;
    level.nY = kMarkerY;
    TakeMarkerCell();
}

std::int32_t cWorldMap::Move() {
    const cInput& input = VecAt(g_Input, 0);
    MoveStep(input.m_wDir);
    PlayCursorSe(input.m_wDir, 3, 0);
    TraceMarker();
    if (IsStage(m_pEntry)) {
        const CursorLevel& level = *g_MenuCursor.m_pCurrent;
        if (level.nColumn != m_InfoLevel.nColumn || level.nRow != m_InfoLevel.nRow) {
            ShowStageInfo();
            m_InfoLevel = level;
        }
        // An uncleared stage is asked for as soon as the marker stands on it.
        if (!NeedsDecide(*m_pEntry)) {
            Enter();
            return 1;
        }
        if (input.m_wButton & 1) {
            // A cleared stage that cannot be played again takes no decide,
            // and that frame draws nothing.
            if (m_pEntry->m_bReplayable || !IsCleared(*m_pEntry)) Enter();
            return 1;
        }
        RankingButtons(input.m_wButton);
    }
    if (input.m_wButton & 2) {
        PlaySE(4);
        g_PlayData.m_nMapX = g_MenuCursor.m_pCurrent->nColumn;
        g_PlayData.m_nMapY = g_MenuCursor.m_pCurrent->nRow;
        m_nStep = 0;
        m_nState = 3;
        g_GameMain.m_nNextMode = 2;
        return 1;
    }
    Draw(true);
    return 1;
}

void cWorldMap::RankingButtons(std::uint16_t buttons) {
    if (buttons & 4) {
        PlaySE(6);
        g_PlayData.m_bShowRanking = g_PlayData.m_bShowRanking ? 0 : 1;
        DrawRankingWindow();
    }
    if ((buttons & 8) && g_SystemData.CountEnabled(g_GameMain.m_nPlayKind) >= 2) {
        PlaySE(6);
        g_PlayData.MoveSelection(g_GameMain.m_nPlayKind, 1);
        DrawRankingWindow();
    }
}

void cWorldMap::Enter() {
    g_PlayData.m_nMapX = g_MenuCursor.m_pCurrent->nColumn;
    g_PlayData.m_nMapY = g_MenuCursor.m_pCurrent->nRow;
    g_MenuCursor.Push(0);
    m_nStep = 0;
    m_nState = 2;
}

std::int32_t cWorldMap::EnterStage() {
    if (m_nStep == 0) {
        PlaySE(1);
        g_bMapStageLoaded = LoadStageFile(m_pEntry->m_strStageFile, 1) ? 1 : 0;
        if (!g_bMapStageLoaded) ShowStageFileError(m_pEntry->m_strStageFile);
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nStep = 1;
    }
    if (m_nStep != 1) return 1;
    const cInput& input = VecAt(g_Input, 0);
    g_nMapQuestionX = GetMenuX(304, 10, 2, 1);
    g_MenuCursor.MoveGrid(input.m_wDir, g_nMapQuestionX, g_nMapQuestionY, 0, 16, 1, 2);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        if (g_MenuCursor.m_pCurrent->nRow == 0 && g_bMapStageLoaded) {
            g_PlayData.m_nMapDir = m_nDir;
            SetStageEntry();
            HandToStage();
        } else {
            Decline();
        }
        return 1;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        Decline();
        return 1;
    }
    RankingButtons(input.m_wButton);
    Draw(true);
    DrawMenu(g_sdBack, g_nMapQuestionX, g_nMapQuestionY, 10, 2, 1);
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 16, 16, kAccessory, 64, 0);
    return 1;
}

// A cleared or always-open stage leaves the marker where it is; an uncleared
// one sends it back to where it came from. Either way the question's level
// goes, so that declining again and again never grows the cursor's stack.
void cWorldMap::Decline() {
    const bool stay = NeedsDecide(*m_pEntry);
    g_MenuCursor.Pop(1);
    if (!stay) *g_MenuCursor.m_pCurrent = m_Backup;
    m_nStep = 0;
    m_nState = 1;
    TakeMarkerCell();
    TraceMarker();
}

void cWorldMap::HandToStage() {
    host::TraceF("enter %s", g_strStageFileName.c_str());
    m_nStep = 0;
    m_nState = 3;
    g_GameMain.m_nNextMode = 4;
}

// "That name" of the stage is the play data's stage name once the file is
// set: the key of the results and the rankings.
void cWorldMap::ShowStageInfo() {
    g_PlayData.SetStageFile(m_pEntry->m_strStageFile);
    m_nResult = g_PlayData.GetStageResult(g_PlayData.m_strStage);
    if (g_GameMain.m_bModeRanking) {
        LoadRanking(g_Ranking, g_GameMain.m_nPlayKind, g_PlayData.m_strStage);
        g_PlayData.MoveSelection(g_GameMain.m_nPlayKind, 0);
        DrawRankingWindow();
    }
}

void cWorldMap::SetStageEntry() {
    g_PlayData.SetStageFile(g_strStageFileName);
    g_PlayData.m_nStage = m_pEntry->m_nStageNo;
    g_PlayData.m_nPart = 1;
    if (g_SystemData.m_bCarryLives) {
        g_PlayData.m_nStartLives = VecAt(g_SystemData.m_UnlimitedLives, 0) != 0
                                       ? kUnlimitedLives
                                       : static_cast<std::int32_t>(std::int64_t{g_PlayData.m_nLives} + 1);
    } else {
        g_PlayData.m_nStartLives = VecAt(g_SystemData.m_StartLives, 0);
    }
    g_PlayData.m_pMapEntry = m_pEntry;
}

std::int32_t cWorldMap::FadeIn() {
    if (g_nBitCount == 8) DrawRankingWindow();
    Draw(g_PlayData.m_bGaveUp == 0);
    if (!FadeInStep() || m_bWaitingForClose) return 1;
    if (!IsStage(m_pEntry)) {
        m_nState = 1;
        return 1;
    }
    if (g_PlayData.m_bGaveUp) {
        m_nState = 1;
        // Given up: back to the cell before the stage, unless it was cleared.
        g_PlayData.m_bGaveUp = 0;
        if (!IsCleared(*m_pEntry)) {
            CursorLevel& level = *g_MenuCursor.m_pCurrent;
            level.nColumn = g_PlayData.m_nPrevMapX;
            level.nRow = g_PlayData.m_nPrevMapY;
            m_Backup = level;
            TakeMarkerCell();
            TraceMarker();
        }
        return 1;
    }
    if (IsCleared(*m_pEntry)) {
        m_nState = 1;
        return 1;
    }
    // The marker stands on a stage not yet finished (a continued play): it
    // is entered at once, without the question.
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    if (LoadStageFile(m_pEntry->m_strStageFile, 1)) {
        SetStageEntry();
        g_PlayData.m_nPrevMapX = level.nColumn;
        g_PlayData.m_nPrevMapY = level.nRow;
        HandToStage();
        return 1;
    }
    // The box once; then the map shows itself until the close arrives,
    // instead of asking again for a stage that does not load.
    ShowStageFileError(m_pEntry->m_strStageFile);
    PostCloseToMainWindow();
    m_bWaitingForClose = true;
    return 1;
}

std::int32_t cWorldMap::FadeOut() {
    Draw(true);
    return cScene::FadeOut();
}
