#include "host/clock.h"

#include <atomic>

#include <time.h>

#include "host/messages.h"
#include "host/seams.h"

namespace host {
namespace {

ClockKind KindFromEnvironment() {
    const auto value = SeamValue("QUORVEL_CLOCK");
    return (value && *value == "virtual") ? ClockKind::Virtual : ClockKind::Real;
}

std::atomic<int> g_kind{-1};
std::atomic<std::uint32_t> g_time{0};

std::uint32_t RealNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

// Signed distance from a to b on the wrapping clock.
std::int32_t Until(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

}  // namespace

void SetClockKind(ClockKind kind) { g_kind.store(static_cast<int>(kind)); }

ClockKind GetClockKind() {
    int kind = g_kind.load();
    if (kind < 0) {
        int expected = -1;
        g_kind.compare_exchange_strong(expected, static_cast<int>(KindFromEnvironment()));
        kind = g_kind.load();
    }
    return static_cast<ClockKind>(kind);
}

std::uint32_t Now() { return GetClockKind() == ClockKind::Real ? RealNow() : g_time.load(); }

void SetTime(std::uint32_t ms) { g_time.store(ms); }
void AdvanceTime(std::uint32_t ms) { g_time.fetch_add(ms); }

bool WaitUntil(std::uint32_t due) {
    switch (GetClockKind()) {
        case ClockKind::Virtual: {
            std::uint32_t now = g_time.load();
            while (Until(now, due) > 0 && !g_time.compare_exchange_weak(now, due)) {
            }
            return PassSuspendGate();
        }
        case ClockKind::Manual: return PassSuspendGate();
        case ClockKind::Real: break;
    }
    // Sleep on the queue (so a quit ends the wait) until the last two
    // milliseconds, then to the very start of the due millisecond: the frame
    // starts within the clock's resolution and no core is kept busy.
    for (;;) {
        const std::int32_t left = Until(RealNow(), due);
        if (left <= 0) return PassSuspendGate();
        if (left > 2) {
            if (!Sleep(static_cast<std::uint32_t>(left - 2))) return false;
            continue;
        }
        if (QuitRequested()) return false;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t nowMs = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
        const std::uint64_t targetMs = nowMs + static_cast<std::uint64_t>(left);
        const timespec target{static_cast<time_t>(targetMs / 1000u), static_cast<long>((targetMs % 1000u) * 1000000u)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr);
    }
}

}  // namespace host
