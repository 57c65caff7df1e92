// Setting up a stage: the stage record turned into a running stage of the
// play scene, in the set-up's order of steps.
#include <memory>
#include <utility>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/input.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "host/clock.h"
#include "host/crt.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/timer.h"
#include "platform/display/color_table.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {
// The largest hit-judgement level there is; above it a stage plays as it.
constexpr std::int32_t kTopHitLevel = 19;

void ResetPopupSurfaces() {
    DDReleaseSurfaceList(g_PopupSurfaces);
    g_PopupSurfaces.clear();
    g_PopupSurfaceDefs.clear();
}
}  // namespace

void cPlayScene::SetStage(std::int32_t load, std::int32_t entering) {
    ErrLogF("In SetStage");
    cStageData& stage = g_StageData;
    m_bBroken = 0;
    m_bCheckHP = 0;
    m_bMissRequest = 0;
    // 2. The lists of objects, and the block map whose cells name the stage's
    // definitions, before the stage is read again.
    ClearShots();
    m_ShotLayers.assign(kLayerCount, {});
    m_LayerLists.assign(kLayerCount, {});
    g_CharaList.clear();
    g_ItemList.clear();
    g_BlockMap.Clear();
    m_BlockCharas.clear();
    m_bRemovalsDue = 0;

    // 3. The stage (or the replay) read again.
    bool read = true;
    if (load == 1) {
        const std::string name = g_strStageFileName;
        read = g_GameMain.m_nTitleEntry == 4 ? LoadReplayFile(g_Replay, name, stage, g_PlayData) != 0 : LoadStageFile(name, 0);
        if (!read) PostCloseToMainWindow();
    }
    // A stage that is not read whole never plays; the close is on its way.
    if (!read || !stage.m_bLoaded) {
        Log("SetStage: the stage is not loaded; nothing plays");
        m_bBroken = 1;
        return;
    }

    // 4. The random seed and the replay logs.
    if (g_GameMain.m_nTitleEntry == 4) {
        m_nSeed = g_Replay.m_nSeed;
        g_Replay.m_nDirIndex = g_Replay.m_nButtonIndex = 0;
        g_Replay.m_nDirCount = g_Replay.m_nButtonCount = 0;
        host::TraceF("replay play %d", m_nSeed);
    } else if (g_SystemData.m_bReplay) {
        g_PrevStageStartData = g_StageStartData;
        g_StageStartData = g_PlayData;
        g_PrevReplay.Copy(g_Replay);
        std::swap(g_PrevRecordedStage, g_RecordedStage);
        g_RecordedStage = stage;
        g_Replay.Clear();
        m_nSeed = static_cast<std::int32_t>(host::Now());
        g_Replay.m_nSeed = m_nSeed;
        host::TraceF("replay record %d", m_nSeed);
    }
    crt::srand(static_cast<unsigned>(m_nSeed));

    // 5. Values carried from the previous stage go into the hero.
    const std::int32_t heroIndex = stage.FindHero();
    if (stage.m_bTakeOver && heroIndex >= 0)
        g_PlayData.RestoreCharaState(0, stage.m_Charas[static_cast<std::size_t>(heroIndex)], stage.m_nTimerStart,
                                     stage.m_nBgm);

    // 6. The music.
    const bool same = stage.m_nBgm == g_PlayData.m_nStageBgm;
    if (entering) {
        if (!stage.m_bKeepBgm || !same)
            ChangeBGM(stage.m_nBgm, stage.m_bBgmLoop);
        else if (stage.m_nBgm == 0)
            ChangeBGM(0, stage.m_bBgmLoop);
    } else if (!same) {
        ChangeBGM(stage.m_nBgm, stage.m_bBgmLoop);
    }

    // 7, 8. Serials, and the sub-steps of the level (kept within the table).
    m_nNextSerial = m_nNextItemSerial = m_nNextShotSerial = 0;
    std::int32_t level = stage.m_nHitLevel;
    if (level > kTopHitLevel) {
        Log("Stage: hit-judgement level %d is beyond %d; it plays as %d", level, kTopHitLevel, kTopHitLevel);
        level = kTopHitLevel;
    }
    stage.SetHitJudgeLevel(level);

    // 9-11. The scroll axes and the block vector.
    SetUpScrollAxes(stage, m_ScrollX, m_ScrollY);
    // Play's own copies of the auto-scroll settings, which operations change.
    m_bAutoScrollX = stage.m_bAutoScrollX;
    m_bAutoScrollY = stage.m_bAutoScrollY;
    m_nAutoScrollX = stage.m_nAutoScrollX;
    m_nAutoScrollY = stage.m_nAutoScrollY;
    if (!g_BlockMap.Reset(m_ScrollX.m_nCells, m_ScrollY.m_nCells, m_ScrollX.m_nShift)) {
        ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
        PostCloseToMainWindow();
        m_bBroken = 1;
        return;
    }
    g_BlockMap.PlaceBlocks(stage, m_ScrollX.m_nMargin);

    // 12. The player, rebuilt in place: nothing of an earlier stage survives.
    m_nPlayers = 1;
    if (Player.size() != static_cast<std::size_t>(m_nPlayers)) Player.resize(static_cast<std::size_t>(m_nPlayers));
    ErrLogF("A");
    for (std::int32_t k = 0; k < m_nPlayers; ++k) {
        cPlayer& hero = Player[static_cast<std::size_t>(k)];
        std::destroy_at(&hero);
        std::construct_at(&hero);
        const cCharaData& def = VecAt(stage.m_Charas, heroIndex);
        const std::int32_t column = def.m_nCol, row = def.m_nRow;
        hero.InitStage(m_nNextSerial++, def, ((column + 10) << 5) | 16, ((row + 10) << 5) | 16);
        hero.PlaceAtCellX(column);
        hero.PlaceAtCellY(row);
        const double dx = def.GetOffsetX(0, def.m_nFacing), dy = def.GetOffsetY(0, def.m_nFacing);
        hero.m_dX += dx;
        hero.m_dRight += dx;
        hero.m_dY += dy;
        hero.m_dBottom += dy;
        if (stage.m_bTakeOver) g_PlayData.GetCarriedValues(k, hero.m_nHP, hero.m_nSP);
        hero.m_Anim.Set(hero.m_bFlying ? 2 : 0, true);
    }
    ErrLogF("B");

    // 13. The scroll starts on the player.
    cPlayer& hero = Player[P1];
    m_ScrollX.m_dPos = hero.m_dX - 320 + hero.m_nWidth / 2;
    m_ScrollX.Clamp();
    m_ScrollY.m_dPos = hero.m_dY - 240 + hero.m_nHeight / 2;
    m_ScrollY.Clamp();
    hero.UpdateDrawRect();

    // 14, 15.
    if (hero.m_Def.m_nLight != 0) BuildDarkness(m_sdDarkness, m_sdLight);
    m_StageVars.assign(kStageVarCount, 0);

    // 16, 17. The characters (a held item with each holder, taking its item
    // serial first), then the items nobody holds.
    ErrLogF("10");
    cVector<std::uint8_t> held(stage.m_Items.size(), 0);
    for (const cCharaData& placed : stage.m_Charas) {
        if (placed.m_nKind != 1) continue;
        const std::int32_t index = placed.m_nHeldItem;
        if (index == -1) {
            PlaceCharas(g_CharaList, placed.m_nCol, placed.m_nRow, m_nNextSerial, placed, nullptr);
            continue;
        }
        if (index < 0 || index >= static_cast<std::int32_t>(stage.m_Items.size())) {
            Log("Stage: a character holds placed item %d, which is not there; it holds none", index);
            PlaceCharas(g_CharaList, placed.m_nCol, placed.m_nRow, m_nNextSerial, placed, nullptr);
            continue;
        }
        cItem item;
        item.Init(m_nNextItemSerial++, stage.m_Items[static_cast<std::size_t>(index)], 1);
        PlaceCharas(g_CharaList, placed.m_nCol, placed.m_nRow, m_nNextSerial, placed, &item);
        held[static_cast<std::size_t>(index)] = 1;
    }
    for (std::size_t i = 0; i < stage.m_Items.size(); ++i)
        if (!held[i]) {
            const cItemData& item = stage.m_Items[i];
            PlaceItems(g_ItemList, item.m_nCol, item.m_nRow, m_nNextItemSerial, item);
        }
    ErrLogF("11");
    ErrLogF("12");
    ErrLogF("C");
    ErrLogF("D");

    // 19, 20.
    JoinLayerList(hero);
    for (cChara& c : g_CharaList) JoinLayerList(c);
    const auto any = [](const cScreenOutData& s) { return s.m_bLeft || s.m_bRight || s.m_bTop || s.m_bBottom; };
    m_bRemoveCharas = any(stage.m_ScreenOut[0]);
    m_bRemoveSolidCharas = any(stage.m_ScreenOut[1]);
    m_bRemoveItems = any(stage.m_ScreenOut[2]);

    // 21. Overlays and effects of the last stage.
    m_Popups.clear();
    m_Effects.clear();
    ClearPictures();
    ResetScreenEffect();
    m_ColorFlash = cColorFlash{};
    m_WaitState.m_nCounter = 0;
    ResetPopupSurfaces();

    // 22-25.
    m_AttackSteps = MakeAttackSteps(stage.m_nSubSteps, stage.m_nAttackJudges);
    m_nStageResult = 0;
    m_nCounter = 0;
    if (stage.m_bTimer) {
        m_bTimerStopped = 0;
        m_nTimer = stage.m_nTimerStart;
    } else {
        m_nTimer = 999;
        m_bTimerStopped = 1;
    }
    m_nFrames = 0;
    m_nPlayTime = 0;
    m_ActivationGroups.assign(kActivationGroups, 0);
    m_nNextStage = 0;
    m_nSubStep = 0;
    m_nSubStepTotal = 0;

    // 26-30.
    g_PlayData.m_nStageScore = 0;
    if (g_GameMain.m_nTitleEntry == 4 || (g_bEditorLink.load() && g_bTestPlay)) g_PlayData.ClearCounters();
    g_PlayData.StoreVariables();
    for (cInput& input : g_Input) {
        input.ClearHistory();
        input.TrimKeyLog();
    }
    g_MenuCursor.Reset();
    FrameCounter(0, 0);
    for (cBackgroundData& back : stage.m_Backgrounds) back.m_dOffsetX = back.m_dOffsetY = 0;
    if (g_nBitCount == 8) {
        g_SavedPalette = g_ColorTable;
        if (lpDDPal) lpDDPal->SetEntries(0, g_SavedPalette);
    }
    g_GameMain.m_nFrameRate = stage.m_nFrameRate;

    // 31. The stage-start flows; a character they make vanish or kill goes
    // before the first frame (the defeat's result is not asked).
    {
        cListWalk walk;
        hero.StartFlows(18);
        for (cChara& c : g_CharaList) {
            if (c.m_bRemoved) continue;
            c.StartFlows(18);
            if (c.m_bVanish) {
                RemoveChara(g_CharaList, c);
            } else if (c.m_nHP < 1) {
                Defeat(c);
                RemoveChara(g_CharaList, c);
            }
        }
    }

    // 32.
    UpdateActive();
    ErrLogF("Out SetStage");
    host::TraceF("SetStage %d %d %d %zu %zu", load, entering, stage.m_nSubSteps, g_CharaList.size(),
                 g_ItemList.size());
}
