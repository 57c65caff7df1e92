#include "app/win_main.h"

#include <memory>
#include <string>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/main_window.h"
#include "host/message_box.h"
#include "host/messages.h"
#include "host/process.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/path.h"

namespace {

int RunPump() {
    for (;;) {
        MSG msg;
        if (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            host::DispatchMessage(msg);
            continue;
        }
        // Waiting costs no processor: the queue wakes at once for a post or a
        // send, and the window's events are looked at every millisecond.
        host::PumpEvents();
        host::WaitMessage(1);
    }
}

// Every way out of the entry once the window exists: no thread outlives the
// entry, the resources go in their order, and the editor, told of the start,
// hears of the end once (WM_DESTROY has told it when the close path ran).
void EndGame() {
    StopGameThreads();
    UnInitGame();
    if (g_bEditorLink.load() && g_hWnd.load() != nullptr) g_MainWindow.NotifyEditorEnd(1);
    host::QuitVideo();
}

}  // namespace

int WinMain(void* instance, std::string_view commandLine, std::int32_t showCommand) {
    InitErrLog(0, "EC_Game.txt");
    std::string logPath = "Report_Game.txt";
    PathToFull(logPath);
    if (!InitLog(logPath)) return 0;
    Log("App : ver %s", "217");
    WriteSystemReport();

    g_bEditorLink = showCommand == 5 ? 1 : 0;
    host::SetUiThread(host::CurrentThreadId());
    bool alreadyRunning = false;
    std::unique_ptr<host::InstanceLock> mutex = host::InstanceLock::TryAcquire("ゲーム", &alreadyRunning);
    if (alreadyRunning) {
        host::ShowMessageBox("既に起動しています", "二重起動", MB_OK);
        return 0;
    }

    g_hInstance = instance;
    if (!host::InitVideo()) return 0;
    g_MainWindow.SetGeometry(640, 480, 100, 100, 640, 480, WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX);
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    if (!host::CreateGameWindow(hwnd, 100, 100, g_MainWindow.m_nOuterWidth, g_MainWindow.m_nOuterHeight)) {
        host::DestroyWindowHandle(hwnd);
        ErrorBox("ウインドウが生成出来ません！");
        host::QuitVideo();
        return 0;
    }
    g_hWnd = hwnd;
    WndProc(hwnd, WM_CREATE, 0, 0);
    g_MainWindow.CenterOnDesktop();
    ErrLogF("G");
    if (g_bEditorLink.load()) g_MainWindow.NotifyEditorStart(1);

    ErrLogF("H");
    if (!InitGame(commandLine, showCommand)) {
        EndGame();
        return 0;
    }
    ErrLogF("I");
    g_bPaintEnable = 1;

    if (!thGame.Start(&GameLoop, nullptr)) {
        OutOfMemory();
        EndGame();
        return 0;
    }
    PostStartMessage(thGame, false);
    ErrLogF("J");

    const int exitCode = RunPump();
    EndGame();
    ErrLogF("UnInitGame後");
    mutex.reset();
    ErrLogF("ReleaseMutex後");
    return exitCode;
}
