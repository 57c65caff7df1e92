/*
 * Exercises window messages between threads, along with thread quit, suspend and resume. A window
 * belongs to the thread that created it: posts wait there until that thread peeks and dispatches
 * them, while sends from other threads are served inside its peeks and waits. Such a send blocks
 * its sender until it is answered, the owner shuts down or ends, or the sender is asked to quit. A
 * recorder attached to the window logs the messages handled, and helper threads report back
 * through atomics and are joined.
 */
#include "host/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/thread.h"

namespace {

// The owner's window: records every message it handles, in order.
struct Recorder {
    std::vector<UINT> handled;
    std::function<void(UINT)> onMessage;
};

// Finds the recorder through the window's user data. Doubling wParam gives senders an answer they
// can tell from a default, so tests that wait for one pass a nonzero wParam.
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    auto* recorder = static_cast<Recorder*>(host::GetWindowUserData(hwnd));
    // Recorded before the hook runs, so messages handled in a nested loop are listed after the one
    // that started it.
    recorder->handled.push_back(message);
    if (recorder->onMessage) recorder->onMessage(message);
    return static_cast<LRESULT>(wParam) * 2;
}

// Runs until a peek finds nothing to hand out, so posts made by the handlers meanwhile are handled
// too. Pending sends are served inside the peek and never reach the dispatch.
void PumpAll() {
    MSG msg;
    while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::DispatchMessage(msg);
}

// Waits (really) until the condition holds; the tests' own guard against hangs.
template <class F>
bool Eventually(F condition, int ms = 5000) {
    // The condition runs about once a millisecond and may do work itself: some tests peek or wait
    // in it to serve sends.
    for (int i = 0; i < ms; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look, since the condition may have come true during the last sleep.
    return condition();
}

TEST(Messages, PostsArriveFirstInFirstOut) {
    Recorder recorder;
    HWND hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
    for (UINT m = WM_USER + 1; m <= WM_USER + 5; ++m) ASSERT_TRUE(host::PostMessage(hwnd, m, 0, 0));
    PumpAll();
    // WM_USER is 0x400, so the five posts are 0x401 to 0x405.
    EXPECT_EQ(recorder.handled, (std::vector<UINT>{0x401, 0x402, 0x403, 0x404, 0x405}));
    host::DestroyWindowHandle(hwnd);
    // Once destroyed, a handle refuses posts just as a null one does.
    EXPECT_FALSE(host::PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(host::PostMessage(nullptr, WM_USER, 0, 0));
}

TEST(Messages, SendOnOwnThreadCallsHandlerDirectly) {
    Recorder recorder;
    HWND hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
    bool served = false;
    // Nothing pumps here, so the answer 21 * 2 = 42 must come from a direct call.
    EXPECT_EQ(host::SendMessage(hwnd, WM_USER, 21, 0, &served), 42);
    EXPECT_TRUE(served);
    EXPECT_EQ(recorder.handled.size(), 1u);
    host::DestroyWindowHandle(hwnd);
}

TEST(Messages, SendsAreServedAheadOfPostsAndInsideNestedLoops) {
    Recorder recorder;
    HWND hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
    host::PostMessage(hwnd, WM_USER + 1, 0, 0);

    // Zero means unanswered; the send below passes 5, so its answer is 10.
    std::atomic<LRESULT> answer{0};
    auto sender = host::Thread::Start([&] {
        answer = host::SendMessage(hwnd, WM_USER + 2, 5, 0);
        return 0u;
    });
    // The owner is busy in a loop of its own that only peeks; the send is
    // still served there, before the post that came first.
    ASSERT_TRUE(Eventually([&] {
        // Peeking without removal leaves the post in the queue, yet still serves the send.
        host::PeekMessage(nullptr, nullptr, 0, 0, host::PM_NOREMOVE);
        return answer.load() != 0;
    }));
    EXPECT_EQ(answer.load(), 10);
    PumpAll();
    EXPECT_EQ(recorder.handled, (std::vector<UINT>{0x402, 0x401}));
    sender->Join();
    host::DestroyWindowHandle(hwnd);
}

TEST(Messages, CloseArrivingDuringAServedSendWaitsForItsAnswer) {
    Recorder recorder;
    HWND hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
    // The send's handler runs a nested loop (as a dialog does) while a close
    // arrives; the close must not be handled until the send is answered.
    recorder.onMessage = [&](UINT message) {
        // The hook also runs for the close itself. Without this check every close would post
        // another, and pumping would never end.
        if (message != WM_USER) return;
        host::PostMessage(hwnd, WM_CLOSE, 0, 0);
        PumpAll();
        // The close has to stay held back from the pumps on both sides of this wait.
        host::WaitMessage(5);
        PumpAll();
    };
    auto sender = host::Thread::Start([&] {
        host::SendMessage(hwnd, WM_USER, 1, 0);
        return 0u;
    });
    ASSERT_TRUE(Eventually([&] {
        // This wait serves the send and returns after the whole handler, nested loop included, has
        // run.
        host::WaitMessage(1);
        return !recorder.handled.empty();
    }));
    EXPECT_EQ(recorder.handled, (std::vector<UINT>{WM_USER}));
    ASSERT_TRUE(sender->Join(5000));
    PumpAll();
    EXPECT_EQ(recorder.handled, (std::vector<UINT>{WM_USER, WM_CLOSE}));
    host::DestroyWindowHandle(hwnd);
}

TEST(Messages, SendsToAThreadShuttingDownAreNotServed) {
    // The owner runs on a thread of its own, so its shutdown stays in this test.
    Recorder recorder;
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> shutDown{false}, finish{false};
    auto owner = host::Thread::Start([&] {
        // The standard sleep that follows, unlike the host calls, serves no sends, so none can be
        // answered before the shutdown begins.
        hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
        while (!shutDown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The owner goes on pumping afterwards, so sends fail because of the shutdown and not
        // because nobody looks at the queue.
        host::BeginShutdown(host::CurrentThreadId());
        while (!finish) PumpAll();
        return 0u;
    });
    ASSERT_TRUE(Eventually([&] { return hwnd.load() != nullptr; }));

    // A send queued before the shutdown is released by it...
    std::atomic<int> early{-1};
    auto waiting = host::Thread::Start([&] {
        // Starts as true so that the result shows SendMessage cleared it.
        bool served = true;
        host::SendMessage(hwnd.load(), WM_USER, 1, 0, &served);
        early = served ? 1 : 0;
        return 0u;
    });
    // Gives the send time to reach the queue before the shutdown starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shutDown = true;
    ASSERT_TRUE(waiting->Join(5000));
    EXPECT_EQ(early.load(), 0);
    // ...and one made after it fails at once.
    std::atomic<int> late{-1};
    auto later = host::Thread::Start([&] {
        bool served = true;
        host::SendMessage(hwnd.load(), WM_USER, 1, 0, &served);
        late = served ? 1 : 0;
        return 0u;
    });
    ASSERT_TRUE(later->Join(5000));
    EXPECT_EQ(late.load(), 0);
    finish = true;
    ASSERT_TRUE(owner->Join(5000));
    // Read only after the owner was joined, as its thread is the one that would write to the
    // recorder.
    EXPECT_TRUE(recorder.handled.empty());
    host::DestroyWindowHandle(hwnd.load());
}

TEST(Messages, ASenderAskedToQuitGivesUpAnUnservedSend) {
    Recorder recorder;
    HWND hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
    std::atomic<bool> returned{false};
    auto game = host::Thread::Start([&] {
        host::SendMessage(hwnd, WM_USER, 1, 0);
        returned = true;
        return 0u;
    });
    // The owner never serves: it is in its close path, joining the sender.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The quit request is what frees the sender, as this thread has not pumped since the window
    // was made.
    game->RequestQuit();
    ASSERT_TRUE(game->Join(5000));
    EXPECT_TRUE(returned.load());
    PumpAll();
    EXPECT_TRUE(recorder.handled.empty()) << "an abandoned send must not run later";
    host::DestroyWindowHandle(hwnd);
}

TEST(Messages, SendsToAThreadThatEndedAreNotServed) {
    std::atomic<HWND> hwnd{nullptr};
    Recorder recorder;
    auto owner = host::Thread::Start([&] {
        hwnd = host::CreateWindowHandle(&RecorderProc, &recorder);
        return 0u;
    });
    // Finished but not yet joined: the window's owner can no longer serve, though its id still
    // takes posts.
    ASSERT_TRUE(Eventually([&] { return owner->Finished(); }));
    bool served = true;
    host::SendMessage(hwnd.load(), WM_USER, 1, 0, &served);
    EXPECT_FALSE(served);
    // A starter that posts "until it succeeds" must succeed even when the
    // body has already ended; once joined, the id is gone.
    EXPECT_TRUE(host::PostThreadMessage(owner->Id(), WM_APP, 0, 0));
    ASSERT_TRUE(owner->Join(5000));
    EXPECT_FALSE(host::PostThreadMessage(owner->Id(), WM_APP, 0, 0));
    host::DestroyWindowHandle(hwnd.load());
}

TEST(Messages, QuitWakesSleepAndStaysSet) {
    std::atomic<bool> slept{true};
    auto sleeper = host::Thread::Start([&] {
        // The sleep is far longer than the join limit, so the test passes only if the quit request
        // cuts it short. Sleep then returns false.
        slept = host::Sleep(60000);
        // Exit code 7 shows that the request is still set after it has woken the sleep.
        return host::QuitRequested() ? 7u : 0u;
    });
    sleeper->RequestQuit();
    ASSERT_TRUE(sleeper->Join(5000));
    EXPECT_FALSE(slept.load());
    EXPECT_EQ(sleeper->ExitCode(), 7u);
}

TEST(Messages, ASuspendedThreadStopsAtItsNextWaitUntilResumed) {
    std::atomic<int> passes{0};
    std::atomic<bool> stop{false};
    // Each Sleep(1) is a point where a suspension can take hold.
    auto worker = host::Thread::Start([&] {
        while (!stop && host::Sleep(1)) ++passes;
        return 0u;
    });
    ASSERT_TRUE(Eventually([&] { return passes.load() > 0; }));
    ASSERT_TRUE(host::SuspendThread(worker->Id()));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int frozen = passes.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // One more pass is allowed, because the worker may already have been past its wait when the
    // count was read.
    EXPECT_LE(passes.load(), frozen + 1);
    ASSERT_TRUE(host::ResumeThread(worker->Id()));
    // More than two passes beyond the frozen count goes past that allowance, so the worker must be
    // running again.
    EXPECT_TRUE(Eventually([&] { return passes.load() > frozen + 2; }));
    stop = true;
    ASSERT_TRUE(worker->Join(5000));
}

TEST(Messages, ThreadMessagesAndFilters) {
    const host::ThreadId self = host::CurrentThreadId();
    host::PostThreadMessage(self, WM_APP, 1, 0);
    host::PostThreadMessage(self, WM_USER, 2, 0);
    MSG msg;
    // The filter takes the WM_USER message although WM_APP was posted first, and leaves WM_APP
    // queued.
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, WM_USER, WM_USER, host::PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, 0, 0, host::PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    // The peek before this one left the message in place, so it can still be removed here.
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE));
    // A message posted to a thread carries no window.
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE));
    // With the queue empty, the wait runs out and returns false.
    EXPECT_FALSE(host::WaitMessage(1));
}

}  // namespace
