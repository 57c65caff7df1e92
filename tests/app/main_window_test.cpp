#include <gtest/gtest.h>

#include <atomic>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/dialogs.h"
#include "host/messages.h"
#include "host/thread.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"

namespace {

std::atomic<int> g_sends{0};

// A game thread that keeps asking the UI thread for a sound until told to quit.
unsigned AskingBody(void*) {
    while (!host::QuitRequested()) {
        host::SendMessage(g_hWnd.load(), WM_PLAY_SOUND, 1, 0);
        ++g_sends;
    }
    return 1;
}

TEST(MainWindow, CloseWhileTheGameThreadWaitsOnASendDoesNotHang) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    // The UI thread of this test is a thread of its own, so that its shutdown
    // and quit stay with it.
    bool stopped = false, destroyed = false, quit = false;
    auto ui = host::Thread::Start([&] {
        HWND hwnd = host::CreateWindowHandle(&WndProc);
        g_hWnd = hwnd;
        g_hMainWnd = hwnd;
        if (!thGame.Start(&AskingBody, nullptr)) return 1u;
        // Serve a few of its requests first, as the pump does.
        while (g_sends.load() < 3) host::WaitMessage(1);
        WndProc(hwnd, WM_CLOSE, 0, 0);
        stopped = !thGame.IsRunning();
        destroyed = g_hWnd.load() == nullptr;
        MSG msg;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) quit |= msg.message == WM_QUIT;
        return 0u;
    });
    ASSERT_TRUE(ui->Join(10000));
    EXPECT_EQ(ui->ExitCode(), 0u);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(quit) << "WM_DESTROY ends the pump";
}

TEST(MainWindow, EscapeAsksToClose) {
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    WndProc(hwnd, WM_KEYDOWN, 'A', 0);
    MSG msg;
    EXPECT_FALSE(host::PeekMessage(&msg, nullptr, 0, 0, host::PM_NOREMOVE));
    WndProc(hwnd, WM_KEYDOWN, 27, 0);
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, hwnd);
    host::DestroyWindowHandle(hwnd);
}

TEST(MainWindow, CancelledStageDialogStartsNothing) {
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    g_bDialogDone = 0;
    g_bDialogChosen = 1;
    WndProc(hwnd, WM_STAGE_DIALOG, 0, 0);  // no answers: cancelled
    EXPECT_EQ(g_bDialogDone.load(), 1);
    EXPECT_EQ(g_bDialogChosen.load(), 0);
    host::DestroyWindowHandle(hwnd);
}

// A chosen stage that cannot be started is no choice: the game closes and
// must not play meanwhile.
TEST(MainWindow, AStageDialogWhoseFileCannotStartAnswersNotChosen) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    g_hMainWnd = hwnd;
    host::SetDialogAnswers({"data/lvl7/missing.lvl7_000"});
    g_bDialogDone = 0;
    g_bDialogChosen = 1;
    WndProc(hwnd, WM_STAGE_DIALOG, 0, 0);
    EXPECT_EQ(g_bDialogDone.load(), 1);
    EXPECT_EQ(g_bDialogChosen.load(), 0);
    MSG msg;
    bool closed = false;
    while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) closed |= msg.message == WM_CLOSE;
    EXPECT_TRUE(closed);
    g_hMainWnd = nullptr;
    host::DestroyWindowHandle(hwnd);
}

TEST(MainWindow, ActivationFollowsWmActivateApp) {
    HWND hwnd = host::CreateWindowHandle(&WndProc);
    WndProc(hwnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(g_bActive.load(), 1);
    WndProc(hwnd, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(g_bActive.load(), 0);
    host::DestroyWindowHandle(hwnd);
}

}  // namespace
