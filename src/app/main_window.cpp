/*
 * Handles the main window's messages, carries out what the game's threads ask of it, and shuts the
 * program down. WndProc hands each message to the single g_MainWindow, whose MsgProc sorts them:
 * WM_CLOSE goes to OnClose, and the user messages 0x401 to 0x406 go to OnUserRequest, which runs
 * dialogs, sounds and music. The dialog requests leave their outcome in global flags, while PlaySE
 * and PlayMenuMusic are the sending ends of the sound requests. Shutdown has a fixed order: game
 * requests are cut off first, then music and threads stop, and the window goes last.
 */
#include "app/main_window.h"

#include <new>
#include <string>

#include "app/app_globals.h"
#include "app/name_dialog.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "app/start_stage_file.h"
#include "host/message_box.h"
#include "host/messages.h"
#include "host/process.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/path.h"
#include "app/game_main.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"
#include "play/play_scene.h"

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_MainWindow.MsgProc(hwnd, message, wParam, lParam);
}

void cMainWindow::Init(std::uint16_t resourceId, HWND owner, cWindowGroup* group) {
    SetCreateParams(resourceId, owner, group);
    m_pWndProc = &WndProc;
}

LRESULT cMainWindow::WndMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default handler runs before OnCreate, so an override of OnCreate finds WM_CREATE already
    // processed; it cannot change the result, which is fixed by then.
    const LRESULT result = DefMsgProc(hwnd, message, wParam, lParam);
    if (message == WM_CREATE) OnCreate();
    return result;
}

// The editor listens on its own socket; a datagram reaches it or goes nowhere,
// and never holds up the game.
void cMainWindow::NotifyEditorStart(std::uint32_t value) {
    // A window handle fits in 32 bits on Windows, so the narrowing keeps its value. The 1 marks a
    // start; NotifyEditorEnd sends 0 in its place.
    host::SendEditorNotice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_hWnd)), 1, value);
}

void cMainWindow::NotifyEditorEnd(std::uint32_t value) {
    host::SendEditorNotice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_hWnd)), 0, value);
}

LRESULT cMainWindow::MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken anew from each message, because the file dialogs and the editor notices use m_hWnd. It
    // stays valid for NotifyEditorEnd below even after the two global handles are cleared.
    m_hWnd = hwnd;
    UpdateMouse(false, 7);
    switch (message) {
        case WM_CREATE: return 0;
        case WM_DESTROY:
            ErrLogF("WM_DESTROY");
            g_hWnd = nullptr;
            g_hMainWnd = nullptr;
            if (g_bEditorLink.load()) NotifyEditorEnd(1);
            host::PostQuitMessage(0);
            return 0;
        case WM_MOVE: {
            g_rcScreenClient = host::GameWindowClientRect();
            // The name dialog is placed from the remembered position, so it
            // follows the window when the player moves it.
            const POINT pos = GetPos();
            m_nPosX = pos.x;
            m_nPosY = pos.y;
            return 0;
        }
        case WM_SIZE: UpdateStyle(); return 0;
        case WM_PAINT:
            // The presenter shows the last frame again on its own.
            return 0;
        case WM_CLOSE: OnClose(hwnd); return 0;
        // wParam is nonzero when the application is being activated and zero when it loses
        // activation.
        case WM_ACTIVATEAPP: g_bActive = static_cast<std::int32_t>(wParam); return 0;
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
        case WM_KEYDOWN:
            // 27 is the Escape key. The close is posted, so it takes the same route through
            // OnClose as the window's close button, after this message has been finished.
            if (wParam == 27) host::PostMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_COMMAND:
        case WM_MOUSEMOVE:
        case 0x0201:  // left button down
        case 0x0204:  // right button down
            return 0;
        case 0x0311:  // palette changed
        case 0x030F:  // query new palette: the presenter applies the palette each frame
            return 0;
        case WM_NAME_ENTRY:
        case WM_STAGE_DIALOG:
        case WM_REPLAY_DIALOG:
        case WM_SAVE_REPLAY:
        case WM_PLAY_SOUND:
        case WM_PLAY_MUSIC: OnUserRequest(message, wParam, lParam); return 0;
        default: return 0;
    }
}

void cMainWindow::OnClose(HWND hwnd) {
    host::Trace("WM_CLOSE");
    {
        // The scene cannot be deleted between the test and the request.
        std::lock_guard lock(g_PlaySceneLock);
        // While the pause thread runs, the close is only noted in the scene and nothing is torn
        // down. The shutdown below needs a WM_CLOSE that arrives when that thread is not running.
        if (thPause.IsRunning()) {
            ErrLogF("WM_CLOSE thPause.m_hThread");
            if (cPlayScene* play = g_pPlayScene.load()) play->m_bCloseRequest = 1;
            host::Trace("close request");
            return;
        }
    }
    ErrLogF("WM_CLOSE 成功！");
    // From here on the game side's requests are answered "not served", so no
    // thread that is stopped below waits for this one.
    host::BeginShutdown(host::CurrentThreadId());
    // Set before the music and the threads are stopped, so code still running during the joins can
    // already see that the game is closing.
    g_bClosing = true;
    g_Bgm.Stop();
    StopGameThreads();
    host::DestroyGameWindow();
    // Called directly, so the global handles are cleared, the editor is told and the quit message
    // is posted before the handle itself is destroyed.
    MsgProc(hwnd, WM_DESTROY, 0, 0);
    host::DestroyWindowHandle(hwnd);
}

void StopGameThreads() {
    thStageLoad.Exit();
    thPause.Exit();
    thRanking.Exit();
    ErrLogF("thPause.Exit()");
    thGame.Exit();
    ErrLogF("thGame.Exit()");
}

// Does nothing in windowed mode. Each call needs its EndDialog, even when no dialog could be made,
// or the cursor stays visible in full screen.
void cMainWindow::BeginDialog() {
    if (!g_bWindowed) host::ShowCursor(true);
}

void cMainWindow::EndDialog() {
    if (!g_bWindowed) host::ShowCursor(false);
}

void cMainWindow::OnUserRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    host::TraceF("0x%x %ld", message, static_cast<long>(wParam));
    switch (message) {
        case WM_NAME_ENTRY: {
            // The four threads stay suspended for the dialog's whole life, since it edits a name
            // string that belongs to the options or to the play scene. The resume below must be
            // reached on the out-of-memory path too, which is why that branch does not return.
            SuspendAllThreads();
            BeginDialog();
            cNameDlg* dialog = new (std::nothrow) cNameDlg(IDD_NAME_ENTRY, &g_MainWindow, 1, &g_WindowGroup);
            if (!dialog) {
                OutOfMemory();
            } else {
                dialog->DoModal();
                SafeDeleteWnd(dialog);
            }
            EndDialog();
            ResumeAllThreads();
            // Set whether the player confirmed, closed the dialog or it could not be created, so
            // it says only that the request is over, not how it ended.
            g_bNameEntryDone = 1;
            return;
        }
        case WM_STAGE_DIALOG: {
            BeginDialog();
            std::string path;
            const bool chosen = OpenFileDialog(m_hWnd, path, "data\\lvl7\\", "ステージファイルの選択",
                                               "StageFile ( *.lvl7_*;*.kyl7_* )|*.lvl7_*;*.kyl7_*", "");
            EndDialog();
            // Chosen only when the stage was started: a stage that cannot be
            // started closes the game and must not be played meanwhile.
            const bool started = chosen && StartStageFile(path, 0);
            // Cancelling is harmless: chosen is false, StartStageFile is not called, and the
            // request ends as not chosen. Only a picked file that fails to start closes the game.
            if (chosen && !started) PostCloseToMainWindow();
            // The answer is stored before g_bDialogDone is raised; in the other order a waiting
            // thread could read the answer of an earlier dialog.
            g_bDialogChosen = started ? 1 : 0;
            g_bDialogDone = 1;
            return;
        }
        case WM_REPLAY_DIALOG: {
            BeginDialog();
            std::string path;
            const bool chosen = OpenFileDialog(m_hWnd, path, "user_data\\kyl7", "リプレイファイルの選択",
                                               "ReplayFile ( *.kyl7_* )|*.kyl7_*", "");
            EndDialog();
            bool loaded = false;
            if (chosen) {
                loaded = LoadReplayFile(g_Replay, path, g_StageData, g_PlayData) != 0;
                if (!loaded) PostCloseToMainWindow();
                // Remembered for whatever file was picked, even when loading it failed.
                g_strStageFileName = path;
            }
            g_bDialogChosen = loaded ? 1 : 0;
            g_bDialogDone = 1;
            return;
        }
        case WM_SAVE_REPLAY: {
            // The dialog shows and hides the cursor itself.
            std::string path;
            const bool chosen = SelectReplaySaveFile(path, g_PlayData.m_strStage);
            if (chosen) {
                // wParam 0 saves the current recording and any other value the previous one. Log,
                // start data and stage must come from the same side, because a replay only fits
                // the stage and the start state it was recorded with.
                const bool current = wParam == 0;
                cReplayData& log = current ? g_Replay : g_PrevReplay;
                cSaveData& start = current ? g_StageStartData : g_PrevStageStartData;
                cStageData& stage = current ? g_StageData : g_PrevRecordedStage;
                if (SaveReplayFile(log, path, stage, start) == 0)
                    PostCloseToMainWindow();
                else
                    host::TraceF("replay saved %s", path.c_str());
            }
            // Reports that a file was picked, not that it was written: a failed save still gives 1
            // here, and the posted close ends the game.
            g_bDialogChosen = chosen ? 1 : 0;
            g_bDialogDone = 1;
            return;
        }
        case WM_PLAY_SOUND: DS_Play(VecAt(g_SoundTable, static_cast<std::int32_t>(wParam)), 0); return;
        case WM_PLAY_MUSIC: PlayMusic(wParam, lParam); return;
        default: return;
    }
}

// Slots 0 to 3 are menu music found in two steps: the slot picks a number from m_BgmNumbers, and
// that number picks the entry in m_Bgms. If m_BgmNumbers[2] is 6, slot 2 plays m_Bgms[6]. Slot 4
// is the stage's music, with the entry given directly in databaseIndex. WPARAM is unsigned, so a
// negative slot becomes a huge one and, like 5 and above, does nothing.
void cMainWindow::PlayMusic(WPARAM slot, LPARAM databaseIndex) {
    if (slot <= 3) {
        const std::int32_t n = static_cast<std::int32_t>(slot);
        const cBgmData& bgm = VecAt(g_Database.m_Bgms, VecAt(g_SystemData.m_BgmNumbers, n));
        g_Bgm.SetFile(n, bgm.m_strFile);
        // Between the world map and its menu the music plays on unbroken.
        const std::int32_t mode = g_GameMain.m_nMode, previous = g_GameMain.m_nPrevMode;
        // Only slot 1 can play on. Mode 2 after mode 1 gives false, so the track continues; mode 1
        // after mode 0 gives true, so it starts over.
        const bool restart = !(n == 1 && ((mode == 1 && previous == 2) || (mode == 2 && previous == 1)));
        g_Bgm.Play(0, n, VecAt(g_SystemData.m_BgmLoop, n) != 0, 0, restart);
    } else if (slot == 4) {
        const std::int32_t index = static_cast<std::int32_t>(databaseIndex);
        g_PlayData.m_nStageBgm = index;
        const cBgmData& bgm = VecAt(g_Database.m_Bgms, index);
        g_Bgm.SetFile(4, bgm.m_strFile);
        // Entry 0 stands for no stage music: it is still remembered in g_PlayData, but playback
        // stops.
        if (index == 0)
            g_Bgm.Stop();
        else
            g_Bgm.Play(0, 4, g_PlayData.m_nStageBgmLoop != 0, 0, true);
    }
}

// Has to be paired with ResumeAllThreads on every path, or the game stays frozen once the dialog
// is gone.
void SuspendAllThreads() {
    thGame.Suspend();
    thPause.Suspend();
    thRanking.Suspend();
    thStageLoad.Suspend();
}

void ResumeAllThreads() {
    thGame.Resume();
    thPause.Resume();
    thRanking.Resume();
    thStageLoad.Resume();
}

// The index travels in wParam to OnUserRequest, which looks it up in g_SoundTable and starts the
// sound there, not in the calling function.
void PlaySE(std::int32_t index) { host::SendMessage(g_hWnd, WM_PLAY_SOUND, static_cast<WPARAM>(index), 0); }

void PlayMenuMusic(std::int32_t slot) {
    host::SendMessage(g_hWnd, WM_PLAY_MUSIC, static_cast<WPARAM>(slot), 0);
}

void PlayDataSE(std::int16_t databaseSound) {
    // Sounds in the data are numbered from 1, with 0 for none, and lie behind the first entries of
    // the sound table: 1 plays entry 17.
    if (databaseSound != 0) PlaySE(databaseSound + 16);
}
