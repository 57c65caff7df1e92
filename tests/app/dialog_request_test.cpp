// The one way the game side asks for a dialog: served, chosen or cancelled,
// not served at all, and a quit while it waits.
#include <gtest/gtest.h>

#include <atomic>

#include "app/app_globals.h"
#include "app/dialog_request.h"
#include "app/main_window.h"
#include "host/messages.h"
#include "host/thread.h"
#include "platform/base/log.h"
#include "support/files.h"

namespace {

// The main window's part: done, and chosen for the stage dialog, or neither
// when told to leave the flags alone.
std::atomic<bool> g_setFlags{true};
std::atomic<int> g_served{0};

LRESULT Answer(HWND, UINT message, WPARAM wParam, LPARAM) {
    ++g_served;
    if (!g_setFlags.load()) return 0;
    if (message == WM_NAME_ENTRY) {
        g_bNameEntryDone = 1;
    } else {
        g_bDialogChosen = static_cast<std::int32_t>(wParam);
        g_bDialogDone = 1;
    }
    return 0;
}

class DialogRequest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_setFlags = true;
        g_served = 0;
        m_hWindow = host::CreateWindowHandle(&Answer);
        g_hWnd = m_hWindow;
    }
    void TearDown() override {
        g_hWnd = nullptr;
        host::DestroyWindowHandle(m_hWindow);
    }
    HWND m_hWindow = nullptr;
};

TEST_F(DialogRequest, TheAnswerIsTheChosenFlagOnceTheDialogIsDone) {
    EXPECT_TRUE(SendDialogRequest(WM_STAGE_DIALOG, 1));
    EXPECT_FALSE(SendDialogRequest(WM_REPLAY_DIALOG, 0));
    EXPECT_TRUE(SendDialogRequest(WM_NAME_ENTRY)) << "the name entry has no chosen flag";
    EXPECT_EQ(g_served.load(), 3);
}

TEST_F(DialogRequest, ARequestNobodyServesIsCancelled) {
    g_hWnd = nullptr;
    EXPECT_FALSE(SendDialogRequest(WM_STAGE_DIALOG, 1));
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("was not served"), std::string::npos);
}

// The window answers but never sets the flag: the asker's quit ends its wait.
TEST_F(DialogRequest, AQuitWhileWaitingEndsItCancelled) {
    g_setFlags = false;
    std::atomic<int> result{-1};
    auto asker = host::Thread::Start([&] {
        result = SendDialogRequest(WM_SAVE_REPLAY, 1) ? 1 : 0;
        return 0u;
    });
    while (g_served.load() == 0) host::WaitMessage(1);
    asker->RequestQuit();
    ASSERT_TRUE(asker->Join(5000));
    EXPECT_EQ(result.load(), 0);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("the wait ended on a quit"), std::string::npos);
}

}  // namespace
