// The ends of a stage: the counters reset when play starts, the loss of a
// life, the totals and extra lives of a stage end, the ranking places, the
// stage-clear wait with its ranking entry, and the mode that follows.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_globals.h"
#include "app/dialog_request.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "app/ranking.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "platform/base/path.h"
#include "platform/base/strings.h"
#include "platform/base/wrap.h"
#include "platform/display/effects.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
// The stage-clear wait ends when its counter reaches this; with the picture
// it grows by 4 a frame and reveals the picture while below 96.
constexpr std::int32_t kClearWaitEnd = 200;
constexpr std::int32_t kRevealEnd = 96;
// At most this many lives, and extra lives counted at one stage end.
constexpr std::int32_t kMaxLives = 99;
constexpr std::int32_t kExtraLifeFrames = 30;

bool EntersByF3(std::int32_t mode) { return mode == 0 || mode == 1; }
bool AsksForName(std::int32_t mode) { return mode == 0 || mode == 2; }

// A replay that holds the play data at its start plays with the lives it was
// recorded with: a retry had lost one more than a fresh start.
bool KeepsLoadedLives() { return g_GameMain.m_nTitleEntry == 4 && g_Replay.m_bPlayDataRead; }

}  // namespace

void cPlayScene::ResetPlay() {
    cSaveData& play = g_PlayData;
    if (!KeepsLoadedLives()) play.m_nLives = play.m_nStartLives;
    play.m_nStageScore = 0;
    play.ClearCounters();
    m_ScrollX.m_dPos = 0;
    m_ScrollY.m_dPos = 0;
    m_nStep = 0;
    m_nCounter = 0;
    m_bWaitRelease = 0;
    m_nTimer = 0;
    m_bRankEntered = 0;
    m_Popups.clear();
    if (g_GameMain.m_nTitleEntry != 4) {
        for (cReplayData* log : {&g_Replay, &g_PrevReplay}) {
            log->Clear();
            log->m_nSeed = 0;
        }
    }
    if (g_bTestPlay) play.m_nPart = 1;
    if (g_GameMain.m_bModeRanking) LoadRanking(g_Ranking, g_GameMain.m_nPlayKind, play.m_strStage);
}

bool cPlayScene::LoseLife(cSaveData& play) {
    if (g_bTestPlay || play.m_nLives == kUnlimitedLives || KeepsLoadedLives()) return true;
    if (play.m_nLives <= 0) return false;
    --play.m_nLives;
    return true;
}

void cPlayScene::AddTotals() {
    cSaveData& play = g_PlayData;
    const cPlayer& hero = VecAt(Player, P1);
    const std::int32_t old = play.m_nTotalScore;
    play.m_nTotalScore = Add32(play.m_nTotalScore, play.m_nStageScore);
    if (!m_bTimerStopped) play.m_nTimeTotal = Add32(play.m_nTimeTotal, m_nTimer);
    play.m_nPlayTimeTotal = Add32(play.m_nPlayTimeTotal, m_nPlayTime);
    play.m_nHPTotal = Add32(play.m_nHPTotal, hero.m_nHP);
    play.m_nSPTotal = Add32(play.m_nSPTotal, hero.m_nSP);

    const std::int32_t e = g_SystemData.m_nExtraLifeScore;
    // A score of 0 or below gives no extra life: a negative one would count
    // lives for falling scores, and INT_MIN / -1 has no value.
    if (play.m_nLives == kUnlimitedLives || !g_SystemData.m_bExtraLife || e <= 0) return;
    // At most 99 lives counted, each with its sound and its 30-frame icon,
    // so a tiny extra-life score cannot hold the game for hours.
    const std::int64_t crossed = static_cast<std::int64_t>(play.m_nTotalScore / e) - old / e;
    const std::int64_t lives = std::min<std::int64_t>(crossed, kMaxLives);
    for (std::int64_t i = 0; i < lives; ++i) {
        play.m_nLives = std::min(play.m_nLives + 1, kMaxLives);
        PlaySE(15);
        // Over the hero for the hold's frames, rising while it holds.
        const cPopup& icon = m_Popups.emplace_back(3, std::string_view{}, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2,
                                                   kExtraLifeFrames, 1, hero.m_nSerial, 0, 0);
        const std::uint64_t serial = icon.m_nSerial;
        m_WaitState.Set(4, 0, kExtraLifeFrames, 0);
        RunWaitLoop(true);
        // The icon goes, if its own drawing has not ended it: never another
        // pop-up that happens to be last.
        RemovePopup(serial);
    }
}

void cPlayScene::StageEnd() {
    host::TraceF("stage end %d %d %016llx", m_nFrames, g_PlayData.m_nStageScore,
                 static_cast<unsigned long long>(Digest()));
    AddTotals();
    m_bRankEntered = 0;
    m_bRankPlaced = 0;
    m_RankPlaces.assign(kRankTableCount, -1);
    if (!g_bTestPlay && !(g_GameMain.m_bModeRanking && IsLastPart(m_nNextStage))) return;
    const cSaveData& play = g_PlayData;
    m_RankValues = {play.m_nTotalScore, play.m_nTimeTotal, play.m_nPlayTimeTotal, play.m_nHPTotal, play.m_nSPTotal};
    if (g_bEditorLink.load()) return;
    // A play kind without ranking files (a replay) reaches no place: its
    // entry would be thrown away.
    std::string path;
    const std::int32_t kind = g_GameMain.m_nPlayKind;
    if (!GetRankingPath(path, kind, play.m_strStage)) return;
    const cVector<std::uint8_t>& choices = VecAt(g_SystemData.m_RankingKinds, kind).m_Choices;
    for (std::int32_t i = 0; i < kRankTableCount; ++i) {
        if (!VecAt(choices, i) || !VecAt(g_StageData.m_RankKinds, i)) continue;
        const std::int32_t place = VecAt(g_Ranking.m_Tables, i).GetRankPos(VecAt(m_RankValues, i));
        VecAt(m_RankPlaces, i) = place;
        if (place != -1) m_bRankPlaced = 1;
    }
}

std::int32_t cPlayScene::StateStageEnd() {
    const cStageData& stage = g_StageData;
    const bool autoAdvance = stage.m_bAutoAdvance != 0;
    const std::int32_t mode = g_OptionData.m_nRankingMode;
    if (!autoAdvance) {
        if (CheckPauseKey()) {
            m_nStep = 0;
            m_nState = 3;
            return 1;
        }
        CheckReplayKeys();
        if (EntersByF3(mode) && (host::GetAsyncKeyState(host::VK_F3) & 0x8000)) EnterRanking();
    }
    if (m_nStep == 0) {
        m_nCounter = 0;
        m_nStep = 1;
    } else if (m_nStep > 1) {
        return 1;
    }
    cInput& input = MenuKeys();
    const bool waited = m_nCounter >= kClearWaitEnd;
    bool advance = autoAdvance && waited;
    if (!autoAdvance && (input.m_wButton & 1) && waited) {
        if (m_bRankPlaced && !EntersByF3(mode))
            EnterRanking();
        else
            PlaySE(1);
        advance = true;
    }
    if (advance) {
        g_GameMain.m_nNextMode = NextScene();
        host::TraceF("next %d", g_GameMain.m_nNextMode);
        m_nCounter = 0;
        m_nStep = 0;
        m_nState = 7;
        return 1;
    }

    if (autoAdvance || m_bRankEntered || !m_bRankPlaced || !EntersByF3(mode)) {
        DrawHeld();
    } else {
        DrawFrame(0, 1, 0, 0);
        DrawBottomText(27);
    }
    if (stage.m_bClearPicture) {
        const std::int32_t value = m_nCounter;
        // The counter stops at the wait's end: a wait left alone for days
        // cannot overflow it.
        m_nCounter = std::min(m_nCounter + 4, kClearWaitEnd);
        SurfaceData& word = VecAt(g_SurfaceTable, 51);
        if (value < kRevealEnd)
            FxStripe(g_sdBack, 256, 192, 128, 32, 4, kRevealEnd - value, word, 0, 64, kKeyed, true);
        else
            DDBlt(g_sdBack, 256, 192, 128, 32, word, 0, 64, kKeyed);
    } else {
        m_nCounter = kClearWaitEnd;
    }
    if (m_nCounter >= kClearWaitEnd && g_GameMain.m_bModeRanking && !autoAdvance)
        DrawStatus(g_sdBack, 336, 224, m_RankPlaces);
    return 1;
}

bool cPlayScene::MakePartFileName(std::string& out, std::int32_t part) const {
    out.clear();
    const cSaveData& play = g_PlayData;
    if (!play.m_bPartSequence || part == 0) return false;
    std::string base = play.m_strStage;
    if (!base.empty() && base.back() == '.') base.pop_back();
    const std::string name = StrFormatText("%s-%d.%s", base.c_str(), part, "lvl7");
    if (FindLatestNumberedFile(out, name, "lvl7")) return true;
    out.clear();
    return false;
}

bool cPlayScene::IsLastPart(std::int32_t part) const {
    std::string name;
    return !MakePartFileName(name, part);
}

bool cPlayScene::LoadNextPart() {
    cSaveData& play = g_PlayData;
    if (!play.m_bPartSequence || m_nNextStage == 0) return false;
    play.m_nPart = m_nNextStage;
    std::string name;
    if (!MakePartFileName(name, play.m_nPart)) return false;
    // The stage loader reads into g_StageData: the part being played waits
    // aside meanwhile, its lists' storage (which the block map's cells point
    // into) moved whole, not copied, both ways.
    std::swap(g_StageData, g_NextPartStage);
    g_StageData.SetDefault();
    const bool read = LoadStageFile(name, 1);
    std::swap(g_StageData, g_NextPartStage);
    if (!read) return false;
    m_bNextPartRead = 1;
    g_Replay.Clear();
    g_PrevReplay.Clear();
    return true;
}

std::int32_t cPlayScene::NextScene() {
    cSaveData& play = g_PlayData;
    const std::int32_t entry = g_GameMain.m_nTitleEntry;
    // A replay hands nothing over: its next loop starts from the state it
    // was recorded from.
    if (g_StageData.m_bHandOver && entry != 4) {
        for (std::int32_t i = 0; i < m_nPlayers; ++i) {
            const cPlayer& player = VecAt(Player, i);
            play.StoreCharaState(i, player.m_Def, player.m_nHP, player.m_nSP, player.m_nCharaEffect, m_nTimer,
                                 play.m_nLives, play.m_nStageBgm);
        }
    }
    const std::int32_t saved = play.m_nPart;
    if (entry > 4) return 3;
    switch (entry) {
        case 2: {
            if (LoadNextPart()) return 4;
            cSavePair& record = VecAt(play.m_ChallengeRecords, play.m_nStage - 1);
            record.m_bCleared = 1;
            if (record.m_nBest < play.m_nTotalScore) {
                play.m_nBestSum = Add32(play.m_nBestSum, Sub32(play.m_nTotalScore, record.m_nBest));
                record.m_nBest = play.m_nTotalScore;
            }
            if (play.m_nStage >= play.m_nOpenStages)
                play.m_nOpenStages = std::min(Add32(play.m_nStage, 1), g_SystemData.m_nChallengeStages);
            play.SaveChallenge();
            play.m_nPart = saved;
            return 3;
        }
        case 3:
            if (!play.m_bPartSequence || (g_bEditorLink.load() && g_bTestPlay)) return 4;
            if (LoadNextPart()) return 4;
            play.m_nPart = saved;
            return 0;
        case 4: play.RestoreVariables(1); return 4;
        default: break;
    }
    if (LoadNextPart()) return 4;
    VecAt(play.m_Switches, play.m_nStage) = 1;
    play.SetStageResult(play.m_strStage, play.m_nTotalScore);
    const std::int32_t action = play.m_pMapEntry ? play.m_pMapEntry->m_nClearAction : 0;
    // Every story result leaves the part number as it was at the stage end.
    play.m_nPart = saved;
    if (action == 1) {
        play.Restart();
        return 1;
    }
    if (action == 2) {
        g_MenuCursor.m_pCurrent->nRow = entry;
        return 0;
    }
    return 1;
}

void cPlayScene::EnterRanking() {
    if (!g_GameMain.m_bModeRanking || !m_bRankPlaced || m_bRankEntered) return;
    cSaveData& play = g_PlayData;
    const std::int32_t mode = g_OptionData.m_nRankingMode;
    if (AsksForName(mode)) {
        m_strRankName = play.m_strPlayerName;
        SendDialogRequest(WM_NAME_ENTRY);
        play.m_strPlayerName = m_strRankName;
    } else {
        m_strRankName = g_OptionData.m_strName;
    }
    PlaySE(16);
    for (std::int32_t i = 0; i < kRankTableCount; ++i) {
        const std::int32_t place = VecAt(m_RankPlaces, i);
        if (place == -1) continue;
        VecAt(g_Ranking.m_Tables, i).AddEntry(m_strRankName, VecAt(m_RankValues, i));
        host::TraceF("rank %d %d", i, place);
    }
    SaveRanking(g_Ranking, g_GameMain.m_nPlayKind, play.m_strStage);
    m_bRankEntered = 1;
    RunRankingLoop();
}
