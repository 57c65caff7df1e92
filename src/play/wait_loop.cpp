// Holding the game: the wait loop, a frame loop of its own on thPause while
// the game thread waits for it, and the ranking loop on thRanking.
#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/ranking.h"
#include "data/system/system_data.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/timer.h"
#include "app/replay.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {
unsigned PauseBody(void* scene) { return static_cast<unsigned>(static_cast<cPlayScene*>(scene)->WaitLoop()); }
unsigned RankingBody(void* scene) { return static_cast<unsigned>(static_cast<cPlayScene*>(scene)->RankingLoop()); }

// A loop of held frames on a thread of its own while this one waits for it:
// false when the thread could not be started. A wait that gave up (this
// thread was asked to quit) still returns only after the loop has ended.
bool RunHeldLoop(cThread& thread, cThread::Routine body, cPlayScene& scene, bool postStart) {
    if (!thread.Start(body, &scene)) return false;
    if (postStart) PostStartMessage(thread, false);
    thread.Wait();
    if (thread.IsRunning()) thread.Exit();
    return true;
}

// One tick's wait: false when the loop is to end (WM_QUIT, or the thread was
// asked to quit). Runs only while the application is active; while it is
// not, the thread waits on its queue instead of spinning.
enum class Tick { Run, Idle, End };
Tick NextTick() {
    MSG msg;
    if (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) return msg.message == WM_QUIT ? Tick::End : Tick::Idle;
    if (!g_bActive.load()) {
        host::WaitMessage(5);
        return host::QuitRequested() ? Tick::End : Tick::Idle;
    }
    if (g_bFrameLimit.load() && !WaitFramePace(static_cast<std::uint32_t>(g_GameMain.m_nFrameRate))) return Tick::End;
    return Tick::Run;
}
}  // namespace

void cPlayScene::RunWaitLoop(bool postStart) {
    // No hold starts while a close is asked for: a flow that holds again and
    // again cannot keep the close away.
    if (m_bCloseRequest.load() || host::QuitRequested()) return;
    // Removals made by the held frames wait for the game thread.
    cListWalk walk;
    m_nHoldFrames = 0;
    m_bHoldRunning = 1;
    host::TraceF("hold %d", m_WaitState.m_nMode);
    if (!RunHeldLoop(thPause, &PauseBody, *this, postStart))
        Log("The wait loop could not be started; the game goes on");
    m_bHoldRunning = 0;
    host::TraceF("hold end %d", m_nHoldFrames);
    if (m_bCloseRequest.load()) PostCloseToMainWindow();
}

std::int32_t cPlayScene::WaitLoop() {
    cVector<cInput> input = g_Input;
    cInput& keys = VecAt(input, 0);
    keys.ClearHistory();
    keys.TrimKeyLog();
    keys.ClearDir();
    keys.ClearButtons();
    // The history starts from the keys as they are now: a decide key still
    // held from the message before (a chained one waits no delay) is not a
    // new press, or a player's ordinary press would skip the next message.
    g_GameMain.UpdateInput(input);
    keys.RecordHistory();
    for (;;) {
        // A close is taken first in every tick, whatever else holds.
        if (m_bCloseRequest.load()) break;
        const Tick tick = NextTick();
        if (tick == Tick::End) break;
        if (tick == Tick::Idle) continue;
        if (m_bCloseRequest.load()) break;
        if (!g_GameMain.RestoreSurfaces()) PostCloseToMainWindow();
        g_GameMain.UpdateInput(input);
        keys.RecordHistory();
        keys.TriggerButtons(3);
        if (CheckReplayKeys()) continue;
        cWaitState& wait = m_WaitState;
        if (wait.m_nDelay > 0) {
            --wait.m_nDelay;
        } else if (!wait.m_bKeyWait) {
            if (--wait.m_nLength < 0) break;
        } else if ((keys.GetHistory(1, 0) & 1) && !(keys.GetHistory(1, 1) & 1)) {
            PlaySE(1);
            m_bWaitRelease = 1;
            break;
        }
        DrawHeld();
        g_GameMain.Flip();
        ++m_nHoldFrames;
    }
    return 1;
}

void cPlayScene::RunRankingLoop() {
    if (m_bCloseRequest.load() || host::QuitRequested()) return;
    if (!RunHeldLoop(thRanking, &RankingBody, *this, true))
        Log("The ranking loop could not be started; the game goes on");
}

std::int32_t cPlayScene::RankingLoop() {
    g_PlayData.MoveSelection(g_GameMain.m_nPlayKind, 0);
    cInput& keys = VecAt(g_Input, 0);
    for (;;) {
        const Tick tick = NextTick();
        if (tick == Tick::End) break;
        if (tick == Tick::Idle) continue;
        if (!g_GameMain.RestoreSurfaces()) PostCloseToMainWindow();
        g_GameMain.UpdateInput(g_Input);
        // Every button one-shot: V turns one table a press.
        keys.TriggerButtons(0);
        keys.Repeat();
        if (keys.m_wButton & 1) break;
        if ((keys.m_wButton & 8) && g_SystemData.CountEnabled(g_GameMain.m_nPlayKind) > 1) {
            PlaySE(6);
            g_PlayData.MoveSelection(g_GameMain.m_nPlayKind, 1);
        }
        DrawHeld();
        const std::int32_t table = g_PlayData.m_nRankTable;
        DrawRanking(g_Ranking, g_sdBack, 184, 64, table, VecAt(m_RankPlaces, table));
        g_GameMain.Flip();
    }
    PlaySE(1);
    return 1;
}
