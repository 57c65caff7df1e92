// Round trips between two threads through the message queues: a menu's every
// cursor move is one send from the game thread to the UI thread.
#include <benchmark/benchmark.h>

#include <atomic>

#include "host/messages.h"
#include "host/thread.h"

namespace {

LRESULT Echo(HWND, UINT, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }

// The owner thread pumps its queue the way the UI thread does.
struct Owner {
    std::atomic<HWND> hwnd{nullptr};
    std::shared_ptr<host::Thread> thread = host::Thread::Start([this] {
        hwnd = host::CreateWindowHandle(&Echo);
        MSG msg;
        for (;;) {
            while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    host::DestroyWindowHandle(hwnd);
                    return 0u;
                }
                host::DispatchMessage(msg);
            }
            host::WaitMessage(1);
        }
    });
    Owner() {
        while (hwnd.load() == nullptr) host::Sleep(1);
    }
    ~Owner() {
        thread->RequestQuit();
        thread->Join();
    }
};

void BM_SendRoundTrip(benchmark::State& state) {
    Owner owner;
    WPARAM i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(host::SendMessage(owner.hwnd, WM_USER + 5, i++, 0));
}
BENCHMARK(BM_SendRoundTrip)->UseRealTime();

// The owner posts back every message it is posted.
LRESULT Bounce(HWND, UINT message, WPARAM wParam, LPARAM) {
    host::PostThreadMessage(static_cast<host::ThreadId>(wParam), message, 0, 0);
    return 0;
}

void BM_PostAndReceive(benchmark::State& state) {
    std::atomic<HWND> hwnd{nullptr};
    auto thread = host::Thread::Start([&] {
        hwnd = host::CreateWindowHandle(&Bounce);
        MSG msg;
        for (;;) {
            while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
                if (msg.message == WM_QUIT) return 0u;
                host::DispatchMessage(msg);
            }
            host::WaitMessage(1);
        }
    });
    while (hwnd.load() == nullptr) host::Sleep(1);
    const host::ThreadId self = host::CurrentThreadId();
    MSG msg;
    for (auto _ : state) {
        host::PostMessage(hwnd, WM_USER, self, 0);
        while (!host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::WaitMessage(1);
    }
    thread->RequestQuit();
    thread->Join();
}
BENCHMARK(BM_PostAndReceive)->UseRealTime();

}  // namespace
