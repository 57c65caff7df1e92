#include "platform/base/timer.h"

#include <atomic>

#include "host/clock.h"
#include "host/window/frame_seams.h"

namespace {

// Written only by the thread that drives frames at the moment; atomics make
// the hand-over between the game, wait and ranking threads well defined.
std::atomic<std::uint32_t> g_dwTimerStart{0};
std::atomic<std::uint32_t> g_nFrameCounter{0};

std::atomic<bool> g_bFpsStarted{false};
std::atomic<std::uint32_t> g_dwFpsSecondStart{0};
std::atomic<std::int32_t> g_nFpsFrames{0};
std::atomic<std::int32_t> g_nFpsLastSecond{0};

std::atomic<bool> g_bPaceGranted{false};
std::atomic<std::uint32_t> g_dwLastGrant{0};

}  // namespace

std::uint32_t TimerStart() {
    const std::uint32_t now = host::Now();
    g_dwTimerStart.store(now);
    return now;
}

std::uint32_t TimerElapsed() { return host::Now() - g_dwTimerStart.load(); }

bool FrameCounter(std::int32_t mode, std::uint32_t limit) {
    if (mode == 0) {
        g_nFrameCounter.store(0);
        return false;
    }
    if (mode == 2) return g_nFrameCounter.load() == 0;
    const std::uint32_t counter = g_nFrameCounter.load() + 1;
    if (counter >= limit) {
        g_nFrameCounter.store(0);
        return true;
    }
    g_nFrameCounter.store(counter);
    return false;
}

std::int32_t GetFps() {
    const std::uint32_t now = host::Now();
    if (!g_bFpsStarted.exchange(true)) g_dwFpsSecondStart.store(now);
    if (now - g_dwFpsSecondStart.load() < 1000) {
        g_nFpsFrames.fetch_add(1);
        return g_nFpsLastSecond.load();
    }
    g_dwFpsSecondStart.store(now);
    g_nFpsLastSecond.store(g_nFpsFrames.load());
    g_nFpsFrames.store(0);
    return g_nFpsLastSecond.load();
}

// The next frame is due 1000 / fps ms after the last grant (integer division:
// 16 ms at 60, so the game runs at 62.5 frames a second). Measuring the time
// since the grant keeps a wrap of the clock from stopping or flooding frames;
// a late frame delays the later ones and is never made up.
bool FramePace(std::uint32_t fps) {
    const std::uint32_t now = host::Now();
    // No pacing, but every frame still counts for the seams.
    if (fps == 0) {
        host::OnFrameGranted();
        return true;
    }
    if (g_bPaceGranted.load() && now - g_dwLastGrant.load() < 1000 / fps) return false;
    g_dwLastGrant.store(now);
    g_bPaceGranted.store(true);
    host::OnFrameGranted();
    return true;
}

std::uint32_t FramePaceDue(std::uint32_t fps) {
    if (fps == 0 || !g_bPaceGranted.load()) return host::Now();
    return g_dwLastGrant.load() + 1000 / fps;
}

bool WaitFramePace(std::uint32_t fps) {
    while (!FramePace(fps))
        if (!host::WaitUntil(FramePaceDue(fps))) return false;
    return true;
}

void ResetTimers() {
    g_dwTimerStart = 0;
    g_nFrameCounter = 0;
    g_bFpsStarted = false;
    g_dwFpsSecondStart = 0;
    g_nFpsFrames = 0;
    g_nFpsLastSecond = 0;
    g_bPaceGranted = false;
    g_dwLastGrant = 0;
}
