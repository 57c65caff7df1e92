// The wall-clock date and time, in the 16-byte form that save files store:
// eight 16-bit words, year, month (1-12), day of the week (0 Sunday), day
// (1-31), hour, minute, second and milliseconds, all in local time. Files
// written elsewhere hold the same words, so they read alike here.
#pragma once

#include <optional>

#include "host/win_types.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;

    friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};
static_assert(sizeof(SYSTEMTIME) == 16, "the save files hold the time as 16 bytes");

namespace host {

// The local time now, or the fixed time when one is set.
SYSTEMTIME GetLocalTime();

// Tests fix the time so that what they save is the same on every run;
// nullopt goes back to the clock.
void SetFixedLocalTime(std::optional<SYSTEMTIME> time);

}  // namespace host
