#include "platform/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/messages.h"
#include "platform/base/main_window.h"

namespace {

std::atomic<int> g_started{0};

// A body that pumps its queue and ends on WM_QUIT, as the game's bodies do.
unsigned ObedientBody(void*) {
    ++g_started;
    for (;;) {
        MSG msg;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE))
            if (msg.message == WM_QUIT) return 3;
        host::WaitMessage(50);
    }
}

unsigned QuickBody(void* arg) {
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return 0;
}

// Never looks at its queue and never waits in a way that gives up.
unsigned StubbornBody(void*) {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Thread, IdleObjectOperationsReturnAtOnce) {
    cThread thread;
    thread.Wait();
    thread.Exit();
    EXPECT_TRUE(thread.Suspend());
    EXPECT_TRUE(thread.Resume());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, StartWaitAndStartAgain) {
    std::atomic<int> runs{0};
    cThread thread;
    ASSERT_TRUE(thread.Start(&QuickBody, &runs));
    EXPECT_NE(thread.m_dwThreadId.load(), 0u);
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start(&QuickBody, &runs));
    thread.Wait();
    EXPECT_EQ(runs.load(), 2);
    thread.Wait();  // again after the end: nothing to do
    thread.Exit();
}

TEST(Thread, StartOnARunningObjectIsRefused) {
    cThread thread;
    ASSERT_TRUE(thread.Start(&ObedientBody, nullptr));
    const auto id = thread.m_dwThreadId.load();
    EXPECT_FALSE(thread.Start(&ObedientBody, nullptr));
    EXPECT_EQ(thread.m_dwThreadId.load(), id);
    thread.Exit();
}

TEST(Thread, ExitEndsAnObedientThreadThatWasSuspended) {
    cThread thread;
    ASSERT_TRUE(thread.Start(&ObedientBody, nullptr));
    ASSERT_TRUE(PostStartMessage(thread, true));
    EXPECT_TRUE(thread.Suspend());
    thread.Exit();
    EXPECT_FALSE(thread.IsRunning());
    thread.Exit();
}

TEST(Thread, WaitAndExitFromTwoThreadsAtOnce) {
    for (int round = 0; round < 20; ++round) {
        cThread thread;
        ASSERT_TRUE(thread.Start(&ObedientBody, nullptr));
        std::thread waiter([&] { thread.Wait(); });
        std::thread stopper([&] { thread.Exit(); });
        waiter.join();
        stopper.join();
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(Thread, AWaiterAskedToQuitStopsWaiting) {
    cThread inner;
    ASSERT_TRUE(inner.Start(&ObedientBody, nullptr));
    std::atomic<bool> waited{false};
    auto outer = host::Thread::Start([&] {
        inner.Wait();  // inner never ends by itself
        waited = true;
        return 0u;
    });
    outer->RequestQuit();
    ASSERT_TRUE(outer->Join(5000));
    EXPECT_TRUE(waited.load());
    EXPECT_TRUE(inner.IsRunning());
    inner.Exit();
}

TEST(ThreadDeathTest, AThreadThatIgnoresQuitEndsTheProcessWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cThread thread;
            thread.Start(&StubbornBody, nullptr);
            thread.Exit();
            std::_Exit(9);  // never reached
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Thread, NothingStartsOnceTheClosePathHasBegun) {
    std::atomic<int> runs{0};
    cThread thread;
    g_bClosing = true;
    EXPECT_FALSE(thread.Start(&QuickBody, &runs));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(PostStartMessage(thread, false));
    g_bClosing = false;
    ASSERT_TRUE(thread.Start(&QuickBody, &runs));
    thread.Wait();
    EXPECT_EQ(runs.load(), 1);
}

TEST(Thread, PostStartMessageStopsWhenTheThreadDidNotStart) {
    cThread never;
    EXPECT_FALSE(PostStartMessage(never, false));
}

}  // namespace
