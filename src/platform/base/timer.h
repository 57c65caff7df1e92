// Millisecond timers and frame pacing on the host clock.
#pragma once

#include <cstdint>

std::uint32_t TimerStart();
std::uint32_t TimerElapsed();
// mode 0 resets, 2 asks whether the counter is 0, any other steps it.
bool FrameCounter(std::int32_t mode, std::uint32_t limit);
std::int32_t GetFps();
// Answers at once whether the next frame may start at the rate fps.
bool FramePace(std::uint32_t fps);
// The clock value from which FramePace(fps) grants the next frame.
std::uint32_t FramePaceDue(std::uint32_t fps);
// The callers' wait for the next frame: waits on the host clock until
// FramePace grants; false when the calling thread has been asked to quit.
bool WaitFramePace(std::uint32_t fps);

// Forgets every timer state, as at program start (tests).
void ResetTimers();
