// The millisecond clock of the game (32 bits, wrapping like the original's) and
// the waits that frame pacing makes on it.
//
// The clock is real, or virtual (every pacing wait advances it to the due time
// at once, so headless runs go as fast as the machine and take reproducible
// seeds), or manual (a test drives it by hand). The choice is made once at
// start from QUORVEL_CLOCK; tests may switch it.
#pragma once

#include <cstdint>

namespace host {

enum class ClockKind { Real, Virtual, Manual };

void SetClockKind(ClockKind kind);
ClockKind GetClockKind();

std::uint32_t Now();

// Manual and virtual clocks only.
void SetTime(std::uint32_t ms);
void AdvanceTime(std::uint32_t ms);

// Waits until the clock has reached due (taken as within the next 2^31 ms):
// the real clock sleeps until about a millisecond before and spins the rest,
// the virtual clock advances to due at once, the manual clock returns at once.
// Returns false when the calling thread has been asked to quit.
bool WaitUntil(std::uint32_t due);

}  // namespace host
