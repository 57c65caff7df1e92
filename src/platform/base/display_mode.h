// The two facts of the display set-up that the logs and message boxes ask:
// whether a display is set up and whether it is full screen.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<bool> g_bDDInit;
// 0 full screen, 1 windowed.
extern std::atomic<std::int32_t> g_nScreenMode;
