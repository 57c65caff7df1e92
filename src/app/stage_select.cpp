/*
 * Shows the challenge stages as a scrolling list, keeps the play data and rankings on the stage
 * under the cursor, and starts the chosen one. Init restores the list position and selects its
 * stage, FadeIn leads to state 1, where Select runs each frame, and state 2 is the fade-out to the
 * mode left in m_nNextMode. Draw renders the list to the scene surface, which is copied whole to
 * the back buffer, so Select redraws it on input instead of every frame.
 */
#include "app/stage_select.h"

#include <algorithm>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/ranking.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "data/data_path.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"

namespace {

constexpr std::int32_t kChallengePrefix = 37;  // "data\lvl7\c"
constexpr std::int32_t kStageKind = 1;         // "lvl7"
constexpr std::int32_t kAccessory = 49;
constexpr std::int32_t kLinesShown = 10;
constexpr std::int32_t kLine = 32;
constexpr std::int32_t kChallengeEntry = 2;  // of the title menu: the list's heading
constexpr std::int32_t kPlayKindChallenge = 1;

}  // namespace

std::string ChallengeStageName(std::int32_t n) {
    // At least two digits: 7 gives "07-1", 12 gives "12-1" and 100 keeps all three.
    return StrFormatText("%s%02d-1.%s", VecAt(g_DataPath, kChallengePrefix).c_str(), n,
                         VecAt(g_FileKind, kStageKind).c_str());
}

cStageSelect::cStageSelect() : cScene(3) {
    // 15 covers the button bits 1, 2, 4 and 8 that Select tests; with the default 3, holding
    // button 4 would flip the rankings every frame.
    m_nTriggerMask = 15;
    SetStates({static_cast<Handler>(&cStageSelect::Select)});
}

cStageSelect::~cStageSelect() {
    ReleaseSceneBitmaps(kStageSelectSurfaces);
    ReleaseSceneSurfaces();
}

std::int32_t cStageSelect::StageCount() const {
    return g_SystemData.m_bAllChallengeOpen ? g_SystemData.m_nChallengeStages : g_PlayData.m_nOpenStages;
}

void cStageSelect::Recount() {
    m_nStages = StageCount();
    // With 23 stages and the top at 20, 3 lines remain; a top past the end gives 0, not a negative
    // count.
    m_nListLines = std::clamp(m_nStages - m_nListTop, 0, kLinesShown);
}

void cStageSelect::SelectStage(std::int32_t n) {
    g_PlayData.SetStageFile(ChallengeStageName(n));
    // The stage must be set first, because the rankings are looked up by m_strStage.
    if (g_GameMain.m_bModeRanking) LoadRanking(g_Ranking, g_GameMain.m_nPlayKind, g_PlayData.m_strStage);
}

void cStageSelect::Init() {
    BeginMenuScene(2, kStageSelectSurfaces);
    // BeginMenuScene has just reset the cursor, so the row that Start saved can only be put back
    // after it.
    g_MenuCursor.m_pCurrent->nRow = g_GameMain.m_nListCursor;
    m_nListTop = g_GameMain.m_nListTop;
    Recount();
    // Rows count from 0 and stages from 1. This comes before Draw, which may show the rankings
    // loaded here.
    SelectStage(g_GameMain.m_nListCursor + 1);
    if (MakeSceneSurface(640, 480, 0)) Draw();
    m_nStep = 0;
}

void cStageSelect::Draw() {
    // The scene runs on after its surface could not be made, so there may be nothing to draw on.
    if (g_SceneSurfaces.empty()) return;
    SurfaceData& list = SceneSurface();
    cFont& large = g_FontTable[3];
    cFont& small = g_FontTable[1];
    DrawListWindow(list, kChallengeEntry);
    const std::int32_t best = g_PlayData.m_nBestSum;
    if (g_SystemData.m_bSelectTotal && best > 0) {
        const std::string total = StrFormatText("%s%d", VecAt(g_SystemData.m_Texts, 4).c_str(), best);
        small.Draw(list, 320 - 8 * StrCountChars(total), 88, total);
    }
    if (!g_PlayData.m_bShowRanking && g_SystemData.m_bSelectHighScores)
        large.DrawF(list, 32, 132, "         %s", VecAt(g_SystemData.m_Texts, 3).c_str());
    const std::string& label = VecAt(g_SystemData.m_Texts, 0);
    const std::int32_t labelChars = StrCountChars(label);
    Recount();
    for (std::int32_t i = 0; i < m_nListLines; ++i) {
        const std::int32_t y = 164 + kLine * i;
        const std::int32_t stage = m_nListTop + i;
        large.DrawF(list, 64, y, "%s%d", label.c_str(), stage + 1);
        const cSavePair& record = VecAt(g_PlayData.m_ChallengeRecords, stage);
        // The columns move with the label's length: a label of 2 characters puts the mark at x 192
        // and the best result at x 256.
        if (record.m_bCleared) DrawPictureOn(list, 32 * (labelChars + 4), y, 32, 32, kAccessory, 96, 0);
        if (g_SystemData.m_bSelectHighScores) large.DrawF(list, 32 * labelChars + 192, y, "%d", record.m_nBest);
    }
    if (g_PlayData.m_bShowRanking) DrawRanking(g_Ranking, list, 292, 108, g_PlayData.m_nRankTable, -1);
}

std::int32_t cStageSelect::FadeIn() {
    if (g_nBitCount == 8) Draw();
    if (!g_SceneSurfaces.empty()) DrawSceneSurface();
    if (FadeInStep()) m_nState = 1;
    return 1;
}

std::int32_t cStageSelect::Select() {
    const cInput& input = VecAt(g_Input, 0);
    Recount();
    g_MenuCursor.MoveList(input.m_wDir, 1, m_nListTop, 160, kLine, 32, m_nListLines, m_nStages, 1);
    PlayCursorSe(input.m_wDir, 3, 0);
    const std::int32_t line = g_MenuCursor.m_pCurrent->nRow;
    // The move above may have changed the row or the list top, so the stage, its rankings and the
    // surface follow before a button is looked at.
    if (input.m_wDir & (DIR_LEFT | DIR_RIGHT | DIR_UP | DIR_DOWN)) {
        SelectStage(line + 1);
        Draw();
    }
    if (input.m_wButton & 1) {
        Start();
        return 1;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        g_GameMain.m_nNextMode = 0;
        g_GameMain.m_nPrevMode = 3;
        m_nState = 2;
        return 1;
    }
    if (input.m_wButton & 4) {
        PlaySE(6);
        g_PlayData.m_bShowRanking = g_PlayData.m_bShowRanking ? 0 : 1;
        Draw();
    }
    // With fewer than two enabled entries there is no other one to move to, so the press does
    // nothing.
    if ((input.m_wButton & 8) && g_SystemData.CountEnabled(g_GameMain.m_nPlayKind) >= 2) {
        PlaySE(6);
        g_PlayData.MoveSelection(g_GameMain.m_nPlayKind, 1);
        Draw();
    }
    if (!g_SceneSurfaces.empty()) DrawSceneSurface();
    // The cursor goes straight onto the back buffer, over the fresh copy of the list, so that
    // moving it leaves no trace on the list surface.
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 32, 32, kAccessory, 0, 0);
    return 1;
}

void cStageSelect::Start() {
    const std::int32_t line = g_MenuCursor.m_pCurrent->nRow;
    const std::string name = ChallengeStageName(line + 1);
    // On failure m_nState is still 1, so the list stays open for another choice.
    if (!LoadStageFile(name, 1)) {
        PlaySE(3);
        ErrorBoxF("ステージファイル %s が読み込めません！", name.c_str());
        return;
    }
    PlaySE(1);
    // The load has put the name it used into g_strStageFileName; that name replaces the base name
    // set by SelectStage.
    g_PlayData.SetStageFile(g_strStageFileName);
    g_PlayData.m_nStage = line + 1;
    g_PlayData.m_nPart = 1;
    g_PlayData.SetLivesForPlayKind(kPlayKindChallenge, false);
    g_PlayData.m_bPartSequence = 1;
    // Init reads these two back, so a return to the list finds the same line at the same scroll
    // position.
    g_GameMain.m_nListCursor = line;
    g_GameMain.m_nListTop = m_nListTop;
    host::TraceF("enter %s", g_strStageFileName.c_str());
    g_GameMain.m_nNextMode = 4;
    g_GameMain.m_nPrevMode = 3;
    m_nState = 2;
}
