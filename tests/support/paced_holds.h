// Holds paced on the virtual clock, so that each tick of the wait loop is one
// frame of a key script; the clock, the pacing and the keys are as they were
// found when the scope ends.
#pragma once

#include <cstdlib>
#include <string>
#include <thread>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "host/clock.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "platform/base/timer.h"
#include "support/files.h"

namespace testplay {

class PacedHolds {
public:
    PacedHolds() {
        host::SetClockKind(host::ClockKind::Virtual);
        ResetTimers();
        g_bActive = 1;
        g_bFrameLimit = 1;
        g_GameMain.m_nFrameRate = 60;
    }
    ~PacedHolds() {
        unsetenv("QUORVEL_KEYS");
        unsetenv("QUORVEL_TRACE");
        host::ResetFrameSeams();
        host::ReleaseAllKeys();
        g_bActive = 0;
        g_bFrameLimit = 0;
        host::SetClockKind(host::ClockKind::Real);
    }
    PacedHolds(const PacedHolds&) = delete;
    PacedHolds& operator=(const PacedHolds&) = delete;

    // The keys held from each frame on, counted from the next tick.
    static void Keys(const std::string& script) {
        testfiles::Write("keys.txt", script);
        setenv("QUORVEL_KEYS", "keys.txt", 1);
        host::ResetFrameSeams();
    }
    // Runs f on another thread once thPause is running.
    template <class F>
    static std::thread WhenHolding(F f) {
        return std::thread([f] {
            while (!thPause.IsRunning() || thPause.m_dwThreadId.load() == 0) std::this_thread::yield();
            f();
        });
    }
};

}  // namespace testplay
