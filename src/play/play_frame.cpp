// State 2: one frame of play, divided into sub-steps whose passes run in a
// fixed order, the player's death causes tested as they go.
#include <climits>
#include <cstdint>
#include <cstring>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/replay.h"
#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "host/crt.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "platform/base/log.h"
#include "platform/base/timer.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {
// A character takes part in a pass: it exists, acts and is not dead.
bool TakesPart(const cChara& c) { return !c.m_bRemoved && c.m_bExists && c.m_bActing && !c.m_bDead; }
bool Squeezed(const cCharaBase& c) { return (c.m_bEdgeL && c.m_bEdgeR) || (c.m_bEdgeU && c.m_bEdgeD); }
}  // namespace

bool cPlayScene::PlayerAlive() const { return !Player.empty() && !Player[P1].m_bDead; }

void cPlayScene::PlayerDies(const char* cause) {
    host::TraceF("player dies %s", cause);
    PlaySE(8);
    if (VecAt(Player, P1).Die()) {
        StageEnd();
        m_nState = 4;
    }
}

// 1 ends the stage, 2 kills the player; either ends the frame undrawn.
bool cPlayScene::PassResult(std::int32_t result, const char* cause) {
    if (result == 1) {
        StageEnd();
        m_nState = 4;
        return false;
    }
    if (result == 2) {
        PlayerDies(cause);
        return false;
    }
    return true;
}

std::int32_t cPlayScene::CheckPauseKey() {
    if (!(host::GetAsyncKeyState(host::VK_SPACE) & 0x8000)) return 0;
    PlaySE(4);
    m_nSavedState = m_nState;
    m_nSavedStep = m_nStep;
    return 1;
}

bool cPlayScene::PauseOrSaveKeys() {
    if (CheckPauseKey()) {
        m_nStep = 0;
        m_nState = 3;
        return true;
    }
    return CheckReplayKeys() != 0;
}

// A frame that does not simulate (the pause, a replay saved) reads no input,
// so a replay records and plays back only frames that ran.
std::int32_t cPlayScene::PlayFrame() {
    if (PauseOrSaveKeys()) return 1;
    ReadInput();
    if (m_nState != 2) return 1;
    PlayTimeStep();
    if (TimerStep(-1) && PlayerAlive()) {
        PlayerDies("time");
        return 1;
    }
    cPlayer& hero = VecAt(Player, P1);
    hero.ClearFrameMarks();
    for (cChara& c : g_CharaList)
        if (!c.m_bDead && !c.m_bRemoved) c.ClearFrameMarks();
    const std::int32_t n = g_StageData.m_nSubSteps;
    if (n < 1) {
        DrawPlaying();
        return 1;
    }
    for (std::int32_t i = 1; i <= n; ++i)
        if (!SubStep(i)) return 1;
    TraceDigest();
    DrawPlaying();
    // The miss that the player's death drawing asked for.
    if (m_bMissRequest) {
        m_bMissRequest = 0;
        RunMiss();
    }
    return 1;
}

void cPlayScene::ReadInput() {
    cInput& input = VecAt(g_Input, 0);
    if (g_GameMain.m_nTitleEntry == 4) {
        input.ClearDir();
        input.ClearButtons();
        if (g_Replay.GetFrame(input.m_wDir, input.m_wButton)) {
            host::Trace("replay end");
            g_PlayData.RestoreVariables(1);
            g_GameMain.m_nPrevMode = 4;
            g_GameMain.m_nNextMode = 4;
            m_nState = 7;
            return;
        }
        // As the keyboard gave it when recorded: left with right is 5.
        input.m_nDirNumber = GetHeldDirNumber(input.m_wDir);
    } else {
        const cPlayer& hero = VecAt(Player, P1);
        if (hero.m_bDirLock) input.ClearDir();
        if (hero.m_bButtonLock) input.ClearButtons();
        if (input.m_wButton == 0)
            m_bWaitRelease = 0;
        else if (m_bWaitRelease)
            input.m_wButton = 0;
    }
    input.RecordHistory();
    input.UpdateKeyLog();
    if (g_GameMain.m_nTitleEntry != 4 && g_SystemData.m_bReplay) g_Replay.AddFrame(input);
}

void cPlayScene::PlayTimeStep() {
    if (m_nPlayTime >= 599999) return;
    ++m_nFrames;
    const std::int64_t time = static_cast<std::int64_t>(m_nFrames) * 100 / 60;
    m_nPlayTime = static_cast<std::int32_t>(time < 599999 ? time : 599999);
}

std::int32_t cPlayScene::TimerStep(std::int32_t delta) {
    if (m_bTimerStopped) return 0;
    if (!FrameCounter(1, 60)) return 0;
    const std::int64_t timer = static_cast<std::int64_t>(m_nTimer) + delta;
    m_nTimer = static_cast<std::int32_t>(timer > 999 ? 999 : (timer < INT32_MIN ? INT32_MIN : timer));
    if (m_nTimer > 0) return 0;
    m_nTimer = 0;
    return 1;
}

// Objects removed during the sub-step leave the lists when it ends; the
// list of the acting ones, which may name them, is emptied first.
bool cPlayScene::SubStep(std::int32_t i) {
    cListWalk walk;
    const bool goesOn = SubStepPasses(i);
    m_Acting.clear();
    return goesOn;
}

bool cPlayScene::SubStepPasses(std::int32_t i) {
    m_nSubStep = i;
    ++m_nSubStepTotal;
    cPlayer& hero = VecAt(Player, P1);
    hero.StepInvincible();
    RefreshObjects(true);
    hero.ClearEdges();
    hero.SavePos();
    hero.SavePrevFacing();
    hero.SavePrevBlock();
    // Only characters that take part in this sub-step's passes have their
    // edges or their previous position read by them.
    for (cChara* c : m_Acting) {
        c->ClearEdges();
        c->SavePos();
    }
    m_ScrollX.Step();
    m_ScrollY.Step();
    if (PlayerAlive() && !SolidPass()) return false;
    if (PlayerAlive() && !PlayerPass()) return false;
    if (PlayerAlive() && !OtherPass()) return false;
    StepShots();
    if (i == 1 && PlayerAlive()) OffScreenRemoval();
    if (PlayerAlive()) {
        if (!PassResult(BlockEvents(hero), "judge")) return false;
        if (!PassResult(AttackJudge(), "judge")) return false;
        if (PlayerAlive() && !PassResult(ItemJudge(hero), "judge")) return false;
    }
    return true;
}

// The block characters that take part, in list order.
bool cPlayScene::SolidPass() {
    for (std::size_t k = 0; k < m_Acting.size(); ++k) {
        cChara& c = *m_Acting[k];
        if (!TakesPart(c) || !c.IsBlockChara()) continue;
        const Turn turn = BeginTurn(c, false);
        if (turn == Turn::kEndFrame) return false;
        if (turn == Turn::kNext) continue;
        const std::int32_t a = c.MoveX();
        const std::int32_t b = BlockJudgeX(c);
        c.ApplyGravity();
        const std::int32_t cc = c.MoveY();
        const std::int32_t d = BlockJudgeY(c);
        if (!EndMove(c, d == 2 || b == 2 || cc == 7, a == 4 || cc == 8)) return false;
    }
    return true;
}

cPlayScene::Turn cPlayScene::BeginTurn(cChara& c, bool vanishes) {
    c.StartFlows(0);
    if (c.Act(0)) {
        // A character that ended itself is defeated, unless it vanishes.
        const std::int32_t r = vanishes && c.m_bVanish ? 0 : Defeat(c);
        RemoveChara(g_CharaList, c);
        return r ? Turn::kEndFrame : Turn::kNext;
    }
    if (m_bCheckHP && CheckZeroHP()) return Turn::kEndFrame;
    return c.m_bRemoved ? Turn::kNext : Turn::kMove;
}

bool cPlayScene::EndMove(cChara& c, bool crushed, bool leaves) {
    if (crushed) {
        PlaySE(9);
        const std::int32_t r = Defeat(c);
        if (r == 1) RemoveChara(g_CharaList, c);
        return r == 0;
    }
    if (leaves) {
        RemoveChara(g_CharaList, c);
    } else {
        c.DecayKnockX();
        c.DecayKnockY();
    }
    return true;
}

// The player, its death causes in their order.
bool cPlayScene::PlayerPass() {
    cPlayer& hero = VecAt(Player, P1);
    hero.StartFlows(0);
    if (hero.Act(0)) {
        PlayerDies("act");
        return false;
    }
    if (m_nStageResult == 1) return PassResult(1, "request");
    if (m_nStageResult == 2) return PassResult(2, "request");
    if (m_bCheckHP && CheckZeroHP()) return false;
    if (!PassResult(BlockEffects(hero), "block")) return false;
    if (hero.m_bRiding) CarryPlayer(hero);
    const auto dies = [&](const char* cause) {
        ErrLogF("Dead %s", cause);
        PlayerDies(cause);
        return false;
    };
    // Squeezed from both sides: the position of the sub-step's start comes back.
    const auto squeezed = [&](const char* cause) {
        ErrLogF("Player[P1].LRUD = %d,%d,%d,%d", hero.m_bEdgeL, hero.m_bEdgeR, hero.m_bEdgeU, hero.m_bEdgeD);
        hero.RestorePos();
        return dies(cause);
    };
    hero.MoveX();
    ScreenEdgeX(hero);
    if (BlockJudgeX(hero) == 2) return dies("1");
    ScreenEdgeX(hero);
    hero.ApplyGravity();
    if (hero.MoveY() == 7) return dies("2");
    if (ScreenEdgeY(hero) == 2) return dies("3");
    if (BlockJudgeY(hero) == 2) return dies("4");
    if (ScreenEdgeY(hero) == 2) return dies("5");
    if (Squeezed(hero) && hero.m_nGrace == 0) return squeezed("sp");
    if (SolidCharaJudge(hero) == 2 && PlayerAlive() && hero.m_nGrace == 0) return dies("6");
    if ((hero.m_bEdgeL || hero.m_bEdgeR) && BlockJudgeLR(hero) == 2 && PlayerAlive() && hero.m_nGrace == 0)
        return dies("7");
    if ((hero.m_bEdgeU || hero.m_bEdgeD) && BlockJudgeUD(hero) == 2 && PlayerAlive() && hero.m_nGrace == 0)
        return dies("8");
    if (Squeezed(hero) && hero.m_nGrace == 0) return squeezed("9");
    hero.DecayKnockX();
    hero.DecayKnockY();
    return true;
}

// The characters that are no block characters and take part, in list order.
bool cPlayScene::OtherPass() {
    for (std::size_t k = 0; k < m_Acting.size(); ++k) {
        cChara& c = *m_Acting[k];
        if (!TakesPart(c) || c.IsBlockChara()) continue;
        const Turn turn = BeginTurn(c, true);
        if (turn == Turn::kEndFrame) return false;
        if (turn == Turn::kNext) continue;
        if (c.m_bRiding) CarryPlayer(c);
        bool leaves = c.MoveX() == 4;
        const std::int32_t b = BlockJudgeX(c);
        c.ApplyGravity();
        const std::int32_t cc = c.MoveY();
        if (cc == 8) leaves = true;
        const std::int32_t d = BlockJudgeY(c);
        const std::int32_t s = SolidCharaJudge(c);
        BlockJudgeLR(c);
        BlockJudgeUD(c);
        if (!EndMove(c, Squeezed(c) || cc == 7 || b == 2 || d == 2 || s == 2, leaves)) return false;
    }
    return true;
}

void cPlayScene::OffScreenRemoval() {
    const auto& limits = g_StageData.m_ScreenOut;
    for (cChara& c : g_CharaList) {
        if (c.m_bRemoved || !c.m_bExists || c.m_bDead) continue;
        const bool solid = c.IsBlockChara();
        if (solid ? !m_bRemoveSolidCharas : !m_bRemoveCharas) continue;
        if (c.IsOutOfLimits(limits[solid ? 1 : 0])) RemoveChara(g_CharaList, c);
    }
    if (m_bRemoveItems)
        for (cItem& item : g_ItemList)
            if (!item.m_bRemoved && item.IsOutOfLimits(limits[2])) RemoveItem(item);
}

void cPlayScene::UpdateActive() {
    RefreshObjects(false);
    m_Acting.clear();
}

// One walk over the characters does what each sub-step asks of every one of
// them, each step of it depending on the character alone: its invincibility
// counts down, its conditions and the screen decide whether it exists and is
// active, its group is marked, its life time counts down; then the ones whose
// group decides are activated. The characters that act are kept in list
// order for the passes: a character made during a pass does not act before
// the next sub-step.
void cPlayScene::RefreshObjects(bool subStep) {
    cListWalk walk;
    cPlayer& hero = VecAt(Player, P1);
    hero.m_bExists = 1;
    hero.m_bOnScreen = 1;
    VecFill1(m_ActivationGroups, 0);
    const bool lives = subStep && PlayerAlive();
    m_Acting.clear();
    m_GroupedActing.clear();
    for (cChara& c : g_CharaList) {
        if (c.m_bRemoved) continue;
        if (subStep) c.StepInvincible();
        if (CheckCharaConditions(c)) {
            c.m_bExists = 1;
            c.m_bOnScreen = c.IsOnScreen();
            c.UpdateActive(m_ActivationGroups);
            // A group is known only once every character has marked it:
            // a grouped character keeps its place in the list and is decided
            // after the walk; the others are decided here, while their
            // members are at hand.
            if (c.Group() >= 0) {
                m_GroupedActing.push_back(m_Acting.size());
                m_Acting.push_back(&c);
            } else {
                c.m_bActing = c.TryActivate(m_ActivationGroups);
                if (c.m_bActing) m_Acting.push_back(&c);
            }
        } else {
            c.m_bExists = c.m_bOnScreen = 0;
            c.m_bActing = 0;
        }
        if (lives && !c.m_bDead && c.m_nLife != INT_MAX && --c.m_nLife < 0) RemoveChara(g_CharaList, c);
    }
    bool dropped = false;
    for (const std::size_t k : m_GroupedActing) {
        cChara*& c = m_Acting[k];
        c->m_bActing = c->TryActivate(m_ActivationGroups);
        if (!c->m_bActing) {
            c = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(m_Acting, nullptr);
    for (cItem& item : g_ItemList) {
        if (item.m_bRemoved) continue;
        if (CheckItemConditions(item)) {
            item.m_bExists = 1;
            item.m_bOnScreen = item.IsOnScreen();
        } else {
            item.m_bExists = item.m_bOnScreen = 0;
        }
        if (lives && item.m_nLife != INT_MAX && --item.m_nLife < 0) RemoveItem(item);
    }
    for (cShot& shot : m_Shots) {
        shot.m_bExists = 1;
        shot.m_bOnScreen = shot.IsOnScreen();
    }
}

std::int32_t cPlayScene::CheckZeroHP() {
    if (VecAt(Player, P1).m_nHP == 0) {
        PlayerDies("hp");
        return 1;
    }
    cListWalk walk;
    for (cChara& c : g_CharaList) {
        if (c.m_bRemoved) continue;
        if (c.m_bVanish) {
            RemoveChara(g_CharaList, c);
        } else if (c.m_nHP == 0) {
            const std::int32_t r = Defeat(c);
            RemoveChara(g_CharaList, c);
            if (r) return 1;
        }
    }
    return 0;
}

namespace {
// FNV-1a over the bytes of values, in order.
class cDigest {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) m_nHash = (m_nHash ^ b) * 1099511628211ull;
    }
    void Add(const cGameObject& o) {
        Add(o.m_nSerial);
        Add(o.m_dX);
        Add(o.m_dY);
        Add(o.m_dSpeedX);
        Add(o.m_dSpeedY);
    }
    std::uint64_t Value() const { return m_nHash; }

private:
    std::uint64_t m_nHash = 14695981039346656037ull;
};
}  // namespace

// After each frame whose sub-steps ran, so that two runs compare frame by
// frame and part at the first frame that differs.
void cPlayScene::TraceDigest() const {
    if (!host::TraceEnabled()) return;
    host::TraceF("digest %d %016llx", m_nFrames, static_cast<unsigned long long>(Digest()));
}

std::uint64_t cPlayScene::Digest() const {
    cDigest digest;
    digest.Add(crt::RandState());
    const cPlayer& hero = VecAt(Player, P1);
    digest.Add(static_cast<const cGameObject&>(hero));
    digest.Add(hero.m_nHP);
    for (const cChara& c : g_CharaList) {
        if (c.m_bRemoved) continue;
        digest.Add(static_cast<const cGameObject&>(c));
        digest.Add(c.m_nHP);
    }
    for (const cShot& shot : m_Shots) {
        if (shot.m_bRemoved) continue;
        digest.Add(static_cast<const cGameObject&>(shot));
        digest.Add(shot.m_nLifeLeft);
        digest.Add(shot.m_nRange);
        digest.Add(shot.m_nAge);
        digest.Add(shot.m_nSwordFrame);
    }
    for (const cItem& item : g_ItemList) {
        if (item.m_bRemoved) continue;
        digest.Add(item.m_nSerial);
        digest.Add(item.m_dX);
        digest.Add(item.m_dY);
        digest.Add(item.m_bExists);
    }
    digest.Add(g_PlayData.m_nStageScore);
    digest.Add(m_nTimer);
    return digest.Value();
}
